#include "data/ValueReaders.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/AsciiCase.h"
#include "core/Utf8.h"

// [SECTION] Numbers and booleans

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;  // no digit in any base used here
}

// The value of a decimal digit; above 9 for any other byte.
unsigned DecimalDigit(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// The two ways a text reaches the readers: counted, or as the engine hands
// a cell over, ending at its first zero byte with its length unknown. The
// per-cell reader reads the common shapes from the latter directly, which
// spares a pass over the text to count it; both read the same bytes alike.
class CountedText {
 public:
  explicit CountedText(std::string_view text) : text_(text) {}
  bool EndsAt(size_t i) const { return i == text_.size(); }
  // From the end on a zero byte, as for the zero-ended text: no reader takes
  // it for a digit, a sign or a point, so a loop over digits needs no second
  // check for the end.
  char operator[](size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

 private:
  std::string_view text_;
};

class ZeroEndedText {
 public:
  explicit ZeroEndedText(const char* text) : text_(text) {}
  bool EndsAt(size_t i) const { return text_[i] == '\0'; }
  char operator[](size_t i) const { return text_[i]; }

 private:
  const char* text_;
};

// Plain decimal digits are nearly every whole-number cell; 1 to 18 of them
// cannot overflow, so they need no checks. Any other text is left to the
// full reader (false).
template <typename Text>
bool ReadPlainDigits(Text text, int64_t& out) {
  uint64_t value = 0;  // wraps only past 19 digits, which are refused below
  size_t i = 0;
  for (unsigned digit; (digit = DecimalDigit(text[i])) <= 9; ++i) value = value * 10 + digit;
  if (i == 0 || i > 18 || !text.EndsAt(i)) return false;
  out = static_cast<int64_t>(value);
  return true;
}

}  // namespace

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  if (int64_t plain; ReadPlainDigits(CountedText(text), plain)) return plain;

  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < n && text[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < n && text[i] == '0' && text[i + 1] == 'x') {
    base = 16, i += 2;
  } else if (i < n && text[i] == '&') {
    base = 8, ++i;
  } else if (i < n && text[i] == '%') {
    base = 2, ++i;
  }
  if (i == n) return std::nullopt;  // no digit

  uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const unsigned digit = static_cast<unsigned>(DigitValue(text[i]));
    if (digit >= base) return std::nullopt;
    if (__builtin_mul_overflow(magnitude, base, &magnitude) ||
        __builtin_add_overflow(magnitude, digit, &magnitude))
      return std::nullopt;  // beyond 64 bits
  }
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (base == 10) {
    if (magnitude > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
  }
  // Negation and the signed view are taken modulo 2^64: "-9223372036854775808"
  // and "$FFFFFFFFFFFFFFFF" land where they belong.
  const uint64_t bits = negative ? 0 - magnitude : magnitude;
  return static_cast<int64_t>(bits);
}

int64_t ReadWholeNumber(std::string_view text) {
  return ParseWholeNumber(text).value_or(0);
}

bool ReadBoolean(std::string_view text) {
  if (text.size() <= 4) {
    char upper[4];
    for (size_t i = 0; i < text.size(); ++i) upper[i] = AsciiUpper(text[i]);
    const std::string_view word(upper, text.size());
    if (word == "Y" || word == "YES" || word == "T" || word == "TRUE") return true;
  }
  return ReadWholeNumber(text) != 0;
}

namespace {

// Every power of ten up to 1e22 is a double exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The engine's usual float text, "[-]digits[.digits]" with at most 15
// digits: they form an integer below 2^53 and the power of ten is exact, so
// one division rounds correctly and gives what from_chars gives. That holds
// only where the division is done in double itself: a wider intermediate
// (x87's 80 bits) is rounded twice and may miss by one unit, so there a
// fraction is left to the full reader. Any other shape is left to it too
// (false).
template <typename Text>
bool ReadPlainDecimal(Text text, double& out) {
  const bool negative = text[0] == '-';
  const size_t first = negative ? 1 : 0;
  size_t i = first;
  uint64_t mantissa = 0;  // wraps only past 19 digits, which are refused below
  unsigned digit;
  for (; (digit = DecimalDigit(text[i])) <= 9; ++i) mantissa = mantissa * 10 + digit;
  size_t digits = i - first;
  size_t fraction_digits = 0;
  if (text[i] == '.') {
    const size_t fraction = ++i;
    for (; (digit = DecimalDigit(text[i])) <= 9; ++i) mantissa = mantissa * 10 + digit;
    fraction_digits = i - fraction;
    digits += fraction_digits;
  }
  if (!text.EndsAt(i) || digits == 0 || digits > 15) return false;
  double value = static_cast<double>(static_cast<int64_t>(mantissa));  // below 2^53 here
#if FLT_EVAL_METHOD == 0
  if (fraction_digits > 0) value /= kExactPowersOfTen[fraction_digits];
#else
  if (fraction_digits > 0) return false;
#endif
  out = negative ? -value : value;
  return true;
}

}  // namespace

std::optional<double> ParseFloat(std::string_view text) {
  if (!text.empty() && text[0] == '$') text.remove_prefix(1);
  if (double plain; ReadPlainDecimal(CountedText(text), plain)) return plain;
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t start = i;  // from_chars takes a "-" itself but no "+"
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '+') ++start;
    ++i;
  }
  // A digit or "." must follow; this keeps "inf", "nan" and double signs out.
  if (i == text.size() || !(IsDigit(text[i]) || text[i] == '.')) return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] =
      std::from_chars(text.data() + start, end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

double ReadFloat(std::string_view text) {
  return ParseFloat(text).value_or(0.0);
}

// [SECTION] Dates and times

namespace {

// The 64-bit reading of at most four characters, which always fits an int.
int ReadSmallNumberSlow(std::string_view digits) {
  return static_cast<int>(ReadWholeNumber(digits));
}

// All digits is the common case and is read inline.
inline int ReadSmallNumber(std::string_view digits) {
  int value = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return ReadSmallNumberSlow(digits);
    value = value * 10 + (c - '0');
  }
  return value;
}

// "????-??-??*"
bool MatchesDatePattern(std::string_view text) {
  return text.size() >= 10 && text[4] == '-' && text[7] == '-';
}

// "*??:??:??*"
bool MatchesTimePattern(std::string_view text) {
  for (size_t i = 0; i + 8 <= text.size(); ++i)
    if (text[i + 2] == ':' && text[i + 5] == ':') return true;
  return false;
}

// A time joins a date the way the data-set model counts: added to a positive
// date, subtracted from a negative one. The sum is rounded to a double
// before any use: where intermediates are wider (x87), only a store does
// that, and every reading path must see the same stamp.
TDateTime JoinDateAndTime(TDateTime date, TDateTime time) {
#if FLT_EVAL_METHOD == 0
  return date < 0 ? date - time : date + time;
#else
  const volatile TDateTime joined = date < 0 ? date - time : date + time;
  return joined;
#endif
}

// The date of the ISO layout's fields: made when all three are non-zero and
// valid, 0 otherwise.
[[gnu::always_inline]] inline TDateTime IsoDate(int year, int month, int day) {
  TDateTime date = 0;
  if (year != 0 && month != 0 && day != 0) TryEncodeDate(year, month, day, date);
  return date;
}

// The ISO layout's time joined to its date; an invalid time adds nothing.
[[gnu::always_inline]] inline TDateTime WithIsoTime(TDateTime date, int hour, int minute,
                                                    int second, int msec) {
  TDateTime time;
  if (TryEncodeTime(hour, minute, second, msec, time)) return JoinDateAndTime(date, time);
  return date;
}

// Two decimal digits at `text`; false for anything else, and the second byte
// is not read when the first is the closing zero byte.
bool ReadTwoDigits(const char* text, int& value) {
  const unsigned high = DecimalDigit(text[0]);
  if (high > 9) return false;
  const unsigned low = DecimalDigit(text[1]);
  if (low > 9) return false;
  value = static_cast<int>(high * 10 + low);
  return true;
}

// The engine's usual stamps, "YYYY-MM-DD HH:MM:SS" (any byte in place of the
// blank) and "YYYY-MM-DD", read in one pass over the zero-ended text to
// exactly what ReadIsoDateTime gives. Any other text is left to the full
// reader (false). No byte past the zero is read: every check stops at the
// first byte that is not the one expected.
[[gnu::always_inline]] inline bool ReadPlainIsoStamp(const char* text, TDateTime& out) {
  int century, year, month, day;
  if (!(ReadTwoDigits(text, century) && ReadTwoDigits(text + 2, year) && text[4] == '-' &&
        ReadTwoDigits(text + 5, month) && text[7] == '-' && ReadTwoDigits(text + 8, day)))
    return false;
  const TDateTime date = IsoDate(century * 100 + year, month, day);
  if (text[10] == '\0') {
    out = date;
    return true;
  }
  int hour, minute, second;
  if (!(ReadTwoDigits(text + 11, hour) && text[13] == ':' && ReadTwoDigits(text + 14, minute) &&
        text[16] == ':' && ReadTwoDigits(text + 17, second) && text[19] == '\0'))
    return false;
  out = WithIsoTime(date, hour, minute, second, 0);
  return true;
}

}  // namespace

TDateTime ReadIsoDateTime(std::string_view text) {
  TDateTime date = 0;
  if (MatchesDatePattern(text)) {
    date = IsoDate(ReadSmallNumber(text.substr(0, 4)), ReadSmallNumber(text.substr(5, 2)),
                   ReadSmallNumber(text.substr(8, 2)));
    text.remove_prefix(std::min<size_t>(11, text.size()));
  }
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (text.size() >= 8) {
    hour = ReadSmallNumber(text.substr(0, 2));
    minute = ReadSmallNumber(text.substr(3, 2));
    second = ReadSmallNumber(text.substr(6, 2));
    if (text.size() > 8) {
      const size_t dot = text.find('.');
      if (dot != std::string_view::npos) {
        char padded[3] = {'0', '0', '0'};
        const std::string_view fraction = text.substr(dot + 1, 3);
        std::memcpy(padded, fraction.data(), fraction.size());
        msec = ReadSmallNumber(std::string_view(padded, 3));
      }
    }
  } else if (text.size() >= 5 && text[2] == ':') {
    // "HH:MM" without seconds would otherwise lose its time altogether.
    hour = ReadSmallNumber(text.substr(0, 2));
    minute = ReadSmallNumber(text.substr(3, 2));
  } else {
    return date;
  }
  return WithIsoTime(date, hour, minute, second, msec);
}

namespace {

// A cursor over the general date-time text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Between min and max decimal digits; false when fewer than min.
  bool Digits(size_t min, size_t max, int& value) {
    size_t count = 0;
    value = 0;
    while (count < max && IsDigit(Peek())) {
      value = value * 10 + (text_[pos_++] - '0');
      ++count;
    }
    return count >= min;
  }
  size_t pos() const { return pos_; }
  void set_pos(size_t pos) { pos_ = pos; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// On success the cursor stands behind the date; otherwise it has not moved.
bool ScanDate(Scanner& in, TDateTime& date) {
  const size_t start = in.pos();
  int year, month, day;
  bool shaped = false;
  // YYYY-M-D or YYYY/M/D
  if (in.Digits(4, 4, year) && (in.Peek() == '-' || in.Peek() == '/')) {
    const char separator = in.Peek();
    in.Take(separator);
    shaped = in.Digits(1, 2, month) && in.Take(separator) && in.Digits(1, 2, day);
  } else {
    in.set_pos(start);
    // D.M.YYYY
    shaped = in.Digits(1, 2, day) && in.Take('.') && in.Digits(1, 2, month) && in.Take('.') &&
             in.Digits(4, 4, year);
  }
  if (shaped && TryEncodeDate(year, month, day, date)) return true;
  in.set_pos(start);
  return false;
}

bool ScanTime(Scanner& in, TDateTime& time) {
  int hour, minute, second = 0, msec = 0;
  if (!in.Digits(1, 2, hour) || !in.Take(':') || !in.Digits(2, 2, minute)) return false;
  if (in.Take(':')) {
    if (!in.Digits(2, 2, second)) return false;
    if (in.Take('.')) {
      int digit;
      if (!in.Digits(1, 1, digit)) return false;
      msec = digit * 100;
      if (in.Digits(1, 1, digit)) {
        msec += digit * 10;
        if (in.Digits(1, 1, digit)) msec += digit;
      }
      while (IsDigit(in.Peek())) in.Take(in.Peek());  // finer digits do not count
    }
  }
  return TryEncodeTime(hour, minute, second, msec, time);
}

}  // namespace

std::optional<TDateTime> ParseGeneralDateTime(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);

  Scanner in(text);
  TDateTime date = 0, time = 0;
  if (ScanDate(in, date)) {
    if (in.AtEnd()) return date;
    if (!in.Take('T')) {
      if (!IsBlank(in.Peek())) return std::nullopt;
      while (IsBlank(in.Peek())) in.Take(in.Peek());
    }
    if (!ScanTime(in, time) || !in.AtEnd()) return std::nullopt;
    return JoinDateAndTime(date, time);
  }
  if (ScanTime(in, time) && in.AtEnd()) return time;
  return std::nullopt;
}

TDateTime ReadDateTime(TZSQLType kind, std::string_view text) {
  const bool iso = kind == stTime ? MatchesTimePattern(text) : MatchesDatePattern(text);
  if (iso) return ReadIsoDateTime(text);
  return ParseGeneralDateTime(text).value_or(0.0);
}

TDateTime WholeDays(TDateTime value) {
  return std::trunc(value);
}
TDateTime TimeOfDay(TDateTime value) {
  return std::fabs(value - std::trunc(value));
}

// [SECTION] Bytes and text

void DecodeBytes(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() >= 2 && text[0] == 'x' && text[1] == '\'') {
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
      const int high = DigitValue(text[i]);
      const int low = DigitValue(text[i + 1]);
      if (high > 15 || low > 15) break;  // the closing "'" or a stray character
      out.push_back(static_cast<char>(high * 16 + low));
    }
    return;
  }
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      ++i;
      out.push_back(text[i] == '0' ? '\0' : text[i]);
    } else {
      out.push_back(text[i]);
    }
  }
}

// [SECTION] The per-cell reader

namespace {

std::string_view Counted(const char* text) {
  return {text, std::strlen(text)};
}

}  // namespace

inline void ValueReader::AppendDate(ValueColumn& column, TDateTime read) const {
  if (reading_ == ValueReading::Date) read = WholeDays(read);
  if (read == 0) return column.AppendNull();
  column.AppendDateTime(read);
}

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
      return column.AppendBoolean(plain != 0);  // no word of ReadBoolean starts with a digit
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
    if (TDateTime read; ReadPlainIsoStamp(text, read)) return reader.AppendDate(column, read);
    Full(reader, column, text);
  }

  // As Date without the cut to whole days, which costs a call.
  static void Timestamp(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    if (TDateTime read; ReadPlainIsoStamp(text, read)) {
      if (read == 0) return column.AppendNull();
      return column.AppendDateTime(read);
    }
    Full(reader, column, text);
  }

  static void Time(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    // The general reader that a time column takes for "YYYY-MM-DD" gives the
    // same date, or 0; either has no time of day.
    if (TDateTime read; ReadPlainIsoStamp(text, read))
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

  static void Other(const ValueReader& reader, ValueColumn& column, const char* text) {
    if (text == nullptr) return column.AppendNull();
    Full(reader, column, text);
  }

  static CellReader For(ValueReading reading) {
    // By ValueReading, in its order.
    static constexpr CellReader kReaders[] = {Boolean, Whole,  Decimal, Date, Timestamp,
                                              Time,    String, Other,   Plain};
    static_assert(std::size(kReaders) == static_cast<size_t>(ValueReading::Plain) + 1);
    return kReaders[static_cast<size_t>(reading)];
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
      return column.AppendBoolean(ReadBoolean(value));
    case ValueReading::WholeNumber:
      if (const std::optional<int64_t> number = ParseWholeNumber(value))
        return column.AppendInteger(*number);
      return column.AppendUnreadable(value);
    case ValueReading::Float:
      if (const std::optional<double> number = ParseFloat(value))
        return column.AppendFloat(*number);
      return column.AppendUnreadable(value);
    case ValueReading::Date:
    case ValueReading::Timestamp:
      return AppendDate(column, ReadDateTime(kind_, value));
    case ValueReading::Time:
      return column.AppendDateTime(TimeOfDay(ReadDateTime(stTime, value)));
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
