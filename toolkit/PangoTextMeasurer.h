// Measures grid text with a widget's font through pango.
#pragma once

#include <pango/pango.h>

#include "grid/TextMeasurer.h"

class PangoTextMeasurer : public TextMeasurer {
 public:
  PangoTextMeasurer() = default;
  ~PangoTextMeasurer() override;
  PangoTextMeasurer(const PangoTextMeasurer&) = delete;
  PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

  // Takes a reference to `layout`, whose context and font decide the widths.
  void SetLayout(PangoLayout* layout);
  PangoLayout* Layout() const { return layout_; }

  int TextWidth(std::string_view utf8) const override;
  // Height of one line of text in the layout's font.
  int LineHeight() const;

 private:
  PangoLayout* layout_ = nullptr;
};
