// How values are made from the text the engine hands over for every cell.
// Every reader is total: bad text gives no value (nullopt), never an error,
// and none of them reads the locale. The readings of each concern have a
// header of their own (whole numbers and booleans, floating-point numbers,
// dates and times, byte values), brought together here with the per-cell
// reader, which keeps the text of a value that cannot be read, so that no
// made-up 0, date, time or "no" is shown for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/ByteDecoding.h"
#include "data/ColumnKind.h"
#include "data/DateTimeReading.h"
#include "data/FloatReading.h"
#include "data/SqliteLibrary.h"
#include "data/WholeNumberReading.h"
#include "dataset/DateTime.h"
#include "dataset/ValueColumn.h"

// Reads the cells of one column into its ValueColumn. Built once per column;
// Append does no allocation of its own (byte decoding reuses one buffer, so
// one reader must not be used from two threads), reads no locale and throws
// nothing for bad text. The column passed in must hold StorageKindOf(kind).
//
// Null: a NULL (text == nullptr) and an empty text give null, and nothing
// else does (day 0, 1899-12-30, is a date like any other). A reader that
// reads a statement's cells (ReadsFrom) asks the engine about those two
// only, so that the common cells cost no call more: no text for a value
// whose storage class is not NULL is the engine running out of memory
// (EOutOfMemory), and an empty text of bytes that are not empty (a zero
// byte first) is a binary value (AppendBinary).
//
// A cell of a whole-number, floating-point, yes/no, date, time or
// date-time column whose text its reading cannot read (ParseWholeNumber,
// ParseFloat, ParseBoolean or ReadDateTime finds no value) keeps that text
// (ValueColumn::AppendUnreadable) instead of a value.
class ValueReader {
 public:
  ValueReader(TZSQLType kind, int64_t field_size);

  TZSQLType Kind() const { return kind_; }

  // The engine cell whose texts Append is handed: column `column` of
  // `stmt`'s current row.
  void ReadsFrom(const SqliteApi& api, sqlite3_stmt* stmt, int column) {
    engine_ = {&api, stmt, column};
  }

  // The engine's text (sqlite3_column_text, nullptr for NULL); it counts up
  // to its first zero byte. The values are those of the readers included
  // above; the
  // common shapes (plain digits, plain decimals, "YYYY-MM-DD HH:MM:SS" and
  // "YYYY-MM-DD") are read straight from the text without counting it first.
  void Append(ValueColumn& column, const char* text) const { readers_.cell(*this, column, text); }

  // A value whose `bytes` (all of them, as the engine counts them, never
  // empty) hold a zero byte, as a BLOB's may, where its text would count
  // only up to that byte: kept (a text column's cut to the field size, in
  // other columns as a value their kind cannot read) and marked to be shown
  // by the placeholder of binary values.
  void AppendBinary(ValueColumn& column, std::string_view bytes) const;

 private:
  // The reader functions of each way of reading (the kind's ValueReading),
  // picked once: a cell costs one call and none of the other kinds'
  // branches. `cell` reads the engine's text, `text` the counted text in
  // full (never empty), by the readings that have one (String and Plain
  // store every text as it is and never call it).
  struct Cells;
  struct Readers {
    void (*cell)(const ValueReader&, ValueColumn&, const char*);
    void (*text)(const ValueReader&, ValueColumn&, std::string_view);
  };

  // The counted text read in full.
  void AppendText(ValueColumn& column, std::string_view value) const;
  // A cell whose text is missing, or empty: null unless the engine says
  // otherwise. Out of line, reached by tail calls.
  [[gnu::noinline]] void NoText(ValueColumn& column) const;
  [[gnu::noinline]] void EmptyText(ValueColumn& column, const char* text) const;

  struct EngineCell {
    const SqliteApi* api = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int column = 0;
  };

  TZSQLType kind_;
  int64_t field_size_;
  Readers readers_;
  EngineCell engine_;
  mutable std::string scratch_;
};
