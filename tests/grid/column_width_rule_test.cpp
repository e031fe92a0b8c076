/*
 * Runs ColumnWidthFor over a table of display widths, titles and font metrics, each row with its
 * exact pixel result. Every row gets its own FixedMeasurer, so no state carries from one case to
 * the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "grid/ColumnWidthRule.h"
#include "tests/grid/fixed_measurer.h"

namespace {

struct WidthCase {
  const char* what;
  int display_width;
  std::string title;
  int byte_width;  // 0: no drawing surface
  int mx_width;
  int expected;
};

TEST(ColumnWidthRule, WidthsByTheRule) {
  // For a display width above 0 the result is the larger of c * max(display width, title bytes)
  // and, with a surface, title width + 6: "abc" gives 8 * 3 = 24, so 42 wins.
  const WidthCase cases[] = {
      {"display width 0 is 64 whatever the title", 0, "a_very_long_column_title", 7, 20, 64},
      {"display width 0 without surface", 0, "x", 0, 0, 64},
      {"c times display width (c = MX/2)", 10, "id", 7, 20, 100},
      {"odd MX width rounds c down", 10, "id", 7, 21, 100},
      {"title longer than display width counts its bytes", 2, "quantity", 1, 20, 80},
      {"title bytes, not characters: \"Größe\" is 7 bytes", 1, "Größe", 1, 20, 70},
      {"title width + 6 wins when larger", 1, "abc", 12, 16, 3 * 12 + 6},
      {"title width + 6 does not win when smaller", 5, "abc", 7, 20, 50},
      {"no surface: c is 8", 5, "id", 0, 0, 40},
      {"no surface: text without declared size", 255, "name", 0, 0, 2040},
      {"no surface: long title, no title padding step", 2, "quantity", 0, 0, 64},
      {"huge display width saturates", INT_MAX, "id", 7, 20, INT_MAX},
  };
  for (const WidthCase& c : cases) {
    FixedMeasurer measurer(c.byte_width, c.mx_width);
    const TextMeasurer* m = c.byte_width == 0 ? nullptr : &measurer;
    EXPECT_EQ(ColumnWidthFor(c.display_width, c.title, m), c.expected) << c.what;
  }
}

}  // namespace
