/*
 * Reads the cells of one bound column and turns them into text or typed values. The conversions
 * fetch a cell by row, settle null first, ask KindOf how the value is really held, and convert
 * from that kind whatever the declared field type. Display text also looks at the declared type,
 * for placeholders and for the choice of format. The readers without a row argument pass the data
 * set's current index to their row-based counterparts.
 */
#include "dataset/Field.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/Exceptions.h"
#include "dataset/DataSet.h"
#include "dataset/DisplayFormat.h"
#include "dataset/ValueColumn.h"

namespace {

// "(MEMO)" for a value, "(memo)" for null: the kind's word in parentheses.
std::string Placeholder(std::string_view word, bool null) {
  std::string text = "(";
  for (char c : word) text.push_back(null ? AsciiLower(c) : AsciiUpper(c));
  text.push_back(')');
  return text;
}

// The whole text as one number (as from_chars reads it); false for an empty
// text or anything left over.
template <typename Number>
bool ReadEntireText(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  // from_chars skips no leading blanks and takes no plus sign, so " 5" and "+5" fail. "12x" fails
  // because stop falls short of end, and a number too large for the type comes back as an error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

std::string Decimal(int64_t value) {
  char buf[24];
  return {buf, std::to_chars(buf, buf + sizeof buf, value).ptr};
}

const char* BooleanText(bool value) {
  return value ? "True" : "False";
}

// A stored number of any numeric storage kind as a double.
double NumberOf(StorageKind kind, const StoredCell& cell) {
  switch (kind) {
    case StorageKind::Integer:
    case StorageKind::Boolean:
      return static_cast<double>(cell.whole);
    case StorageKind::Float:
    case StorageKind::DateTime:
      return cell.number;
    case StorageKind::Text:
      break;
  }
  return 0;
}

}  // namespace

TField::TField(TDataSet* dataset, std::string field_name, TFieldType data_type)
    : dataset_(dataset), field_name_(std::move(field_name)), data_type_(data_type) {}

const std::string& TField::DisplayLabel() const {
  return display_label_.empty() ? field_name_ : display_label_;
}

int TField::DisplayWidth() const {
  if (display_width_) return *display_width_;
  // A width of 0 in the type's facts stands for "use the field's size", so such a field with no
  // size set gets width 0.
  const int width = FactsOf(data_type_).display_width;
  return width != 0 ? width : size_;
}

TAlignment TField::Alignment() const {
  return FactsOf(data_type_).alignment;
}

bool TField::IsNullAt(int64_t row) const {
  // The negative test must come before the cast to unsigned, and the column is asked only about a
  // row it has. With no column bound, every row is null.
  return column_ == nullptr || row < 0 || static_cast<uint64_t>(row) >= column_->Size() ||
         column_->IsNull(static_cast<size_t>(row));
}

StoredCell TField::CellAt(int64_t row) const {
  if (column_ == nullptr || row < 0 || static_cast<uint64_t>(row) >= column_->Size()) return {};
  return column_->CellAt(static_cast<size_t>(row));
}

bool TField::IsUnreadableAt(int64_t row) const {
  const StoredCell cell = CellAt(row);
  // column_ is not read for a null cell, which is what CellAt gives when no column is bound. Kept
  // text in an integer column differs from the column's kind and counts as unreadable; in a text
  // column the kinds agree, so it does not.
  return cell.holds != StoredCell::Holds::Null && KindOf(cell) != column_->Kind();
}

// A kept text, and the bytes of a binary value, are text whatever the
// column's kind.
StorageKind TField::KindOf(const StoredCell& cell) const {
  return cell.holds == StoredCell::Holds::KeptText || cell.holds == StoredCell::Holds::Binary
             ? StorageKind::Text
             : column_->Kind();
}

std::string TField::FormatValue(const StoredCell& cell, int float_digits) const {
  const StorageKind kind = KindOf(cell);
  // Kept text leaves here unchanged, before a number or date format could be applied to it.
  if (kind == StorageKind::Text) return std::string(cell.text);
  ValueShown shown = FactsOf(data_type_).shown;
  // AsStringAt also comes here for types that display a placeholder; their content is then
  // formatted by storage kind.
  if (shown == ValueShown::AsStored || shown == ValueShown::Placeholder)
    shown = FactsOf(kind).shown_as_stored;
  switch (shown) {
    case ValueShown::Float:
      return FormatFloatGeneral(NumberOf(kind, cell), float_digits);
    case ValueShown::Date:
      return FormatDate(NumberOf(kind, cell));
    case ValueShown::Time:
      return FormatTime(NumberOf(kind, cell));
    case ValueShown::DateTime:
      return FormatDateTime(NumberOf(kind, cell));
    case ValueShown::Boolean:
      return BooleanText(NumberOf(kind, cell) != 0);
    case ValueShown::AsStored:
    case ValueShown::Placeholder:
      break;
  }
  // Exact, not through a double.
  return Decimal(kind == StorageKind::Integer ? cell.whole : 0);
}

std::string TField::DisplayTextOf(const StoredCell& cell) const {
  const FieldTypeFacts& facts = FactsOf(data_type_);
  const bool null = cell.holds == StoredCell::Holds::Null;
  // Comes before the null test because a null of such a type still shows its word, in lower case.
  // A type whose placeholder does not tell null shows lower case for every value.
  if (facts.shown == ValueShown::Placeholder)
    return Placeholder(facts.placeholder, !facts.placeholder_tells_null || null);
  if (null) return {};
  // Bytes that are no text show as a binary column's values do.
  if (cell.holds == StoredCell::Holds::Binary)
    return Placeholder(FactsOf(ftBlob).placeholder, true);
  return FormatValue(cell, precision_);
}

std::string TField::DisplayTextAt(int64_t row) const {
  return DisplayTextOf(CellAt(row));
}

std::string TField::AsStringAt(int64_t row) const {
  const StoredCell cell = CellAt(row);
  if (cell.holds == StoredCell::Holds::Null) return {};
  return FormatValue(cell, kMaxFloatPrecision);
}

void TField::ConversionError(const char* target) const {
  throw EDatabaseError(field_name_ + " : cannot be read as " + target);
}

int64_t TField::AsLargeIntAt(int64_t row) const {
  const StoredCell cell = CellAt(row);
  if (cell.holds == StoredCell::Holds::Null) return 0;
  const StorageKind kind = KindOf(cell);
  // Exact, not through a double.
  if (kind == StorageKind::Integer) return cell.whole;
  // Text goes through the integer parser, so "12.5" is an error here although AsFloatAt reads it
  // as 12.5.
  if (!FactsOf(kind).number) {
    int64_t value = 0;
    if (!ReadEntireText(cell.text, value)) ConversionError("a whole number");
    return value;
  }
  // The range test below is negated so that NaN fails it too, since comparisons with NaN are
  // false.
  const double value = NumberOf(kind, cell);
  // 2^63: doubles below it round to a representable int64.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
    ConversionError("a whole number");
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
  return std::llround(value);
}

double TField::AsFloatAt(int64_t row) const {
  const StoredCell cell = CellAt(row);
  if (cell.holds == StoredCell::Holds::Null) return 0;
  const StorageKind kind = KindOf(cell);
  // Whole numbers beyond 2^53 may be rounded here; AsLargeIntAt returns them exactly.
  if (FactsOf(kind).number) return NumberOf(kind, cell);
  double value = 0;
  if (!ReadEntireText(cell.text, value)) ConversionError("a number");
  return value;
}

bool TField::BooleanOf(const StoredCell& cell) const {
  if (cell.holds == StoredCell::Holds::Null) return false;
  const StorageKind kind = KindOf(cell);
  const StorageFacts& storage = FactsOf(kind);
  // Any number but 0 is true. Text has to be one of the two words, so a stored text "1" ends in
  // the error.
  if (storage.reads_as_boolean) return NumberOf(kind, cell) != 0;
  if (!storage.number) {
    if (SameTextAscii(cell.text, "True")) return true;
    if (SameTextAscii(cell.text, "False")) return false;
  }
  // Needs no return after it, because ConversionError is noreturn and throws.
  ConversionError("a boolean");
}

bool TField::AsBooleanAt(int64_t row) const {
  return BooleanOf(CellAt(row));
}

double TField::AsDateTimeAt(int64_t row) const {
  const StoredCell cell = CellAt(row);
  if (cell.holds == StoredCell::Holds::Null) return 0;
  const StorageKind kind = KindOf(cell);
  // Unlike the number and boolean readers, this one makes no attempt to parse text.
  if (!FactsOf(kind).reads_as_date_time) ConversionError("a date and time");
  return NumberOf(kind, cell);
}

int64_t TField::CurrentRow() const {
  // -1 is a row that IsNullAt and CellAt treat as null, so a field without a data set reads as
  // null.
  return dataset_ != nullptr ? dataset_->CurrentIndex() : -1;
}

// The index is looked up on each call, so results follow the data set from record to record.
bool TField::IsNull() const {
  return IsNullAt(CurrentRow());
}
std::string TField::DisplayText() const {
  return DisplayTextAt(CurrentRow());
}
std::string TField::AsString() const {
  return AsStringAt(CurrentRow());
}
int64_t TField::AsLargeInt() const {
  return AsLargeIntAt(CurrentRow());
}
double TField::AsFloat() const {
  return AsFloatAt(CurrentRow());
}
bool TField::AsBoolean() const {
  return AsBooleanAt(CurrentRow());
}
double TField::AsDateTime() const {
  return AsDateTimeAt(CurrentRow());
}
