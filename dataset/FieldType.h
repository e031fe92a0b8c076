// Kinds of fields and column alignment of the data-set model, and what each
// kind means in one table: its name, the class of a field of that kind, how
// its values are held and how they are shown.
#pragma once

#include <cstddef>
#include <iterator>

#include "core/EnumTable.h"
#include "dataset/StorageKind.h"

enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftLargeint,
  ftFloat,
  ftBoolean,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftMemo,
  ftBlob,
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// How a field kind shows a value (Field.h says each in words).
enum class ValueShown {
  AsStored,     // as its storage holds it: a whole number, a text's bytes
  Float,        // general format, with the field's precision
  Date,         // "d-m-yy"
  Time,         // "hh:nn:ss"
  DateTime,     // date and time
  Boolean,      // "True" / "False"
  Placeholder,  // the kind's placeholder, whatever the value
};

// How a value shows where its field kind shows it as stored, by the way it
// is held, in the order of StorageKind: a whole number in decimal, the
// others as their own kind would show them, a text as its bytes.
inline constexpr ValueShown kShownAsStored[] = {
    ValueShown::AsStored,  // Integer
    ValueShown::Float,     // Float
    ValueShown::Boolean,   // Boolean
    ValueShown::DateTime,  // DateTime
    ValueShown::AsStored,  // Text
};
static_assert(std::size(kShownAsStored) == static_cast<size_t>(StorageKind::Text) + 1);

struct FieldTypeFacts {
  TFieldType type;
  const char* name;        // "ftString"
  const char* class_name;  // the class a field of this kind is: "TStringField"
  StorageKind storage;     // how its values are held
  ValueShown shown;
  // Characters shown when no display width is set; 0: the field's size.
  int display_width;
  TAlignment alignment;
  // For ValueShown::Placeholder: the word shown in parentheses, upper-cased
  // for a value and lower-cased for null; always lower-cased unless
  // placeholder_tells_null.
  const char* placeholder;
  bool placeholder_tells_null;
};

// One line per kind, in the order of TFieldType.
// clang-format off
inline constexpr FieldTypeFacts kFieldTypes[] = {
//  type         name           class              storage                shown                   width  alignment       placeholder  tells null
  {ftUnknown,  "ftUnknown",  "TField",          StorageKind::Text,     ValueShown::AsStored,    10, taLeftJustify,  nullptr, false},
  {ftString,   "ftString",   "TStringField",    StorageKind::Text,     ValueShown::AsStored,     0, taLeftJustify,  nullptr, false},
  {ftSmallint, "ftSmallint", "TSmallintField",  StorageKind::Integer,  ValueShown::AsStored,    10, taRightJustify, nullptr, false},
  {ftInteger,  "ftInteger",  "TIntegerField",   StorageKind::Integer,  ValueShown::AsStored,    10, taRightJustify, nullptr, false},
  {ftLargeint, "ftLargeint", "TLargeintField",  StorageKind::Integer,  ValueShown::AsStored,    10, taRightJustify, nullptr, false},
  {ftFloat,    "ftFloat",    "TFloatField",     StorageKind::Float,    ValueShown::Float,       10, taRightJustify, nullptr, false},
  {ftBoolean,  "ftBoolean",  "TBooleanField",   StorageKind::Boolean,  ValueShown::Boolean,      5, taLeftJustify,  nullptr, false},
  {ftDate,     "ftDate",     "TDateField",      StorageKind::DateTime, ValueShown::Date,        10, taLeftJustify,  nullptr, false},
  {ftTime,     "ftTime",     "TTimeField",      StorageKind::DateTime, ValueShown::Time,        10, taLeftJustify,  nullptr, false},
  {ftDateTime, "ftDateTime", "TDateTimeField",  StorageKind::DateTime, ValueShown::DateTime,    10, taLeftJustify,  nullptr, false},
  {ftBytes,    "ftBytes",    "TBytesField",     StorageKind::Text,     ValueShown::AsStored,    10, taLeftJustify,  nullptr, false},
  {ftMemo,     "ftMemo",     "TMemoField",      StorageKind::Text,     ValueShown::Placeholder, 10, taLeftJustify,  "memo",  true},
  {ftBlob,     "ftBlob",     "TBlobField",      StorageKind::Text,     ValueShown::Placeholder, 10, taLeftJustify,  "blob",  false},
};
// clang-format on

static_assert(OneLinePerValue(kFieldTypes, &FieldTypeFacts::type, ftBlob),
              "kFieldTypes has one line per kind, in the enum's order");

// The facts of `type`; those of ftUnknown for a value outside the enum.
constexpr const FieldTypeFacts& FactsOf(TFieldType type) {
  return LineOf(kFieldTypes, type, ftUnknown);
}

// Whole-number and floating-point kinds; their columns are right-justified.
constexpr bool IsNumericFieldType(TFieldType t) {
  return FactsOf(t).storage == StorageKind::Integer || FactsOf(t).storage == StorageKind::Float;
}

constexpr const char* FieldTypeName(TFieldType t) {
  return FactsOf(t).name;
}

constexpr StorageKind StorageOf(TFieldType t) {
  return FactsOf(t).storage;
}
