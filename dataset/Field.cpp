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

// The field classes whose names form the placeholders of object values.
constexpr std::string_view kMemoFieldClass = "TMemoField";
constexpr std::string_view kBlobFieldClass = "TBlobField";

// "(MEMO)" from "TMemoField": the class name without its first letter and
// without the trailing "Field", in parentheses, upper-cased for a value and
// lower-cased for NULL.
std::string Placeholder(std::string_view field_class, bool null) {
  std::string_view kind = field_class.substr(1);
  constexpr std::string_view kSuffix = "Field";
  if (kind.ends_with(kSuffix)) kind.remove_suffix(kSuffix.size());
  std::string text = "(";
  for (char c : kind) text.push_back(null ? AsciiLower(c) : AsciiUpper(c));
  text.push_back(')');
  return text;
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
  switch (data_type_) {
    case ftBoolean:
      return 5;  // "False"
    case ftString:
      return size_;
    default:
      return 10;
  }
}

TAlignment TField::Alignment() const {
  return IsNumericFieldType(data_type_) ? taRightJustify : taLeftJustify;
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
  switch (data_type_) {
    case ftFloat:
      return FormatFloatGeneral(NumberOf(column, row), float_digits);
    case ftDate:
      return FormatDate(NumberOf(column, row));
    case ftTime:
      return FormatTime(NumberOf(column, row));
    case ftDateTime:
      return FormatDateTime(NumberOf(column, row));
    case ftBoolean:
      return BooleanText(NumberOf(column, row) != 0);
    default:
      break;
  }
  switch (column.Kind()) {
    case StorageKind::Integer:
      return Decimal(column.IntegerAt(row));
    case StorageKind::Float:
      return FormatFloatGeneral(column.FloatAt(row), float_digits);
    case StorageKind::DateTime:
      return FormatDateTime(column.DateTimeAt(row));
    case StorageKind::Boolean:
      return BooleanText(column.BooleanAt(row));
    case StorageKind::Text:
      break;
  }
  return {};
}

std::string TField::DisplayTextAt(int64_t row) const {
  if (data_type_ == ftMemo) return Placeholder(kMemoFieldClass, IsNullAt(row));
  if (data_type_ == ftBlob) return Placeholder(kBlobFieldClass, /*null=*/true);
  if (IsNullAt(row)) return {};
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
  switch (KindAt(r)) {
    case StorageKind::Integer:
      return column_->IntegerAt(r);
    case StorageKind::Boolean:
      return column_->BooleanAt(r) ? 1 : 0;
    case StorageKind::Float:
    case StorageKind::DateTime: {
      const double value = NumberOf(*column_, r);
      // 2^63: doubles below it round to a representable int64.
      if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        ConversionError("a whole number");
      return std::llround(value);
    }
    case StorageKind::Text: {
      const std::string_view text = TextAt(r);
      int64_t value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size() || text.empty())
        ConversionError("a whole number");
      return value;
    }
  }
  return 0;
}

double TField::AsFloatAt(int64_t row) const {
  if (IsNullAt(row)) return 0;
  const size_t r = static_cast<size_t>(row);
  if (KindAt(r) != StorageKind::Text) return NumberOf(*column_, r);
  const std::string_view text = TextAt(r);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    ConversionError("a number");
  return value;
}

bool TField::AsBooleanAt(int64_t row) const {
  if (IsNullAt(row)) return false;
  const size_t r = static_cast<size_t>(row);
  switch (KindAt(r)) {
    case StorageKind::Boolean:
      return column_->BooleanAt(r);
    case StorageKind::Integer:
      return column_->IntegerAt(r) != 0;
    case StorageKind::Float:
      return column_->FloatAt(r) != 0;
    case StorageKind::DateTime:
      break;
    case StorageKind::Text: {
      const std::string_view text = TextAt(r);
      if (SameTextAscii(text, "True")) return true;
      if (SameTextAscii(text, "False")) return false;
      break;
    }
  }
  ConversionError("a boolean");
  return false;
}

double TField::AsDateTimeAt(int64_t row) const {
  if (IsNullAt(row)) return 0;
  const size_t r = static_cast<size_t>(row);
  switch (KindAt(r)) {
    case StorageKind::DateTime:
    case StorageKind::Float:
    case StorageKind::Integer:
      return NumberOf(*column_, r);
    case StorageKind::Boolean:
    case StorageKind::Text:
      break;
  }
  ConversionError("a date and time");
  return 0;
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
