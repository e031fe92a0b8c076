/*
 * Linearises sRGB channels, weighs them into a luminance and compares luminances as ratios to
 * choose a legible colour.
 */
#include "grid/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const GridRgb& colour) {
  return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(const GridRgb& a, const GridRgb& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

GridRgb ReadableOn(const GridRgb& background, std::initializer_list<GridRgb> candidates,
                   double minimum) {
  const GridRgb* best = candidates.begin();
  for (const GridRgb& candidate : candidates) {
    if (ContrastRatio(candidate, background) >= minimum) return candidate;
    // Strictly greater, so on a tie the earlier candidate stays.
    if (ContrastRatio(candidate, background) > ContrastRatio(*best, background)) best = &candidate;
  }
  return *best;
}

GridRgb Midway(const GridRgb& a, const GridRgb& b) {
  return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
}
