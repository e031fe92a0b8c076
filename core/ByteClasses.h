// What a byte is to the program's readers of text, in one table, so that
// "blank" means the same wherever it is read. Two kinds of blank are in use,
// and each reader names the one it takes:
//  - a space or a tab (IsSpaceOrTab): what may stand before a number in a
//    cell, in a declared size or in a line of /proc/meminfo;
//  - every byte with a code up to 32, the space and the control characters
//    below it (IsBlankOrControl): what is trimmed from the engine's message,
//    what makes a column's default count as none, a blank between tokens of
//    a statement.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum ByteClass : std::uint8_t {
  kSpaceOrTab = 1 << 0,
  kBlankOrControl = 1 << 1,
};

inline constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c <= 32; ++c) table[c] |= kBlankOrControl;
  table[' '] |= kSpaceOrTab;
  table['\t'] |= kSpaceOrTab;
  return table;
}();

constexpr bool HasByteClass(char c, ByteClass byte_class) {
  return (kByteClasses[static_cast<unsigned char>(c)] & byte_class) != 0;
}

constexpr bool IsSpaceOrTab(char c) {
  return HasByteClass(c, kSpaceOrTab);
}

constexpr bool IsBlankOrControl(char c) {
  return HasByteClass(c, kBlankOrControl);
}

// `text` without the bytes of codes up to 32 at either end.
constexpr std::string_view TrimBlankOrControl(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}
