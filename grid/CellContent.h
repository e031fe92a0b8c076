// What one cell of the grid shows, independent of how it is drawn.
#pragma once

#include <cstdint>
#include <string>

#include "dataset/FieldType.h"
#include "grid/GridColumn.h"

// A check box's state: cleared (false), ticked (true) or mixed (NULL, drawn
// as a dash). "Mixed" is this program's one name for the NULL state; GTK+
// calls it inconsistent and ATK indeterminate, and those names appear only
// where their functions are called.
enum class CheckState { Cleared, Ticked, Mixed };

struct CellContent {
  enum class Kind { Blank, Text, CheckBox };
  Kind kind = Kind::Blank;
  std::string text;  // Text cells; check-box cells carry their display text for readers
  TAlignment alignment = taLeftJustify;
  CheckState check = CheckState::Cleared;
};

// The title cell of `column`.
CellContent TitleContent(const GridColumn& column);
// The data cell of `column` for the record at 0-based `record`; a record
// outside 0..record_count-1 (the blank row of an empty set) is blank. A
// value its column could not read is a text cell, left-justified, also in
// a column of check boxes. The one answer for a cell: the painter, the
// in-place editor and the accessible cell all take what they show of it
// from here.
CellContent DataContent(const GridColumn& column, int64_t record, int64_t record_count);
