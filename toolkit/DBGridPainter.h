// Draws a grid's visible cells with cairo and pango: only the cells that
// meet the area being painted, so the cost does not depend on the number of
// records.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include "grid/GridController.h"

struct GridRgb {
  double r = 0, g = 0, b = 0;
};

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
  GridRgb check_frame;
  GridRgb check_greyed;
};

struct GridPaintArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// `layout` carries the grid's font; its text is replaced while painting.
void PaintGrid(cairo_t* cr, PangoLayout* layout, const GridController& grid,
               const GridPalette& palette, const GridPaintArea& area);
