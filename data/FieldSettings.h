// The settings a field takes from its result column: kind, field size,
// display width, precision and the read-only and required flags, and how its
// values are stored.
#pragma once

#include <cstdint>
#include <optional>

#include "data/ColumnInfo.h"
#include "data/ColumnKind.h"
#include "dataset/FieldType.h"
#include "dataset/StorageKind.h"

struct FieldSettings {
  TFieldType type = ftUnknown;
  // Bytes: 3p+3 for ftString, p for ftBytes, 0 for the other kinds
  // (kColumnKinds). Held
  // wide because 3p+3 outgrows int for large declared sizes; such a size
  // fails the row-width check (RowWidth.h) or, when negative, CheckFieldSize.
  int64_t size = 0;
  // Set from p where the kind's size_use says so (kFieldTypes): the
  // display width of ftString, the significant digits of ftFloat; the
  // data-set model's default otherwise.
  std::optional<int> display_width;
  std::optional<int> precision;
  bool read_only = false;
  bool required = false;
};

// Field size in bytes of a column of `kind` with the declared size p.
int64_t FieldSizeOf(TZSQLType kind, int size);

// p when p > 1 or p == -1, otherwise 2.
int FloatPrecisionOf(int size);

// Read-only when the match found the column read-only.
bool IsReadOnlyColumn(const ColumnInfo& column);
// Required when writable, not auto-increment and declared without nulls.
bool IsRequiredColumn(const ColumnInfo& column);

// Everything above from the matched column: its read kind and size, and
// its flags.
FieldSettings FieldSettingsOf(const ColumnInfo& column);

// Fails with EDatabaseError "Invalid field size : %d" when the size is below
// the kind's smallest_size (kFieldTypes): a ftBytes field below 1 (BINARY
// or VARBINARY without a size, or with a negative one), a ftString field
// below 0 (a negative declared size); other kinds and sizes pass. Once this and the row-width check
// have passed, every field size fits in an int.
void CheckFieldSize(TFieldType type, int64_t size);

// How the values of a column are held: whole numbers of every width as
// Integer, both floating kinds as Float, dates and times as DateTime, and
// texts, memos, bytes and blobs as Text.
StorageKind StorageKindOf(TZSQLType kind);
