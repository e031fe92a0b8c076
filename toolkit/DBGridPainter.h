// Draws a grid's visible cells with cairo and pango: only the cells that
// meet the area being painted, so the cost does not depend on the number of
// records. The marks (check boxes, the current-record triangle, the focus
// frame) are drawn by the theme's own painting functions.
#pragma once

#include <cairo.h>
#include <gtk/gtk.h>
#include <pango/pango.h>

#include "grid/ColourContrast.h"
#include "grid/GridController.h"

struct GridPalette {
  GridRgb background;  // the grid's Color, behind and below the cells
  GridRgb cell;        // data cells
  GridRgb text;
  GridRgb fixed;  // title row and indicator column (FixedColor)
  GridRgb fixed_text;
  GridRgb fixed_line;
  GridRgb line;       // lines between data cells
  GridRgb selection;  // the current cell
  GridRgb selection_text;
};

// Where the theme paints: `style` is attached to the drawable's window and
// carries the palette's text colours (normal: cells and marks, fixed: titles
// and the triangle, selected: the current cell's marks and focus frame).
struct GridThemeTarget {
  GtkStyle* style = nullptr;
  GtkWidget* widget = nullptr;
  GdkDrawable* drawable = nullptr;
};

struct GridPaintArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// `layout` carries the grid's font; its text is replaced while painting.
void PaintGrid(cairo_t* cr, PangoLayout* layout, const GridController& grid,
               const GridPalette& palette, const GridThemeTarget& theme, const GridPaintArea& area);
