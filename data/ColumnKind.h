// The driver's column kinds and the field kind each one gives.
#pragma once

#include "dataset/FieldType.h"

enum TZSQLType {
  stUnknown,
  stBoolean,
  stByte,
  stShort,
  stInteger,
  stLong,
  stDouble,
  stBigDecimal,
  stString,
  stBytes,
  stDate,
  stTime,
  stTimestamp,
  stAsciiStream,
  stBinaryStream,
};

enum TZColumnNullableType { ntNoNulls, ntNullable, ntNullableUnknown };

constexpr TFieldType FieldTypeOf(TZSQLType kind) {
  switch (kind) {
    case stBoolean:
      return ftBoolean;
    case stByte:
    case stShort:
      return ftSmallint;
    case stInteger:
      return ftInteger;
    case stLong:
      return ftLargeint;
    case stDouble:
    case stBigDecimal:
      return ftFloat;
    case stString:
      return ftString;
    case stBytes:
      return ftBytes;
    case stDate:
      return ftDate;
    case stTime:
      return ftTime;
    case stTimestamp:
      return ftDateTime;
    case stAsciiStream:
      return ftMemo;
    case stBinaryStream:
      return ftBlob;
    case stUnknown:
      break;
  }
  return ftUnknown;
}

const char* SqlTypeName(TZSQLType kind);
