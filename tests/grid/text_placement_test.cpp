// Where a cell's text starts: by its alignment while it fits, from the left
// edge once it does not.
#include <gtest/gtest.h>

#include "grid/TextPlacement.h"

namespace {

TEST(TextPlacement, AlignedWhileItFitsFromTheLeftOnceItDoesNot) {
  // A cell at x 100, 81 pixels wide: 80 inside its line, 76 for text.
  const struct {
    const char* what;
    int64_t text_width;
    TAlignment alignment;
    bool fits;
    int64_t left;
  } cases[] = {
      // Too wide: every alignment starts at the left edge.
      {"number one pixel too wide", 77, taRightJustify, false, 102},
      {"number far too wide", 400, taRightJustify, false, 102},
      {"centred text too wide", 77, taCenter, false, 102},
      {"text too wide", 77, taLeftJustify, false, 102},
      // Fits: the alignment holds.
      {"number exactly as wide as the room", 76, taRightJustify, true, 102},
      {"short number", 16, taRightJustify, true, 100 + 80 - 2 - 16},
      {"centred", 20, taCenter, true, 100 + 30},
      {"text", 16, taLeftJustify, true, 102},
      {"empty number", 0, taRightJustify, true, 178},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextFits(c.text_width, 81), c.fits) << c.what;
    EXPECT_EQ(TextLeft(100, 81, c.text_width, c.alignment), c.left) << c.what;
  }
}

TEST(TextPlacement, CellsTooNarrowForAnyText) {
  // Even an empty text needs the padding; a cell of 1 pixel is all line.
  EXPECT_TRUE(TextFits(0, 5));
  EXPECT_FALSE(TextFits(1, 5));
  EXPECT_FALSE(TextFits(0, 4));
  EXPECT_EQ(TextLeft(0, 1, 3, taRightJustify), kCellTextPadding);
}

}  // namespace
