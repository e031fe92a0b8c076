#include "toolkit/DBGridPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <optional>
#include <string>

#include "grid/DrawableText.h"
#include "grid/TextPlacement.h"

namespace {

constexpr int kCheckSize = 13;

struct Rect {
  int64_t x, y, width, height;
  bool Meets(const GridPaintArea& a) const {
    return x < a.x + a.width && x + width > a.x && y < a.y + a.height && y + height > a.y;
  }
};

void SetColour(cairo_t* cr, const GridRgb& c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void Fill(cairo_t* cr, const Rect& r, const GridRgb& c) {
  SetColour(cr, c);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

// The line along a cell's right and bottom edges, inside the cell.
void Edges(cairo_t* cr, const Rect& r, const GridRgb& c) {
  SetColour(cr, c);
  cairo_rectangle(cr, r.x + r.width - 1, r.y, 1, r.height);
  cairo_rectangle(cr, r.x, r.y + r.height - 1, r.width, 1);
  cairo_fill(cr);
}

// Text clipped at the cell's edge, no ellipsis; text too wide for the cell
// starts at its left edge (TextPlacement.h). `visible_right` is where the
// painted area ends.
void Text(cairo_t* cr, PangoLayout* layout, const Rect& r, const std::string& text,
          TAlignment alignment, const GridRgb& colour, int64_t visible_right) {
  if (text.empty() || r.width <= 1 || r.height <= 1) return;
  // Characters past the cell's width in pixels cannot show; nor, for text
  // that starts at the left, those past the painted area.
  int64_t room = r.width;
  if (alignment == taLeftJustify) room = std::min(room, visible_right - r.x);
  if (room <= 0) return;
  const std::string drawable = DrawableText(text, static_cast<size_t>(room));
  pango_layout_set_text(layout, drawable.data(), static_cast<int>(drawable.size()));
  int text_width = 0, text_height = 0;
  pango_layout_get_pixel_size(layout, &text_width, &text_height);
  const int64_t inner = r.width - 1;
  const int64_t x = TextLeft(r.x, r.width, text_width, alignment);
  const int64_t y = r.y + (r.height - 1 - text_height) / 2;
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, inner, r.height - 1);
  cairo_clip(cr);
  SetColour(cr, colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

// The box keeps its own colours in the current cell too, so that ticked,
// cleared and greyed read the same on the selection colour.
void CheckBox(cairo_t* cr, const Rect& r, CheckState state, const GridPalette& p) {
  const int size = static_cast<int>(std::min<int64_t>(kCheckSize, r.height - 3));
  if (size < 5 || r.width <= 1) return;
  const double x = r.x + (r.width - 1 - size) / 2;
  const double y = r.y + (r.height - 1 - size) / 2;
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.width - 1, r.height - 1);
  cairo_clip(cr);
  Fill(cr, {static_cast<int64_t>(x), static_cast<int64_t>(y), size, size},
       state == CheckState::Greyed ? p.check_greyed : p.cell);
  SetColour(cr, p.check_frame);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, x + 0.5, y + 0.5, size - 1, size - 1);
  cairo_stroke(cr);
  if (state == CheckState::Ticked) {
    SetColour(cr, p.text);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x + size * 0.22, y + size * 0.5);
    cairo_line_to(cr, x + size * 0.42, y + size * 0.72);
    cairo_line_to(cr, x + size * 0.78, y + size * 0.28);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void Triangle(cairo_t* cr, const Rect& r) {
  const double cy = r.y + (r.height - 1) / 2.0;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, r.x + 3, cy - 4);
  cairo_line_to(cr, r.x + 8, cy);
  cairo_line_to(cr, r.x + 3, cy + 4);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void FocusFrame(cairo_t* cr, const Rect& r, const GridRgb& colour) {
  const double dash[] = {1.0, 1.0};
  cairo_save(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, 1);
  cairo_set_dash(cr, dash, 2, 0);
  cairo_rectangle(cr, r.x + 1.5, r.y + 1.5, r.width - 4, r.height - 4);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DataCell(cairo_t* cr, PangoLayout* layout, const GridController& grid, const GridPalette& p,
              const Rect& r, int row, int column, int64_t visible_right) {
  const bool current = grid.IsCurrentCell(row, column);
  const GridRgb& text_colour = current ? p.selection_text : p.text;
  Fill(cr, r, current ? p.selection : p.cell);
  Edges(cr, r, p.line);
  const CellContent content = grid.DataCell(row, column);
  if (content.kind == CellContent::Kind::Text)
    Text(cr, layout, r, content.text, content.alignment, text_colour, visible_right);
  else if (content.kind == CellContent::Kind::CheckBox)
    CheckBox(cr, r, content.check, p);
  if (current && grid.Focused() && !grid.EditorOpen()) FocusFrame(cr, r, p.selection_text);
}

}  // namespace

void PaintGrid(cairo_t* cr, PangoLayout* layout, const GridController& grid,
               const GridPalette& palette, const GridPaintArea& area) {
  const GridGeometry geometry = grid.Geometry();
  const GridMetrics& m = geometry.Metrics();
  Fill(cr, {area.x, area.y, area.width, area.height}, palette.background);

  const auto [first_column, last_column] = geometry.VisibleColumns();
  const int rows = grid.RowsShown();
  const int first_row = std::max(0, (area.y - m.title_height) / std::max(1, m.row_height));
  const int last_row =
      std::min(rows, (area.y + area.height - m.title_height) / std::max(1, m.row_height) + 1);
  const int64_t visible_right = area.x + area.width;

  // Data columns scroll sideways under the fixed indicator column.
  cairo_save(cr);
  cairo_rectangle(cr, m.indicator_width, 0, geometry.DataWidth(), geometry.Height());
  cairo_clip(cr);
  for (int c = first_column; c < last_column; ++c) {
    const int64_t x = geometry.ColumnX(c);
    const int width = geometry.ColumnWidth(c);
    const Rect title{x, 0, width, m.title_height};
    if (title.Meets(area)) {
      Fill(cr, title, palette.fixed);
      Edges(cr, title, palette.fixed_line);
      const CellContent content = grid.TitleCell(c);
      Text(cr, layout, title, content.text, content.alignment, palette.fixed_text, visible_right);
    }
    for (int row = first_row; row < last_row; ++row) {
      const Rect cell{x, geometry.RowTop(row), width, m.row_height};
      if (cell.Meets(area)) DataCell(cr, layout, grid, palette, cell, row, c, visible_right);
    }
  }
  // While a title is dragged: where its column will land, on the boundary.
  if (const std::optional<int64_t> marker = grid.DropMarkerX())
    Fill(cr, {*marker - 2, 0, 3, m.title_height}, palette.selection);
  cairo_restore(cr);

  const Rect corner{0, 0, m.indicator_width, m.title_height};
  if (corner.Meets(area)) {
    Fill(cr, corner, palette.fixed);
    Edges(cr, corner, palette.fixed_line);
  }
  for (int row = first_row; row < last_row; ++row) {
    const Rect cell{0, geometry.RowTop(row), m.indicator_width, m.row_height};
    if (!cell.Meets(area)) continue;
    Fill(cr, cell, palette.fixed);
    Edges(cr, cell, palette.fixed_line);
    if (grid.IndicatorMarked(row)) Triangle(cr, cell);
  }
}
