// The width a column bound to a field gets when its data set opens.
#pragma once

#include <string_view>

#include "grid/TextMeasurer.h"

constexpr int kDefaultColumnWidth = 64;
// Character width used when there is no surface to measure on.
constexpr int kUnmeasuredCharWidth = 8;
// Room around a title's text.
constexpr int kTitlePadding = 6;

// The width of an average character: half the width of "MX", or
// kUnmeasuredCharWidth when `measurer` is null.
int AverageCharWidth(const TextMeasurer* measurer);

// display_width 0 gives kDefaultColumnWidth. Otherwise, with c half the
// width of "MX" (kUnmeasuredCharWidth when `measurer` is null) and t the
// title's length in UTF-8 bytes, c * max(display_width, t), but never less
// than the title's measured width plus kTitlePadding (not measurable without
// a measurer). The result saturates instead of overflowing.
int ColumnWidthFor(int display_width, std::string_view title, const TextMeasurer* measurer);
