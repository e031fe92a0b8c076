#include "toolkit/DBGridTheme.h"

#include <cmath>

namespace {

GridRgb Rgb(const GdkColor& c) {
  return {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0};
}

GdkColor Gdk(const GridRgb& c) {
  const auto channel = [](double v) { return static_cast<guint16>(std::lround(v * 65535.0)); };
  return {0, channel(c.r), channel(c.g), channel(c.b)};
}

bool Same(const GdkColor& a, const GdkColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The slots of the style that the marks take their colours from, in the
// order of GridMarkStyle::colours_.
struct MarkSlots {
  GdkColor text_normal, fg_normal, text_selected, fg_selected;
};

MarkSlots ReadableSlots(const GtkStyle* style, const GridPalette& palette) {
  // The focus frame is a mark on the selection: 3:1 is its due.
  const GridRgb focus =
      ReadableOn(palette.selection, {Rgb(style->fg[GTK_STATE_SELECTED]), palette.selection_text},
                 kMarkContrast);
  return {Gdk(palette.text), Gdk(palette.fixed_text), Gdk(palette.selection_text), Gdk(focus)};
}

}  // namespace

GridPalette GridPaletteOf(const GtkStyle* style, GridBackground background) {
  const auto& fg = style->fg;
  const auto& bg = style->bg;
  const auto& text = style->text;
  const auto& base = style->base;
  GridPalette p;
  p.background =
      Rgb(background == GridBackground::ButtonFace ? bg[GTK_STATE_NORMAL] : base[GTK_STATE_NORMAL]);
  p.cell = p.background;
  p.text =
      ReadableOn(p.cell, {Rgb(text[GTK_STATE_NORMAL]), Rgb(fg[GTK_STATE_NORMAL])}, kTextContrast);
  p.fixed = Rgb(bg[GTK_STATE_NORMAL]);
  p.fixed_text =
      ReadableOn(p.fixed, {Rgb(fg[GTK_STATE_NORMAL]), Rgb(text[GTK_STATE_NORMAL])}, kTextContrast);
  // The theme's shadow colour where it stands out from the titles, else a
  // line halfway to their text, else the text colour itself.
  p.fixed_line = ReadableOn(
      p.fixed, {Rgb(style->dark[GTK_STATE_NORMAL]), Midway(p.fixed_text, p.fixed), p.fixed_text},
      kMarkContrast);
  // Between data cells: halfway between the cells' text and their colour,
  // as GTK+ softens text edges; the text colour where that is too faint.
  p.line = ReadableOn(p.cell, {Midway(p.text, p.cell), p.text}, kMarkContrast);
  p.selection = Rgb(base[GTK_STATE_SELECTED]);
  p.selection_text = ReadableOn(p.selection,
                                {Rgb(text[GTK_STATE_SELECTED]), Rgb(fg[GTK_STATE_SELECTED]),
                                 Rgb(text[GTK_STATE_NORMAL]), Rgb(fg[GTK_STATE_NORMAL])},
                                kTextContrast);
  return p;
}

GtkStyle* GridMarkStyle::For(GtkStyle* style, const GridPalette& palette, GdkWindow* window) {
  const MarkSlots wanted = ReadableSlots(style, palette);
  const GdkColor colours[4] = {wanted.text_normal, wanted.fg_normal, wanted.text_selected,
                               wanted.fg_selected};
  bool kept = style == source_ && window == window_;
  for (int i = 0; kept && i < 4; ++i) kept = Same(colours[i], colours_[i]);
  if (kept) return copy_ != nullptr ? copy_ : style;

  Release();
  if (window == nullptr) return style;  // not realized: nothing to attach to
  source_ = GTK_STYLE(g_object_ref(style));
  window_ = window;
  for (int i = 0; i < 4; ++i) colours_[i] = colours[i];
  if (Same(wanted.text_normal, style->text[GTK_STATE_NORMAL]) &&
      Same(wanted.fg_normal, style->fg[GTK_STATE_NORMAL]) &&
      Same(wanted.text_selected, style->text[GTK_STATE_SELECTED]) &&
      Same(wanted.fg_selected, style->fg[GTK_STATE_SELECTED]))
    return style;
  GtkStyle* copy = gtk_style_copy(style);
  copy->text[GTK_STATE_NORMAL] = wanted.text_normal;
  copy->fg[GTK_STATE_NORMAL] = wanted.fg_normal;
  copy->text[GTK_STATE_SELECTED] = wanted.text_selected;
  copy->fg[GTK_STATE_SELECTED] = wanted.fg_selected;
  copy_ = gtk_style_attach(copy, window);  // takes over our reference
  return copy_;
}

void GridMarkStyle::Release() {
  if (copy_ != nullptr) {
    gtk_style_detach(copy_);
    g_object_unref(copy_);
    copy_ = nullptr;
  }
  if (source_ != nullptr) g_object_unref(source_);
  source_ = nullptr;
  window_ = nullptr;
}
