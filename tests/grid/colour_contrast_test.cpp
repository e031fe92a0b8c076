// Contrast as WCAG 2 reckons it, and the choice of a readable colour among
// the theme's: the theme's own first, another of its colours only where the
// first falls short.
#include "grid/ColourContrast.h"

#include <gtest/gtest.h>

namespace {

const GridRgb kBlack{0, 0, 0};
const GridRgb kWhite{1, 1, 1};
const GridRgb kYellow{1, 1, 0};
GridRgb Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

TEST(ColourContrastTest, RatiosOfKnownPairs) {
  const struct {
    GridRgb a, b;
    double ratio;
  } cases[] = {
      {kBlack, kWhite, 21.0},
      {kWhite, kBlack, 21.0},                // either way round
      {kWhite, kWhite, 1.0},                 //
      {Hex(0x777777), kWhite, 4.48},         // just short of text contrast
      {Hex(0xBFBFBF), kWhite, 1.84},         // silver lines on white
      {Hex(0xDCDAD5), kWhite, 1.40},         // a faint fill on white
      {Hex(0x2B2B2B), Hex(0x1E1E1E), 1.18},  // dark greys
      {kWhite, kYellow, 1.07},               // white text on yellow
  };
  for (const auto& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
  EXPECT_NEAR(RelativeLuminance(Hex(0x808080)), 0.2159, 0.0005);
}

TEST(ColourContrastTest, ReadableKeepsTheFirstThatPassesElseTheStrongest) {
  // The theme's own colour passes: kept, even where a later one is stronger.
  const GridRgb grey = Hex(0x595959);
  EXPECT_EQ(ReadableOn(kWhite, {grey, kBlack}, kTextContrast).r, grey.r);
  // White on yellow fails; the next of the theme's colours is taken.
  const GridRgb chosen = ReadableOn(kYellow, {kWhite, kBlack, kWhite}, kTextContrast);
  EXPECT_EQ(chosen.r, 0.0);
  // None passes: the one that stands out most.
  const GridRgb best =
      ReadableOn(Hex(0x808080), {Hex(0x909090), Hex(0x202020), Hex(0xA0A0A0)}, kTextContrast);
  EXPECT_NEAR(best.r, 0x20 / 255.0, 1e-9);
}

TEST(ColourContrastTest, MidwayBetweenTextAndBackgroundStandsOutAsALine) {
  const GridRgb line = Midway(kBlack, kWhite);
  EXPECT_DOUBLE_EQ(line.g, 0.5);
  EXPECT_GE(ContrastRatio(line, kWhite), kMarkContrast);
  EXPECT_GE(ContrastRatio(line, kBlack), kMarkContrast);
  // On a grey that is too close to the text, the midway line falls short.
  EXPECT_LT(ContrastRatio(Midway(kWhite, Hex(0x7F7F7F)), Hex(0x7F7F7F)), kMarkContrast);
}

}  // namespace
