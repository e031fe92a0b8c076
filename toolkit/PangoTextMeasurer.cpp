#include "toolkit/PangoTextMeasurer.h"

#include <string>

#include "grid/DrawableText.h"

PangoTextMeasurer::~PangoTextMeasurer() {
  if (layout_ != nullptr) g_object_unref(layout_);
}

void PangoTextMeasurer::SetLayout(PangoLayout* layout) {
  if (layout != nullptr) g_object_ref(layout);
  if (layout_ != nullptr) g_object_unref(layout_);
  layout_ = layout;
  if (layout_ != nullptr) pango_layout_set_single_paragraph_mode(layout_, TRUE);
}

int PangoTextMeasurer::TextWidth(std::string_view utf8) const {
  if (layout_ == nullptr) return 0;
  const std::string text = DrawableText(utf8, utf8.size());
  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  int width = 0;
  pango_layout_get_pixel_size(layout_, &width, nullptr);
  return width;
}

int PangoTextMeasurer::LineHeight() const {
  if (layout_ == nullptr) return 0;
  pango_layout_set_text(layout_, "Xy", -1);
  int height = 0;
  pango_layout_get_pixel_size(layout_, nullptr, &height);
  return height;
}
