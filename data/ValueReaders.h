// How values are made from the text the engine hands over for every cell.
// Every reader is total: bad text gives 0, false or null, never an error,
// and none of them reads the locale. The per-cell reader keeps the text of
// a number that cannot be read, so that no made-up 0 is shown for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/ColumnKind.h"
#include "dataset/DateTime.h"
#include "dataset/ValueColumn.h"

// [SECTION] Numbers and booleans

// A whole number: leading blanks and tabs, an optional "+" or "-", then
// decimal digits, or after the prefix "$" or "0x" hexadecimal digits, "&"
// octal or "%" binary ones. Anything else, a trailing blank included, or no
// digit at all, is no whole number (nullopt). A decimal number outside the
// signed 64-bit range is none either; hexadecimal, octal and binary numbers
// are taken as 64-bit patterns ("$FFFFFFFFFFFFFFFF" is -1) and are none only
// beyond 64 bits.
std::optional<int64_t> ParseWholeNumber(std::string_view text);

// The 64-bit reading: the whole number, or 0 when the text is none. Column
// values of every whole-number width use it, so that a value wider than its
// declared width is shown as stored rather than wrapped.
int64_t ReadWholeNumber(std::string_view text);

// True for "Y", "YES", "T" and "TRUE" in any letter case, and for text whose
// 64-bit reading is not 0; false otherwise.
bool ReadBoolean(std::string_view text);

// After dropping a "$" in first place: leading blanks and tabs, an optional
// sign, digits with an optional "." fraction (at least one digit), and an
// optional exponent ("e" or "E", optional sign, digits). "." is the decimal
// separator whatever the locale. Anything else ("1,5", "1e", "inf", "nan",
// a trailing blank) and numbers beyond the range of double are no number
// (nullopt).
std::optional<double> ParseFloat(std::string_view text);

// ParseFloat, or 0 when the text is no number.
double ReadFloat(std::string_view text);

// [SECTION] Dates and times

// The ISO layout, used for stDate and stTimestamp text that matches
// "????-??-??*" and for stTime text that matches "*??:??:??*":
// - when the text matches "????-??-??*", year, month and day are read from
//   characters 1-4, 6-7 and 9-10; a date is made when all three are non-zero
//   and valid; then 11 characters are dropped;
// - when at least 8 characters remain, hours, minutes and seconds are read
//   from characters 1-2, 4-5 and 7-8, and when more than 8 remain and one
//   of them is ".", the milliseconds from the three characters after the
//   first "." (padded with "0" on the right); when only 5 to 7 remain in the
//   form "HH:MM", hours and minutes are read;
// - a valid time is added to the date (subtracted from a negative date), an
//   invalid one adds nothing.
// Each number is the 64-bit reading of its characters (0 when none).
TDateTime ReadIsoDateTime(std::string_view text);

// Text that does not match the ISO pattern of its kind. Accepted forms, with
// optional blanks and tabs around the whole:
//   date [sep time] ["Z"]      or      time ["Z"]
//   date: YYYY-M-D, YYYY/M/D or D.M.YYYY (M and D one or two digits, the
//         year four digits), e.g. "2012-3-4", "2012/03/04", "4.3.2012"
//   sep:  "T" or one or more blanks
//   time: H:MM, H:MM:SS or H:MM:SS.f... (H one or two digits; the first
//         three digits of the fraction are the milliseconds)
// The date alone gives midnight; the time alone gives that time on day 0.
// Anything else, or an invalid date or time, is unreadable (nullopt).
std::optional<TDateTime> ParseGeneralDateTime(std::string_view text);

// The date-time of a text for a column of `kind` (stDate, stTimestamp or
// stTime): the ISO layout when the text matches its kind's pattern,
// otherwise the general reader; unreadable text gives 0.
TDateTime ReadDateTime(TZSQLType kind, std::string_view text);

// Whole days and time of day of a date-time (the time of a negative date is
// subtracted from it, so its time of day is the positive fraction).
TDateTime WholeDays(TDateTime value);
TDateTime TimeOfDay(TDateTime value);

// [SECTION] Bytes and text

// Byte values: text that begins with "x'" holds pairs of hexadecimal digits
// up to the closing "'"; decoding stops at the closing "'" or at the first
// pair that is not two hexadecimal digits. Any other text is copied byte by
// byte, except that "%" followed by "0" gives a zero byte and "%" followed by
// any other character gives that character; a "%" at the very end stays.
// `out` is overwritten.
void DecodeBytes(std::string_view text, std::string& out);

// [SECTION] The per-cell reader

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
  // to its first zero byte. The values are those of the readers above; the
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
