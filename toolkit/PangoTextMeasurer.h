// Measures grid text with a widget's font through pango.
#pragma once

#include <pango/pango.h>

#include "grid/TextMeasurer.h"
#include "toolkit/GObjectPtr.h"

class PangoTextMeasurer : public TextMeasurer {
 public:
  PangoTextMeasurer() = default;

  // Takes a reference to `layout`, whose context and font decide the widths.
  void SetLayout(PangoLayout* layout);
  PangoLayout* Layout() const { return layout_.get(); }

  int TextWidth(std::string_view utf8) const override;
  // Height of one line of text in the layout's font.
  int LineHeight() const;

 private:
  GObjectPtr<PangoLayout> layout_;
};
