// How many bytes one row of a result takes in memory, and the limit on it.
#pragma once

#include <cstdint>
#include <vector>

#include "data/ColumnInfo.h"
#include "data/ColumnKind.h"

constexpr int64_t kMaxRowWidth = 65535;
// The code carried by the row-width error; it comes from no engine call.
constexpr int kRowWidthErrorCode = 0;

// Bytes one column takes: one plus the width of its kind (the field size
// plus 1 for stString, plus 2 for stBytes).
int64_t ColumnWidth(TZSQLType kind, int64_t field_size);

// The sum of ColumnWidth over the columns, each by the kind its values are
// read with (`read_kind`) and the field size that kind gives its `size`.
int64_t RowWidth(const std::vector<ColumnInfo>& columns);

// Fails with EZSQLException (code kRowWidthErrorCode) "Row buffer width
// exceeded. Try using fewer or longer columns in SQL query." when the width
// is above kMaxRowWidth.
void CheckRowWidth(int64_t width);
