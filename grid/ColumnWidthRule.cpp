/*
 * Derives a column's pixel width from its field's display width and its title, measured when a
 * measurer is given and estimated otherwise.
 */
#include "grid/ColumnWidthRule.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int AverageCharWidth(const TextMeasurer* measurer) {
  return measurer != nullptr ? measurer->TextWidth("MX") / 2 : kUnmeasuredCharWidth;
}

int ColumnWidthFor(int display_width, std::string_view title, const TextMeasurer* measurer) {
  if (display_width == 0) return kDefaultColumnWidth;
  const int64_t c = AverageCharWidth(measurer);
  const int64_t t = static_cast<int64_t>(title.size());
  // Unmeasured, display width 10 and a 4-byte title give 8 * 10 = 80; 64-bit arithmetic leaves the
  // limiting to the clamp below.
  int64_t width = c * std::max<int64_t>(display_width, t);
  if (measurer != nullptr)
    width = std::max<int64_t>(width, int64_t{measurer->TextWidth(title)} + kTitlePadding);
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp<int64_t>(width, 0, kMax));
}
