// What the per-cell reader must store for a cell's text, worked out with the
// readers of counted text the way the per-cell reader applies them; for
// the tests and the values fuzzer, which hold the per-cell reader's short
// ways for common text against it. Values are compared as 64-bit patterns
// (a float's bits, so -0.0 is not 0.0), the text kept for a value that
// could not be read as that text; nullopt is a null.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "data/ValueReaders.h"
#include "dataset/ValueColumn.h"

// True for the kinds whose cells the per-cell reader may read without
// counting them first.
inline bool HasShortReading(TZSQLType kind) {
  switch (kind) {
    case stBoolean:
    case stByte:
    case stShort:
    case stInteger:
    case stLong:
    case stDouble:
    case stBigDecimal:
    case stDate:
    case stTime:
    case stTimestamp:
      return true;
    default:
      return false;
  }
}

using CellReading = std::optional<std::variant<uint64_t, std::string>>;

// `text` ends where the cell's text ends (at its first zero byte); `kind`
// is one that HasShortReading.
inline CellReading CountedReading(TZSQLType kind, std::string_view text) {
  if (text.empty()) return std::nullopt;
  switch (kind) {
    case stBoolean:
      if (const std::optional<bool> yes = ParseBoolean(text)) return uint64_t{*yes ? 1u : 0u};
      return std::string(text);
    case stDouble:
    case stBigDecimal:
      if (const std::optional<double> number = ParseFloat(text))
        return std::bit_cast<uint64_t>(*number);
      return std::string(text);
    case stDate:
    case stTimestamp:
    case stTime: {
      const std::optional<TDateTime> read =
          ReadDateTime(kind == stTime ? DateTimePattern::Time : DateTimePattern::Date, text);
      if (!read) return std::string(text);
      if (kind == stDate) return std::bit_cast<uint64_t>(WholeDays(*read));
      if (kind == stTime) return std::bit_cast<uint64_t>(TimeOfDay(*read));
      return std::bit_cast<uint64_t>(*read);
    }
    default:  // the whole numbers
      if (const std::optional<int64_t> number = ParseWholeNumber(text))
        return static_cast<uint64_t>(*number);
      return std::string(text);
  }
}

// The value stored in `row` of a column of `kind`, in the same terms.
inline CellReading StoredReading(TZSQLType kind, const ValueColumn& column, size_t row) {
  if (column.IsNull(row)) return std::nullopt;
  if (const std::optional<std::string_view> kept = column.UnreadableAt(row))
    return std::string(*kept);
  switch (kind) {
    case stBoolean:
      return uint64_t{column.BooleanAt(row) ? 1u : 0u};
    case stDouble:
    case stBigDecimal:
      return std::bit_cast<uint64_t>(column.FloatAt(row));
    case stDate:
    case stTime:
    case stTimestamp:
      return std::bit_cast<uint64_t>(column.DateTimeAt(row));
    default:
      return static_cast<uint64_t>(column.IntegerAt(row));
  }
}

// `text` and a closing zero byte in a buffer of exactly that size, as the
// engine hands a cell over: a read past the zero leaves the allocation,
// where the address sanitizer sees it (a std::string's own short buffer
// would hide it).
inline std::unique_ptr<char[]> EngineText(std::string_view text) {
  auto copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}
