// How values are made from the text the engine hands over for every cell.
// Every reader is total: bad text gives 0, false or null, never an error,
// and none of them reads the locale. The readings of each concern have a
// header of their own (whole numbers and booleans, floating-point numbers,
// dates and times, byte values), brought together here with the per-cell
// reader, which keeps the text of a number that cannot be read, so that no
// made-up 0 is shown for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/ByteDecoding.h"
#include "data/ColumnKind.h"
#include "data/DateTimeReading.h"
#include "data/FloatReading.h"
#include "data/WholeNumberReading.h"
#include "dataset/DateTime.h"
#include "dataset/ValueColumn.h"

// Reads the cells of one column into its ValueColumn. Built once per column;
// Append does no allocation of its own (byte decoding reuses one buffer, so
// one reader must not be used from two threads), reads no locale and throws
// nothing for bad text. The column passed in must hold StorageKindOf(kind).
//
// Null: a NULL (text == nullptr) and an empty text give null, and so does a
// stDate or stTimestamp value that comes out as zero.
//
// A whole-number or floating-point cell whose text is no number of its kind
// (ParseWholeNumber or ParseFloat finds none) keeps that text
// (ValueColumn::AppendUnreadable) instead of a number.
class ValueReader {
 public:
  ValueReader(TZSQLType kind, int64_t field_size);

  TZSQLType Kind() const { return kind_; }

  // The engine's text (sqlite3_column_text, nullptr for NULL); it counts up
  // to its first zero byte. The values are those of the readers included
  // above; the
  // common shapes (plain digits, plain decimals, "YYYY-MM-DD HH:MM:SS" and
  // "YYYY-MM-DD") are read straight from the text without counting it first.
  void Append(ValueColumn& column, const char* text) const { read_cell_(*this, column, text); }

 private:
  // One reader function per way of reading (the kind's ValueReading),
  // picked once: a cell costs one call and none of the other kinds'
  // branches.
  struct Cells;
  using CellReader = void (*)(const ValueReader&, ValueColumn&, const char*);

  // The counted text read in full.
  void AppendText(ValueColumn& column, std::string_view value) const;
  // A stDate or stTimestamp value as read (whole days for stDate; 0 is null).
  void AppendDate(ValueColumn& column, TDateTime read) const;

  TZSQLType kind_;
  ValueReading reading_;
  int64_t field_size_;
  CellReader read_cell_;
  mutable std::string scratch_;
};
