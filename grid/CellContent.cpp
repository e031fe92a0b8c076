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
  // The text of a value that could not be read starts at the left edge, as
  // text does, and takes the place of a check box, so that it does not pass
  // for a value of its kind.
  cell.alignment = field.IsUnreadableAt(record) ? taLeftJustify : column.alignment;
  cell.text = field.DisplayTextAt(record);
  if (ShowsCheckBox(column, record)) {
    cell.kind = CellContent::Kind::CheckBox;
    if (field.IsNullAt(record))
      cell.check = CheckState::Mixed;
    else
      cell.check = field.AsBooleanAt(record) ? CheckState::Ticked : CheckState::Cleared;
  } else {
    cell.kind = CellContent::Kind::Text;
  }
  return cell;
}

bool ShowsCheckBox(const GridColumn& column, int64_t record) {
  return column.style == CellStyle::CheckBox && !column.field->IsUnreadableAt(record);
}
