#include "data/RowWidth.h"

#include "data/FieldSettings.h"
#include "data/ZSqlException.h"

int64_t ColumnWidth(TZSQLType kind, int64_t field_size) {
  int64_t width = 0;
  switch (kind) {
    case stByte:
      width = 1;
      break;
    case stBoolean:
    case stShort:
      width = 2;
      break;
    case stInteger:
      width = 4;
      break;
    case stLong:
    case stDouble:
    case stDate:
    case stTime:
    case stTimestamp:
    case stAsciiStream:
    case stBinaryStream:
      width = 8;
      break;
    case stBigDecimal:
      width = 10;
      break;
    case stString:
      width = field_size + 1;
      break;
    case stBytes:
      width = field_size + 2;
      break;
    case stUnknown:
      break;
  }
  return 1 + width;
}

int64_t RowWidth(const std::vector<ColumnInfo>& columns) {
  int64_t sum = 0;
  for (const ColumnInfo& column : columns)
    sum += ColumnWidth(column.value_kind, FieldSizeOf(column.value_kind, column.size));
  return sum;
}

void CheckRowWidth(int64_t width) {
  if (width > kMaxRowWidth)
    throw EZSQLException(
        "Row buffer width exceeded. Try using fewer or longer columns in SQL query.",
        kRowWidthErrorCode);
}
