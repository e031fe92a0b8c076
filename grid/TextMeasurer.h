// Measures text in the grid's font. The widget backs it with its own font;
// tests use fixed metrics. Widths are in pixels.
#pragma once

#include <string_view>

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual int TextWidth(std::string_view utf8) const = 0;
};
