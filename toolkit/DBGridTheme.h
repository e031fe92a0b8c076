// The grid's colours and mark style from the theme. The theme's own colours
// are kept wherever they read well enough; where a text colour falls short
// against its background, another of the theme's text colours takes its
// place, never a fixed one.
#pragma once

#include <gtk/gtk.h>

#include "toolkit/DBGridPainter.h"

// The theme's colour the cells are painted on.
enum class GridBackground {
  Entry,       // its text-entry background (clWindow, clDefault)
  ButtonFace,  // its button colour (clBtnFace)
};

GridPalette GridPaletteOf(const GtkStyle* style, GridBackground background);

// The style the theme paints the grid's marks with: the widget's own while
// its text colours are the palette's, otherwise a copy carrying them. Kept
// until the widget's style or the palette changes.
class GridMarkStyle {
 public:
  GridMarkStyle() = default;
  GridMarkStyle(const GridMarkStyle&) = delete;
  GridMarkStyle& operator=(const GridMarkStyle&) = delete;
  ~GridMarkStyle() { Release(); }

  // Attached to `window`; valid until the next call.
  GtkStyle* For(GtkStyle* style, const GridPalette& palette, GdkWindow* window);

 private:
  void Release();

  GtkStyle* source_ = nullptr;  // referenced, so that its address stays its own
  GtkStyle* copy_ = nullptr;    // attached; null while the source serves
  GdkWindow* window_ = nullptr;
  GdkColor colours_[4] = {};
};
