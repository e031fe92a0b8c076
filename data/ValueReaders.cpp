#include "data/ValueReaders.h"

#include <cstring>
#include <iterator>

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

// The common shapes are read straight from the zero-ended text; all else is
// counted first and read in full by AppendText.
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

  static void Whole(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    if (int64_t plain; ReadPlainDigits(ZeroEndedText(text), plain))
      return column.AppendInteger(plain);
    Full(reader, column, text);
  }

  static void Decimal(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    if (double plain; ReadPlainDecimal(ZeroEndedText(text), plain))
      return column.AppendFloat(plain);
    Full(reader, column, text);
  }

  static void Date(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    TDateTime read;
    if (bool with_time; ReadPlainIsoStamp(text, read, with_time))
      return column.AppendDateTime(with_time ? WholeDays(read) : read);
    Full(reader, column, text);
  }

  // As Date without the cut to whole days, which costs a call.
  static void Timestamp(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    TDateTime read;
    if (bool with_time; ReadPlainIsoStamp(text, read, with_time))
      return column.AppendDateTime(read);
    Full(reader, column, text);
  }

  // "YYYY-MM-DD" alone holds no time: the full reader finds it unreadable.
  static void Time(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    TDateTime read;
    if (bool with_time; ReadPlainIsoStamp(text, read, with_time) && with_time)
      return column.AppendDateTime(TimeOfDay(read));
    Full(reader, column, text);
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

  struct ReaderOf {
    ValueReading reading;
    CellReader read;
  };

  static CellReader For(ValueReading reading) {
    // One line per way of reading, in the order of ValueReading.
    static constexpr ReaderOf kReaders[] = {
        {ValueReading::Boolean, Boolean},     {ValueReading::WholeNumber, Whole},
        {ValueReading::Float, Decimal},       {ValueReading::Date, Date},
        {ValueReading::Timestamp, Timestamp}, {ValueReading::Time, Time},
        {ValueReading::String, String},       {ValueReading::Bytes, Bytes},
        {ValueReading::Plain, Plain},
    };
    static_assert(OneLinePerValue(kReaders, &ReaderOf::reading, ValueReading::Plain),
                  "kReaders has one line per way of reading, in its order");
    return LineOf(kReaders, reading, ValueReading::Plain).read;
  }
};

ValueReader::ValueReader(TZSQLType kind, int64_t field_size)
    : kind_(kind),
      reading_(FactsOf(kind).reading),
      field_size_(field_size),
      read_cell_(Cells::For(reading_)) {}

void ValueReader::AppendText(ValueColumn& column, std::string_view value) const {
  if (value.empty()) return column.AppendNull();
  switch (reading_) {
    case ValueReading::Boolean:
      if (const std::optional<bool> yes = ParseBoolean(value)) return column.AppendBoolean(*yes);
      return column.AppendUnreadable(value);
    case ValueReading::WholeNumber:
      if (const std::optional<int64_t> number = ParseWholeNumber(value))
        return column.AppendInteger(*number);
      return column.AppendUnreadable(value);
    case ValueReading::Float:
      if (const std::optional<double> number = ParseFloat(value))
        return column.AppendFloat(*number);
      return column.AppendUnreadable(value);
    case ValueReading::Date:
      if (const std::optional<TDateTime> read = ReadDateTime(kind_, value))
        return column.AppendDateTime(WholeDays(*read));
      return column.AppendUnreadable(value);
    case ValueReading::Timestamp:
      if (const std::optional<TDateTime> read = ReadDateTime(kind_, value))
        return column.AppendDateTime(*read);
      return column.AppendUnreadable(value);
    case ValueReading::Time:
      if (const std::optional<TDateTime> read = ReadDateTime(kind_, value))
        return column.AppendDateTime(TimeOfDay(*read));
      return column.AppendUnreadable(value);
    case ValueReading::String:
      return column.AppendText(value.substr(0, Utf8CutLength(value, field_size_)));
    case ValueReading::Bytes:
      if (!(value.size() >= 2 && value[0] == 'x' && value[1] == '\'') &&
          std::memchr(value.data(), '%', value.size()) == nullptr)
        return column.AppendText(value);  // nothing to decode
      DecodeBytes(value, scratch_);
      return column.AppendText(scratch_);
    case ValueReading::Plain:
      break;
  }
  column.AppendText(value);
}

void ValueReader::AppendBinary(ValueColumn& column, std::string_view bytes) const {
  column.AppendText(bytes.substr(0, Utf8CutLength(bytes, field_size_)));
  column.MarkLastBinary();
}
