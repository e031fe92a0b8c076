// Text measuring with fixed metrics, so widths in tests are exact: every
// byte of a text is `byte_width` pixels wide, except "MX", which measures
// `mx_width`.
#pragma once

#include <string_view>

#include "grid/TextMeasurer.h"

class FixedMeasurer : public TextMeasurer {
 public:
  FixedMeasurer(int byte_width, int mx_width) : byte_width_(byte_width), mx_width_(mx_width) {}
  int TextWidth(std::string_view utf8) const override {
    if (utf8 == "MX") return mx_width_;
    return static_cast<int>(utf8.size()) * byte_width_;
  }

 private:
  int byte_width_;
  int mx_width_;
};
