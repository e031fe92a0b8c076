// How the values of a field are held in memory, and what each way of
// holding them allows, in one table.
#pragma once

#include <cstddef>
#include <iterator>

enum class StorageKind {
  Integer,   // int64_t; whole numbers
  Float,     // double
  Boolean,   // bool
  DateTime,  // TDateTime (double)
  Text,      // bytes; strings, memos, byte and blob values
};

struct StorageFacts {
  StorageKind kind;
  // A number (a boolean as 0 or 1, a date-time as its day count) that the
  // field's numeric readings and conversions take as such; a text is read.
  bool number;
  bool reads_as_boolean;    // a number other than 0 is true
  bool reads_as_date_time;  // the number is the day count
};

// One line per kind, in the order of StorageKind.
// clang-format off
inline constexpr StorageFacts kStorageKinds[] = {
//  kind                   number  boolean  date-time
  {StorageKind::Integer,   true,   true,    true},
  {StorageKind::Float,     true,   true,    true},
  {StorageKind::Boolean,   true,   true,    false},
  {StorageKind::DateTime,  true,   false,   true},
  {StorageKind::Text,      false,  false,   false},
};
// clang-format on

constexpr bool EveryStorageKindInItsPlace() {
  for (size_t i = 0; i < std::size(kStorageKinds); ++i)
    if (kStorageKinds[i].kind != static_cast<StorageKind>(i)) return false;
  return std::size(kStorageKinds) == static_cast<size_t>(StorageKind::Text) + 1;
}
static_assert(EveryStorageKindInItsPlace(), "kStorageKinds has one line per kind, in order");

constexpr const StorageFacts& FactsOf(StorageKind kind) {
  return kStorageKinds[static_cast<size_t>(kind)];
}
