// How far two colours stand apart for a reader: relative luminance and the
// contrast ratio of WCAG 2, and the choice of a readable colour among the
// theme's own.
#pragma once

#include <initializer_list>

struct GridRgb {
  double r = 0, g = 0, b = 0;  // 0 to 1, sRGB
};

// 0 for black to 1 for white.
double RelativeLuminance(const GridRgb& colour);
// From 1 (the same luminance) to 21 (black on white); symmetric.
double ContrastRatio(const GridRgb& a, const GridRgb& b);

// Text needs 4.5:1 against its background; marks and lines 3:1.
constexpr double kTextContrast = 4.5;
constexpr double kMarkContrast = 3.0;

// The first of `candidates` that reaches `minimum` against `background`, in
// the order given (the theme's own choice first); when none does, the one
// that stands out most. `candidates` is not empty.
GridRgb ReadableOn(const GridRgb& background, std::initializer_list<GridRgb> candidates,
                   double minimum);

// Halfway between two colours, as GTK+ mixes text and base for the edges of
// anti-aliased text.
GridRgb Midway(const GridRgb& a, const GridRgb& b);
