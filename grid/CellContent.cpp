#include "grid/CellContent.h"

#include "dataset/Field.h"

CellContent TitleContent(const GridColumn& column) {
  CellContent cell;
  cell.kind = CellContent::Kind::Text;
  cell.text = column.title;
  cell.alignment = column.title_alignment;
  return cell;
}

CellContent DataContent(const GridColumn& column, int64_t record, int64_t record_count) {
  CellContent cell;
  if (record < 0 || record >= record_count) return cell;
  const TField& field = *column.field;
  // The store's one answer for the cell, formatted once.
  const StoredCell stored = field.CellAt(record);
  cell.text = field.DisplayTextOf(stored);
  // The text of a value that could not be read, and a binary value's
  // placeholder, start at the left edge, as text does, and take the place
  // of a check box, so that they do not pass for a value of their kind.
  const bool kept =
      stored.holds == StoredCell::Holds::KeptText || stored.holds == StoredCell::Holds::Binary;
  cell.alignment = kept ? taLeftJustify : column.alignment;
  if (column.style == CellStyle::CheckBox && !kept) {
    cell.kind = CellContent::Kind::CheckBox;
    if (stored.holds == StoredCell::Holds::Null)
      cell.check = CheckState::Mixed;
    else
      cell.check = field.BooleanOf(stored) ? CheckState::Ticked : CheckState::Cleared;
  } else {
    cell.kind = CellContent::Kind::Text;
  }
  return cell;
}
