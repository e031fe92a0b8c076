/*
 * Sets text on the shared layout and reads back its pixel size, so each measurement replaces the
 * text the layout held before.
 */
#include "toolkit/PangoTextMeasurer.h"

#include <string>

#include "grid/DrawableText.h"

void PangoTextMeasurer::SetLayout(PangoLayout* layout) {
  layout_ = TakeReference(layout);
  // Line breaks in the text then start no new paragraph, which would add to the height.
  if (layout_ != nullptr) pango_layout_set_single_paragraph_mode(layout_.get(), TRUE);
}

int PangoTextMeasurer::TextWidth(std::string_view utf8) const {
  if (layout_ == nullptr) return 0;
  const std::string text = DrawableText(utf8, utf8.size());
  pango_layout_set_text(layout_.get(), text.data(), static_cast<int>(text.size()));
  int width = 0;
  pango_layout_get_pixel_size(layout_.get(), &width, nullptr);
  return width;
}

int PangoTextMeasurer::LineHeight() const {
  if (layout_ == nullptr) return 0;
  // -1 tells pango that the string is zero-terminated.
  pango_layout_set_text(layout_.get(), "Xy", -1);
  int height = 0;
  pango_layout_get_pixel_size(layout_.get(), nullptr, &height);
  return height;
}
