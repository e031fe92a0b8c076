// One data column of the grid, bound to one field of the data set.
#pragma once

#include <string>

#include "dataset/FieldType.h"

class TField;

// How a column's data cells show their values.
enum class CellStyle { Text, CheckBox };

struct GridColumn {
  TField* field = nullptr;
  std::string title;
  CellStyle style = CellStyle::Text;
  TAlignment alignment = taLeftJustify;
  TAlignment title_alignment = taLeftJustify;
  bool read_only = false;
  int width = 0;
};
