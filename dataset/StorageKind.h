// How the values of a field are held in memory, and what each way of
// holding them allows, in one table.
#pragma once

#include "core/EnumTable.h"
#include "dataset/ValueShown.h"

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
  // How a value shows where its field kind shows it as stored: a whole
  // number in decimal, the others as their own kind would show them, a text
  // as its bytes.
  ValueShown shown_as_stored;
  // Bits a value column's cell of this kind takes; 0 where each chunk sets
  // its own width: whole numbers in 1, 2, 4 or 8 bytes, as their values
  // need, and the ends of texts in 2 or 4 bytes, as their positions do.
  unsigned cell_bits;
};

// One line per kind, in the order of StorageKind.
// clang-format off
inline constexpr StorageFacts kStorageKinds[] = {
//  kind                   number  boolean  date-time  shown as stored        cell bits
  {StorageKind::Integer,   true,   true,    true,      ValueShown::AsStored,  0},
  {StorageKind::Float,     true,   true,    true,      ValueShown::Float,     64},
  {StorageKind::Boolean,   true,   true,    false,     ValueShown::Boolean,   1},
  {StorageKind::DateTime,  true,   false,   true,      ValueShown::DateTime,  64},
  {StorageKind::Text,      false,  false,   false,     ValueShown::AsStored,  0},
};
// clang-format on

static_assert(OneLinePerValue(kStorageKinds, &StorageFacts::kind, StorageKind::Text),
              "kStorageKinds has one line per kind, in the enum's order");

// The facts of `kind`; those of Text for a value outside the enum.
constexpr const StorageFacts& FactsOf(StorageKind kind) {
  return LineOf(kStorageKinds, kind, StorageKind::Text);
}
