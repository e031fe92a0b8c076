/*
 * Keeps one rule for equal names, by way of the ASCII comparison.
 */
#include "formstream/Names.h"

#include "core/AsciiCase.h"

bool SameName(std::string_view a, std::string_view b) {
  return SameTextAscii(a, b);
}
