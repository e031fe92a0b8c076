// The driver's column kinds, and what each one means, in one table: the
// field kind it gives (which says how its values are held, kFieldTypes), how
// its values are read, its field size, the size it takes when its declared
// type gives none, how a declared size narrows a whole-number kind, and what
// it adds to the width of a row.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/EnumTable.h"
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

// How a kind's values are read from the engine's text (ValueReaders.h).
enum class ValueReading {
  Boolean,      // ParseBoolean; a text that is neither yes nor no is kept
  WholeNumber,  // ParseWholeNumber, 64 bits whatever the declared width;
                // a text that is none is kept as it stands
  Float,        // ParseFloat; a text that is none is kept as it stands
  Date,         // ReadDateTime, whole days; a text it cannot read is kept
  Timestamp,    // ReadDateTime; a text it cannot read is kept
  Time,         // ReadDateTime, the time of day; a text it cannot read is kept
  String,       // the text, cut to the field size
  Bytes,        // DecodeBytes
  Plain,        // the text as it stands
};

struct ColumnKindFacts {
  TZSQLType kind;
  const char* name;
  TFieldType field_type;
  ValueReading reading;
  // Field size in bytes from the declared size p: size_per_p * p + size_extra.
  int size_per_p;
  int size_extra;
  // The declared size p of a column whose type gives none (or 0): a string
  // without a length holds 255 characters.
  int unsized_p;
  // A declared size p other than 0 turns a kind narrowed_by_size into the
  // first kind whose most_digits is at least p (INT(4): stShort, INT(10):
  // stLong); most_digits 0: a kind never picked so.
  bool narrowed_by_size;
  int most_digits;
  // Bytes a value takes in a row (besides the one every column takes):
  // row_bytes, plus the field size when row_adds_field_size.
  int row_bytes;
  bool row_adds_field_size;
};

// One line per kind, in the order of TZSQLType.
// clang-format off
inline constexpr ColumnKindFacts kColumnKinds[] = {
//  kind            name              field        reading                    size p+ unsized narrowed digits   row  +size
  {stUnknown,      "stUnknown",      ftUnknown,   ValueReading::Plain,       0, 0,    0,  false,   0,          0, false},
  {stBoolean,      "stBoolean",      ftBoolean,   ValueReading::Boolean,     0, 0,    0,  false,   0,          2, false},
  {stByte,         "stByte",         ftSmallint,  ValueReading::WholeNumber, 0, 0,    0,  false,   2,          1, false},
  {stShort,        "stShort",        ftSmallint,  ValueReading::WholeNumber, 0, 0,    0,  false,   4,          2, false},
  {stInteger,      "stInteger",      ftInteger,   ValueReading::WholeNumber, 0, 0,    0,  true,    9,          4, false},
  {stLong,         "stLong",         ftLargeint,  ValueReading::WholeNumber, 0, 0,    0,  false,   INT_MAX,    8, false},
  {stDouble,       "stDouble",       ftFloat,     ValueReading::Float,       0, 0,    0,  false,   0,          8, false},
  {stBigDecimal,   "stBigDecimal",   ftFloat,     ValueReading::Float,       0, 0,    0,  false,   0,         10, false},
  {stString,       "stString",       ftString,    ValueReading::String,      3, 3,  255,  false,   0,          1, true},
  {stBytes,        "stBytes",        ftBytes,     ValueReading::Bytes,       1, 0,    0,  false,   0,          2, true},
  {stDate,         "stDate",         ftDate,      ValueReading::Date,        0, 0,    0,  false,   0,          8, false},
  {stTime,         "stTime",         ftTime,      ValueReading::Time,        0, 0,    0,  false,   0,          8, false},
  {stTimestamp,    "stTimestamp",    ftDateTime,  ValueReading::Timestamp,   0, 0,    0,  false,   0,          8, false},
  {stAsciiStream,  "stAsciiStream",  ftMemo,      ValueReading::Plain,       0, 0,    0,  false,   0,          8, false},
  {stBinaryStream, "stBinaryStream", ftBlob,      ValueReading::Bytes,       0, 0,    0,  false,   0,          8, false},
};
// clang-format on

static_assert(OneLinePerValue(kColumnKinds, &ColumnKindFacts::kind, stBinaryStream),
              "kColumnKinds has one line per kind, in the enum's order");

// The facts of `kind`; those of stUnknown for a value outside the enum.
constexpr const ColumnKindFacts& FactsOf(TZSQLType kind) {
  return LineOf(kColumnKinds, kind, stUnknown);
}

constexpr TFieldType FieldTypeOf(TZSQLType kind) {
  return FactsOf(kind).field_type;
}

constexpr const char* SqlTypeName(TZSQLType kind) {
  return FactsOf(kind).name;
}
