#include "data/ValueReaders.h"

#include <cstring>

#include "core/Exceptions.h"
#include "core/Utf8.h"

using reading::ReadPlainDecimal;
using reading::ReadPlainDigits;
using reading::ReadPlainIsoStamp;
using reading::ZeroEndedText;

namespace {

std::string_view Counted(const char* text) {
  return {text, reading::CountText(text)};
}

}  // namespace

// Each way of reading has two readers: the per-cell one reads the common
// shapes straight from the zero-ended text; all else is counted first and
// read in full by the text reader (AppendText).
struct ValueReader::Cells {
  // The fast readers refuse an empty text, so its null is told apart only
  // on the way to the full reader. Out of line, and reached by tail calls
  // only: the readers' fast paths then keep everything in registers.
  [[gnu::noinline]] static void Full(const ValueReader& reader, ValueColumn& column,
                                     const char* text) {
    if (text[0] == '\0') return reader.EmptyText(column, text);
    reader.AppendText(column, Counted(text));
  }

  static void Boolean(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return reader.NoText(column);
    if (int64_t plain; ReadPlainDigits(ZeroEndedText(text), plain))
      return column.AppendBoolean(plain != 0);  // no word of ParseBoolean starts with a digit
    Full(reader, column, text);
  }
  static void BooleanText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<bool> yes = ParseBoolean(value)) return column.AppendBoolean(*yes);
    column.AppendUnreadable(value);
  }

  static void Whole(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return reader.NoText(column);
    if (int64_t plain; ReadPlainDigits(ZeroEndedText(text), plain))
      return column.AppendInteger(plain);
    Full(reader, column, text);
  }
  static void WholeText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<int64_t> number = ParseWholeNumber(value))
      return column.AppendInteger(*number);
    column.AppendUnreadable(value);
  }

  static void Decimal(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return reader.NoText(column);
    if (double plain; ReadPlainDecimal(ZeroEndedText(text), plain))
      return column.AppendFloat(plain);
    Full(reader, column, text);
  }
  static void DecimalText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<double> number = ParseFloat(value)) return column.AppendFloat(*number);
    column.AppendUnreadable(value);
  }

  // Dates, date-times and times: one reader, told the pattern to read by
  // and the cut to what its column shows (whole days, the time of day, or
  // all). The fast path's "YYYY-MM-DD" alone holds no time: a time column
  // leaves it to the full reader, which finds it unreadable.
  static TDateTime AsRead(TDateTime value) { return value; }
  template <DateTimePattern pattern, TDateTime (*cut)(TDateTime)>
  static void Stamp(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return reader.NoText(column);
    TDateTime read;
    if (bool with_time; ReadPlainIsoStamp(text, read, with_time)) {
      if (with_time) return column.AppendDateTime(cut(read));
      if constexpr (pattern == DateTimePattern::Date)
        return column.AppendDateTime(read);  // no cut needed
    }
    Full(reader, column, text);
  }
  template <DateTimePattern pattern, TDateTime (*cut)(TDateTime)>
  static void StampText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<TDateTime> read = ReadDateTime(pattern, value))
      return column.AppendDateTime(cut(*read));
    column.AppendUnreadable(value);
  }
  template <DateTimePattern pattern, TDateTime (*cut)(TDateTime)>
  static constexpr Readers kStamps = {Stamp<pattern, cut>, StampText<pattern, cut>};

  // Cut to the field's size; most texts fit it and need no look at their
  // bytes.
  static void String(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return reader.NoText(column);
    const std::string_view value = Counted(text);
    if (value.empty()) return reader.EmptyText(column, text);
    const int64_t limit = reader.field_size_;
    if (limit > 0 && static_cast<uint64_t>(limit) >= value.size()) return column.AppendText(value);
    column.AppendText(value.substr(0, Utf8CutLength(value, limit)));
  }

  // Memos and values of no known kind, stored as they stand.
  static void Plain(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return reader.NoText(column);
    const std::string_view value = Counted(text);
    if (value.empty()) return reader.EmptyText(column, text);
    column.AppendText(value);
  }

  // Byte values: the text as it stands unless it holds something to decode,
  // which only the full reader looks for.
  static void Bytes(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return reader.NoText(column);
    Full(reader, column, text);
  }
  static void BytesText(const ValueReader& reader, ValueColumn& column, std::string_view value) {
    if (!(value.size() >= 2 && value[0] == 'x' && value[1] == '\'') &&
        std::memchr(value.data(), '%', value.size()) == nullptr)
      return column.AppendText(value);  // nothing to decode
    DecodeBytes(value, reader.scratch_);
    column.AppendText(reader.scratch_);
  }

  // The only place that names a reading's readers: no default, so the
  // compiler names a reading left out.
  static Readers For(ValueReading reading) {
    switch (reading) {
      case ValueReading::Boolean:
        return {Boolean, BooleanText};
      case ValueReading::WholeNumber:
        return {Whole, WholeText};
      case ValueReading::Float:
        return {Decimal, DecimalText};
      case ValueReading::Date:
        return kStamps<DateTimePattern::Date, WholeDays>;
      case ValueReading::Timestamp:
        return kStamps<DateTimePattern::Date, AsRead>;
      case ValueReading::Time:
        return kStamps<DateTimePattern::Time, TimeOfDay>;
      case ValueReading::String:
        return {String, nullptr};  // String and Plain keep every text: no full reading
      case ValueReading::Bytes:
        return {Bytes, BytesText};
      case ValueReading::Plain:
        break;
    }
    return {Plain, nullptr};  // also a value outside the enum
  }
};

ValueReader::ValueReader(TZSQLType kind, int64_t field_size)
    : kind_(kind), field_size_(field_size), readers_(Cells::For(FactsOf(kind).reading)) {}

void ValueReader::AppendText(ValueColumn& column, std::string_view value) const {
  if (value.empty()) return column.AppendNull();
  readers_.text(*this, column, value);
}

void ValueReader::NoText(ValueColumn& column) const {
  if (engine_.api != nullptr &&
      engine_.api->column_type(engine_.stmt, engine_.column) != SQLITE_NULL)
    throw EOutOfMemory();
  column.AppendNull();
}

void ValueReader::EmptyText(ValueColumn& column, const char* text) const {
  if (engine_.api != nullptr) {
    const auto bytes = static_cast<size_t>(engine_.api->column_bytes(engine_.stmt, engine_.column));
    if (bytes > 0) return AppendBinary(column, {text, bytes});
  }
  column.AppendNull();
}

void ValueReader::AppendBinary(ValueColumn& column, std::string_view bytes) const {
  if (column.Kind() != StorageKind::Text)
    column.AppendUnreadable(bytes);  // kept whole, as any value its kind cannot read
  else if (field_size_ > 0)
    column.AppendText(bytes.substr(0, Utf8CutLength(bytes, field_size_)));
  else
    column.AppendText(bytes);  // memos and byte values are not cut
  column.MarkLastBinary();
}
