/*
 * Gives the spelling of a column kind's enumerator as a string literal, so the pointer stays valid
 * and the caller frees nothing.
 */
#include "data/ColumnKind.h"

const char* SqlTypeName(TZSQLType kind) {
  switch (kind) {
    case stUnknown:
      return "stUnknown";
    case stBoolean:
      return "stBoolean";
    case stByte:
      return "stByte";
    case stShort:
      return "stShort";
    case stInteger:
      return "stInteger";
    case stLong:
      return "stLong";
    case stDouble:
      return "stDouble";
    case stBigDecimal:
      return "stBigDecimal";
    case stString:
      return "stString";
    case stBytes:
      return "stBytes";
    case stDate:
      return "stDate";
    case stTime:
      return "stTime";
    case stTimestamp:
      return "stTimestamp";
    case stAsciiStream:
      return "stAsciiStream";
    case stBinaryStream:
      return "stBinaryStream";
  }
  // Reached only by a value outside the enum; without a default label, compilers can warn about a
  // missing case.
  return "stUnknown";
}
