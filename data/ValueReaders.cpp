#include "data/ValueReaders.h"

#include <cstring>

#include "core/Utf8.h"

using reading::ReadPlainDecimal;
using reading::ReadPlainDigits;
using reading::ReadPlainIsoStamp;
using reading::ZeroEndedText;

namespace {

std::string_view Counted(const char* text) {
  return {text, std::strlen(text)};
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
    if (text[0] == '\0') return column.AppendNull();
    reader.AppendText(column, Counted(text));
  }

  static void Boolean(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    if (int64_t plain; ReadPlainDigits(ZeroEndedText(text), plain))
      return column.AppendBoolean(plain != 0);  // no word of ParseBoolean starts with a digit
    Full(reader, column, text);
  }
  static void BooleanText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<bool> yes = ParseBoolean(value)) return column.AppendBoolean(*yes);
    column.AppendUnreadable(value);
  }

  static void Whole(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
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
    if (text == nullptr) return column.AppendNull();
    if (double plain; ReadPlainDecimal(ZeroEndedText(text), plain))
      return column.AppendFloat(plain);
    Full(reader, column, text);
  }
  static void DecimalText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<double> number = ParseFloat(value)) return column.AppendFloat(*number);
    column.AppendUnreadable(value);
  }

  static void Date(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    TDateTime read;
    if (bool with_time; ReadPlainIsoStamp(text, read, with_time))
      return column.AppendDateTime(with_time ? WholeDays(read) : read);
    Full(reader, column, text);
  }
  static void DateText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<TDateTime> read = ReadDateTime(DateTimePattern::Date, value))
      return column.AppendDateTime(WholeDays(*read));
    column.AppendUnreadable(value);
  }

  // As Date without the cut to whole days, which costs a call.
  static void Timestamp(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    TDateTime read;
    if (bool with_time; ReadPlainIsoStamp(text, read, with_time))
      return column.AppendDateTime(read);
    Full(reader, column, text);
  }
  static void TimestampText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<TDateTime> read = ReadDateTime(DateTimePattern::Date, value))
      return column.AppendDateTime(*read);
    column.AppendUnreadable(value);
  }

  // "YYYY-MM-DD" alone holds no time: the full reader finds it unreadable.
  static void Time(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    TDateTime read;
    if (bool with_time; ReadPlainIsoStamp(text, read, with_time) && with_time)
      return column.AppendDateTime(TimeOfDay(read));
    Full(reader, column, text);
  }
  static void TimeText(const ValueReader&, ValueColumn& column, std::string_view value) {
    if (const std::optional<TDateTime> read = ReadDateTime(DateTimePattern::Time, value))
      return column.AppendDateTime(TimeOfDay(*read));
    column.AppendUnreadable(value);
  }

  // Cut to the field's size; most texts fit it and need no look at their
  // bytes.
  static void String(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    const std::string_view value = Counted(text);
    if (value.empty()) return column.AppendNull();
    const int64_t limit = reader.field_size_;
    if (limit > 0 && static_cast<uint64_t>(limit) >= value.size()) return column.AppendText(value);
    column.AppendText(value.substr(0, Utf8CutLength(value, limit)));
  }

  // Memos and values of no known kind, stored as they stand.
  static void Plain(const ValueReader&, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    const std::string_view value = Counted(text);
    if (value.empty()) return column.AppendNull();
    column.AppendText(value);
  }

  // Byte values: the text as it stands unless it holds something to decode,
  // which only the full reader looks for.
  static void Bytes(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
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
        return {Date, DateText};
      case ValueReading::Timestamp:
        return {Timestamp, TimestampText};
      case ValueReading::Time:
        return {Time, TimeText};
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

void ValueReader::AppendBinary(ValueColumn& column, std::string_view bytes) const {
  column.AppendText(bytes.substr(0, Utf8CutLength(bytes, field_size_)));
  column.MarkLastBinary();
}
