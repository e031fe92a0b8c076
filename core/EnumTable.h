// Tables that say what each value of an enumeration means: one line per
// value, in the enumeration's order, each line naming its own value, so
// that a line is found by its index and a table out of order fails to
// compile.
#pragma once

#include <cstddef>

// True when line i of `table` names the value i, for every value up to
// `last`.
template <typename Line, std::size_t N, typename Enum>
constexpr bool OneLinePerValue(const Line (&table)[N], Enum Line::*value, Enum last) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i].*value != static_cast<Enum>(i)) return false;
  return N == static_cast<std::size_t>(last) + 1;
}

// The line of `value`; the line of `fallback` for a value outside the table.
template <typename Line, std::size_t N, typename Enum>
constexpr const Line& LineOf(const Line (&table)[N], Enum value, Enum fallback) {
  const auto index = static_cast<std::size_t>(value);
  return index < N ? table[index] : table[static_cast<std::size_t>(fallback)];
}
