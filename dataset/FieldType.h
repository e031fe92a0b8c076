// Kinds of fields and column alignment of the data-set model, and what each
// kind means in one table: its name, the class of a field of that kind, how
// its values are held and how they are shown, what a declared size sets on
// it, and whether the grid shows it as check boxes.
#pragma once

#include <cstddef>
#include <cstdint>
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

// What a column's declared size p sets on a field of the kind, besides its
// size in bytes (which the driver's kind table gives).
enum class DeclaredSizeUse {
  None,
  DisplayWidth,  // p characters
  Precision,     // p significant digits when p > 1 or p == -1, else 2
};

// The smallest field size of a kind that takes any.
inline constexpr int64_t kAnyFieldSize = INT64_MIN;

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
  DeclaredSizeUse size_use;
  // Below it a field of the kind fails with "Invalid field size": a byte
  // field needs room for a byte; a text field's size may be 0, but a
  // negative one (VARCHAR(-5)) could hold nothing, and would cancel a large
  // one out of the row width.
  int64_t smallest_size;
  // The grid shows its values as check boxes, not as texts.
  bool check_box;
};

// One line per kind, in the order of TFieldType.
// clang-format off
inline constexpr FieldTypeFacts kFieldTypes[] = {
// type        name          class              storage                shown                     width alignment    placeholder tells null declared size            smallest size  check box
  {ftUnknown,  "ftUnknown",  "TField",          StorageKind::Text,     ValueShown::AsStored,    10, taLeftJustify,  nullptr, false,  DeclaredSizeUse::None,         kAnyFieldSize, false},
  {ftString,   "ftString",   "TStringField",    StorageKind::Text,     ValueShown::AsStored,     0, taLeftJustify,  nullptr, false,  DeclaredSizeUse::DisplayWidth, 0,             false},
  {ftSmallint, "ftSmallint", "TSmallintField",  StorageKind::Integer,  ValueShown::AsStored,    10, taRightJustify, nullptr, false,  DeclaredSizeUse::None,         kAnyFieldSize, false},
  {ftInteger,  "ftInteger",  "TIntegerField",   StorageKind::Integer,  ValueShown::AsStored,    10, taRightJustify, nullptr, false,  DeclaredSizeUse::None,         kAnyFieldSize, false},
  {ftLargeint, "ftLargeint", "TLargeintField",  StorageKind::Integer,  ValueShown::AsStored,    10, taRightJustify, nullptr, false,  DeclaredSizeUse::None,         kAnyFieldSize, false},
  {ftFloat,    "ftFloat",    "TFloatField",     StorageKind::Float,    ValueShown::Float,       10, taRightJustify, nullptr, false,  DeclaredSizeUse::Precision,    kAnyFieldSize, false},
  {ftBoolean,  "ftBoolean",  "TBooleanField",   StorageKind::Boolean,  ValueShown::Boolean,      5, taLeftJustify,  nullptr, false,  DeclaredSizeUse::None,         kAnyFieldSize, true},
  {ftDate,     "ftDate",     "TDateField",      StorageKind::DateTime, ValueShown::Date,        10, taLeftJustify,  nullptr, false,  DeclaredSizeUse::None,         kAnyFieldSize, false},
  {ftTime,     "ftTime",     "TTimeField",      StorageKind::DateTime, ValueShown::Time,        10, taLeftJustify,  nullptr, false,  DeclaredSizeUse::None,         kAnyFieldSize, false},
  {ftDateTime, "ftDateTime", "TDateTimeField",  StorageKind::DateTime, ValueShown::DateTime,    10, taLeftJustify,  nullptr, false,  DeclaredSizeUse::None,         kAnyFieldSize, false},
  {ftBytes,    "ftBytes",    "TBytesField",     StorageKind::Text,     ValueShown::AsStored,    10, taLeftJustify,  nullptr, false,  DeclaredSizeUse::None,         1,             false},
  {ftMemo,     "ftMemo",     "TMemoField",      StorageKind::Text,     ValueShown::Placeholder, 10, taLeftJustify,  "memo",  true,   DeclaredSizeUse::None,         kAnyFieldSize, false},
  {ftBlob,     "ftBlob",     "TBlobField",      StorageKind::Text,     ValueShown::Placeholder, 10, taLeftJustify,  "blob",  false,  DeclaredSizeUse::None,         kAnyFieldSize, false},
};
// clang-format on

static_assert(OneLinePerValue(kFieldTypes, &FieldTypeFacts::type, ftBlob),
              "kFieldTypes has one line per kind, in the enum's order");

// The facts of `type`; those of ftUnknown for a value outside the enum.
constexpr const FieldTypeFacts& FactsOf(TFieldType type) {
  return LineOf(kFieldTypes, type, ftUnknown);
}

constexpr const char* FieldTypeName(TFieldType t) {
  return FactsOf(t).name;
}

constexpr StorageKind StorageOf(TFieldType t) {
  return FactsOf(t).storage;
}
