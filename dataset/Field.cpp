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
double NumberOf(const ValueColumn& column, size_t row) {
  switch (column.Kind()) {
    case StorageKind::Integer:
      return static_cast<double>(column.IntegerAt(row));
    case StorageKind::Float:
      return column.FloatAt(row);
    case StorageKind::DateTime:
      return column.DateTimeAt(row);
    case StorageKind::Boolean:
      return column.BooleanAt(row) ? 1 : 0;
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
  const int width = FactsOf(data_type_).display_width;
  return width != 0 ? width : size_;
}

TAlignment TField::Alignment() const {
  return FactsOf(data_type_).alignment;
}

bool TField::IsNullAt(int64_t row) const {
  return column_ == nullptr || row < 0 || static_cast<uint64_t>(row) >= column_->Size() ||
         column_->IsNull(static_cast<size_t>(row));
}

bool TField::IsUnreadableAt(int64_t row) const {
  return !IsNullAt(row) && column_->UnreadableAt(static_cast<size_t>(row)).has_value();
}

StorageKind TField::KindAt(size_t row) const {
  return column_->UnreadableAt(row) ? StorageKind::Text : column_->Kind();
}

std::string_view TField::TextAt(size_t row) const {
  return column_->UnreadableAt(row).value_or(column_->TextAt(row));
}

std::string TField::FormatValue(size_t row, int float_digits) const {
  const ValueColumn& column = *column_;
  if (KindAt(row) == StorageKind::Text) return std::string(TextAt(row));
  ValueShown shown = FactsOf(data_type_).shown;
  if (shown == ValueShown::AsStored || shown == ValueShown::Placeholder)
    shown = FactsOf(column.Kind()).shown_as_stored;
  switch (shown) {
    case ValueShown::Float:
      return FormatFloatGeneral(NumberOf(column, row), float_digits);
    case ValueShown::Date:
      return FormatDate(NumberOf(column, row));
    case ValueShown::Time:
      return FormatTime(NumberOf(column, row));
    case ValueShown::DateTime:
      return FormatDateTime(NumberOf(column, row));
    case ValueShown::Boolean:
      return BooleanText(NumberOf(column, row) != 0);
    case ValueShown::AsStored:
    case ValueShown::Placeholder:
      break;
  }
  // Exact, not through a double.
  return Decimal(column.IntegerAt(row));
}

std::string TField::DisplayTextAt(int64_t row) const {
  const FieldTypeFacts& facts = FactsOf(data_type_);
  if (facts.shown == ValueShown::Placeholder)
    return Placeholder(facts.placeholder, !facts.placeholder_tells_null || IsNullAt(row));
  if (IsNullAt(row)) return {};
  // Bytes that are no text show as a binary column's values do.
  if (column_->IsBinaryAt(static_cast<size_t>(row)))
    return Placeholder(FactsOf(ftBlob).placeholder, true);
  return FormatValue(static_cast<size_t>(row), precision_);
}

std::string TField::AsStringAt(int64_t row) const {
  if (IsNullAt(row)) return {};
  return FormatValue(static_cast<size_t>(row), kMaxFloatPrecision);
}

void TField::ConversionError(const char* target) const {
  throw EDatabaseError(field_name_ + " : cannot be read as " + target);
}

int64_t TField::AsLargeIntAt(int64_t row) const {
  if (IsNullAt(row)) return 0;
  const size_t r = static_cast<size_t>(row);
  const StorageKind kind = KindAt(r);
  // Exact, not through a double.
  if (kind == StorageKind::Integer) return column_->IntegerAt(r);
  if (!FactsOf(kind).number) {
    int64_t value = 0;
    if (!ReadEntireText(TextAt(r), value)) ConversionError("a whole number");
    return value;
  }
  const double value = NumberOf(*column_, r);
  // 2^63: doubles below it round to a representable int64.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
    ConversionError("a whole number");
  return std::llround(value);
}

double TField::AsFloatAt(int64_t row) const {
  if (IsNullAt(row)) return 0;
  const size_t r = static_cast<size_t>(row);
  if (FactsOf(KindAt(r)).number) return NumberOf(*column_, r);
  double value = 0;
  if (!ReadEntireText(TextAt(r), value)) ConversionError("a number");
  return value;
}

bool TField::AsBooleanAt(int64_t row) const {
  if (IsNullAt(row)) return false;
  const size_t r = static_cast<size_t>(row);
  const StorageFacts& storage = FactsOf(KindAt(r));
  if (storage.reads_as_boolean) return NumberOf(*column_, r) != 0;
  if (!storage.number) {
    const std::string_view text = TextAt(r);
    if (SameTextAscii(text, "True")) return true;
    if (SameTextAscii(text, "False")) return false;
  }
  ConversionError("a boolean");
}

double TField::AsDateTimeAt(int64_t row) const {
  if (IsNullAt(row)) return 0;
  const size_t r = static_cast<size_t>(row);
  if (!FactsOf(KindAt(r)).reads_as_date_time) ConversionError("a date and time");
  return NumberOf(*column_, r);
}

int64_t TField::CurrentRow() const {
  return dataset_ != nullptr ? dataset_->CurrentIndex() : -1;
}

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
