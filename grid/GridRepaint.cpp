#include "grid/GridRepaint.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Everything but the sideways offset, the first record shown and the
// current cell.
bool SameFrame(const GridPicture& a, const GridPicture& b) {
  return a.width == b.width && a.height == b.height &&
         a.metrics.indicator_width == b.metrics.indicator_width &&
         a.metrics.title_height == b.metrics.title_height &&
         a.metrics.row_height == b.metrics.row_height && a.showing == b.showing &&
         a.content == b.content && a.record_count == b.record_count && a.columns == b.columns &&
         a.drop_marker == b.drop_marker;
}

GridRect Intersection(const GridRect& a, const GridRect& b) {
  const int64_t x0 = std::max(a.x, b.x);
  const int64_t y0 = std::max(a.y, b.y);
  const int64_t x1 = std::min(a.x + a.width, b.x + b.width);
  const int64_t y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

class Planner {
 public:
  explicit Planner(const GridPicture& now) : now_(now) {}

  // Below the title row, the indicator column included.
  GridRect Rows() const {
    const int top = now_.metrics.title_height;
    return {0, top, now_.width, std::max(0, now_.height - top)};
  }
  // Right of the indicator column, the titles included.
  GridRect DataColumns() const {
    const int left = now_.metrics.indicator_width;
    return {left, 0, std::max(0, now_.width - left), now_.height};
  }

  void Add(const GridRect& area, GridRepaint& repaint) const {
    const GridRect inside = Intersection(area, {0, 0, now_.width, now_.height});
    if (inside.width > 0 && inside.height > 0) repaint.areas.push_back(inside);
  }

  GridRect RowBand(int64_t row) const {
    const int64_t h = now_.metrics.row_height;
    return {0, now_.metrics.title_height + row * h, now_.width, h};
  }
  void AddCell(int64_t row, int column, GridRepaint& repaint) const {
    if (row < 0 || column < 0 || column >= static_cast<int>(now_.columns.size())) return;
    int64_t x = now_.metrics.indicator_width - now_.h_offset;
    for (int c = 0; c < column; ++c) x += now_.columns[c].width;
    const GridRect band = RowBand(row);
    const GridRect cell{x, band.y, now_.columns[column].width, band.height};
    Add(Intersection(Intersection(cell, DataColumns()), Rows()), repaint);
  }
  void AddIndicator(int64_t row, GridRepaint& repaint) const {
    if (row < 0) return;
    const GridRect band = RowBand(row);
    Add(Intersection({0, band.y, now_.metrics.indicator_width, band.height}, Rows()), repaint);
  }

  // The pixels of `area` move by `distance` along one axis (dy when
  // `vertical`): those that land inside it go, what comes into view is
  // drawn. A move as large as the area draws it all.
  void Move(const GridRect& area, int64_t distance, bool vertical, GridRepaint& repaint) const {
    const int64_t extent = vertical ? area.height : area.width;
    const int64_t length = std::llabs(distance);
    if (length >= extent) {
      Add(area, repaint);
      return;
    }
    // Towards the start (distance < 0) the pixels past the first `length`
    // go and a strip at the end comes into view; towards the end, the
    // reverse.
    const int64_t first = vertical ? area.y : area.x;
    const int64_t source = distance < 0 ? first + length : first;
    const int64_t strip = distance < 0 ? first + extent - length : first;
    GridRect moved = area;
    GridRect uncovered = area;
    if (vertical) {
      moved.y = source;
      moved.height = extent - length;
      uncovered.y = strip;
      uncovered.height = length;
      repaint.dy = static_cast<int>(distance);
    } else {
      moved.x = source;
      moved.width = extent - length;
      uncovered.x = strip;
      uncovered.width = length;
      repaint.dx = static_cast<int>(distance);
    }
    repaint.moved = moved;
    Add(uncovered, repaint);
  }

 private:
  const GridPicture& now_;
};

}  // namespace

GridRepaint RepaintBetween(const GridPicture& shown, const GridPicture& now) {
  GridRepaint repaint;
  const int64_t rows_down = now.top - shown.top;
  const int64_t pixels_right = now.h_offset - shown.h_offset;
  if (!SameFrame(shown, now) || (rows_down != 0 && pixels_right != 0)) {
    repaint.whole = true;
    return repaint;
  }
  const Planner plan(now);
  if (rows_down != 0) plan.Move(plan.Rows(), -rows_down * now.metrics.row_height, true, repaint);
  if (pixels_right != 0) plan.Move(plan.DataColumns(), -pixels_right, false, repaint);

  // The current cell, where its row stands now that the rows moved.
  const int64_t old_row = shown.current_row - rows_down;
  const bool row_moved = old_row != now.current_row;
  if (row_moved || shown.current_column != now.current_column ||
      shown.focus_frame != now.focus_frame) {
    plan.AddCell(old_row, shown.current_column, repaint);
    plan.AddCell(now.current_row, now.current_column, repaint);
  }
  if (row_moved) {
    plan.AddIndicator(old_row, repaint);
    plan.AddIndicator(now.current_row, repaint);
  }
  return repaint;
}
