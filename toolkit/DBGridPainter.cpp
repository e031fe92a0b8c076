#include "toolkit/DBGridPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <optional>
#include <string>

#include "grid/DrawableText.h"
#include "grid/MarkSizes.h"
#include "grid/TextPlacement.h"

namespace {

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

// The part of `r` inside `limit` (the painted area, and for data cells the
// data columns), for the theme's painting functions, which clip to a
// rectangle of their own. False when nothing of it is left.
bool ClipTo(const Rect& r, const Rect& limit, GdkRectangle* clip) {
  const int64_t x0 = std::max(r.x, limit.x);
  const int64_t y0 = std::max(r.y, limit.y);
  const int64_t x1 = std::min(r.x + r.width, limit.x + limit.width);
  const int64_t y1 = std::min(r.y + r.height, limit.y + limit.height);
  if (x1 <= x0 || y1 <= y0) return false;
  *clip = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
           static_cast<int>(y1 - y0)};
  return true;
}

// What cairo drew so far reaches the drawable before the theme draws on it.
void HandOver(cairo_t* cr) {
  cairo_surface_flush(cairo_get_target(cr));
}

// Ticked, cleared and mixed (GTK+'s inconsistent state) as the theme draws
// a list's check boxes; in the current cell in its selected state, so that
// box and mark keep the colours the theme pairs with the selection.
void CheckBox(cairo_t* cr, const GridThemeTarget& theme, const Rect& r, const Rect& limit,
              CheckState state, bool current) {
  const int size = CheckBoxSide(static_cast<int>(r.height));
  GdkRectangle clip;
  if (size < 5 || r.width <= 1 || !ClipTo({r.x, r.y, r.width - 1, r.height - 1}, limit, &clip))
    return;
  const GtkShadowType shadow = state == CheckState::Ticked  ? GTK_SHADOW_IN
                               : state == CheckState::Mixed ? GTK_SHADOW_ETCHED_IN
                                                            : GTK_SHADOW_OUT;
  HandOver(cr);
  gtk_paint_check(theme.style, theme.drawable, current ? GTK_STATE_SELECTED : GTK_STATE_NORMAL,
                  shadow, &clip, theme.widget, "cellcheck",
                  static_cast<int>(r.x + (r.width - 1 - size) / 2),
                  static_cast<int>(r.y + (r.height - 1 - size) / 2), size, size);
}

// Pointing right, in the colour of the titles' text.
void Triangle(cairo_t* cr, const GridThemeTarget& theme, const Rect& r, const Rect& limit) {
  const MarkBox box = IndicatorMarkBox(static_cast<int>(r.height), static_cast<int>(r.width));
  GdkRectangle clip;
  if (box.width <= 0 || box.height <= 0 || !ClipTo(r, limit, &clip)) return;
  HandOver(cr);
  gtk_paint_arrow(theme.style, theme.drawable, GTK_STATE_NORMAL, GTK_SHADOW_NONE, &clip,
                  theme.widget, "arrow", GTK_ARROW_RIGHT, TRUE,
                  static_cast<int>(r.x + (r.width - 1 - box.width) / 2),
                  static_cast<int>(r.y + (r.height - 1 - box.height) / 2), box.width, box.height);
}

void FocusFrame(cairo_t* cr, const GridThemeTarget& theme, const Rect& r, const Rect& limit) {
  GdkRectangle clip;
  if (r.width < 4 || r.height < 4 || !ClipTo(r, limit, &clip)) return;
  HandOver(cr);
  gtk_paint_focus(theme.style, theme.drawable, GTK_STATE_SELECTED, &clip, theme.widget, "treeview",
                  static_cast<int>(r.x + 1), static_cast<int>(r.y + 1),
                  static_cast<int>(r.width - 3), static_cast<int>(r.height - 3));
}

void DataCell(cairo_t* cr, PangoLayout* layout, const GridController& grid, const GridPalette& p,
              const GridThemeTarget& theme, const Rect& r, const Rect& limit, int row, int column,
              int64_t visible_right) {
  const bool current = grid.IsCurrentCell(row, column);
  const GridRgb& text_colour = current ? p.selection_text : p.text;
  Fill(cr, r, current ? p.selection : p.cell);
  Edges(cr, r, p.line);
  const CellContent content = grid.DataCell(row, column);
  if (content.kind == CellContent::Kind::Text)
    Text(cr, layout, r, content.text, content.alignment, text_colour, visible_right);
  else if (content.kind == CellContent::Kind::CheckBox)
    CheckBox(cr, theme, r, limit, content.check, current);
  if (current && grid.Focused() && !grid.EditorOpen()) FocusFrame(cr, theme, r, limit);
}

}  // namespace

void PaintGrid(cairo_t* cr, PangoLayout* layout, const GridController& grid,
               const GridPalette& palette, const GridThemeTarget& theme,
               const GridPaintArea& area) {
  const GridGeometry geometry = grid.Geometry();
  const GridMetrics& m = geometry.Metrics();
  Fill(cr, {area.x, area.y, area.width, area.height}, palette.background);

  const auto [first_column, last_column] = geometry.VisibleColumns();
  const int rows = grid.RowsShown();
  const int first_row = std::max(0, (area.y - m.title_height) / std::max(1, m.row_height));
  const int last_row =
      std::min(rows, (area.y + area.height - m.title_height) / std::max(1, m.row_height) + 1);
  const int64_t visible_right = area.x + area.width;
  const Rect painted{area.x, area.y, area.width, area.height};
  // The painted part of the data columns, right of the indicator column.
  const int64_t data_left = std::max<int64_t>(area.x, m.indicator_width);
  const int64_t data_right =
      std::min<int64_t>(visible_right, m.indicator_width + geometry.DataWidth());
  const Rect data_limit{data_left, area.y, std::max<int64_t>(0, data_right - data_left),
                        area.height};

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
      if (cell.Meets(area))
        DataCell(cr, layout, grid, palette, theme, cell, data_limit, row, c, visible_right);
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
    if (grid.IndicatorMarked(row)) Triangle(cr, theme, cell, painted);
  }
}
