/*
 * Turns sizes, column widths and scroll offsets into places on the grid, and points back into
 * rows, columns and borders. The two free functions find the smallest scroll that brings a column
 * or record into view. The class works on the values it was given and changes no state; without
 * columns it answers for one column of default width.
 */
#include "grid/GridGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "grid/ColumnWidthRule.h"

int64_t OffsetRevealing(int64_t left, int64_t right, int64_t offset, int64_t room,
                        ColumnReveal reveal) {
  const bool some_shows = right > offset && left < offset + room;
  if (reveal == ColumnReveal::AnyPart && some_shows) return offset;
  // A column too wide for the room shows its start. With room 300 and offset 0, a column from 280
  // to 360 gives offset 60 below.
  if (right - left >= room || left < offset) return left;
  if (right > offset + room) return right - room;
  return offset;
}

int64_t TopRevealing(int64_t record, int64_t top, int64_t rows, int64_t count) {
  if (record < top)
    top = record;
  else if (record >= top + rows)
    top = record - rows + 1;
  // With 10 rows and top 0, record 12 gives top 3. The clamp avoids blank rows below the last
  // record where enough records exist.
  return std::clamp<int64_t>(top, 0, std::max<int64_t>(0, count - rows));
}

GridGeometry::GridGeometry(const GridMetrics& metrics, int width, int height,
                           const GridColumns& columns, int64_t h_offset)
    : metrics_(metrics),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_(columns),
      h_offset_(h_offset) {}

int GridGeometry::VisibleRows() const {
  const int room = height_ - metrics_.title_height;
  return std::max(1, room / std::max(1, metrics_.row_height));
}

int GridGeometry::PartialRows() const {
  const int room = height_ - metrics_.title_height;
  const int h = std::max(1, metrics_.row_height);
  // Rounds up: room 105 and row height 20 give 6 rows, where VisibleRows gives 5.
  return std::max(1, (room + h - 1) / h);
}

int GridGeometry::RecordRowTop(int64_t record, int64_t top) const {
  // Record distances stay far below 2^63 / row height: they are counts of
  // records held in memory.
  const int64_t y = metrics_.title_height + (record - top) * int64_t{metrics_.row_height};
  // Half the int range leaves callers headroom to add to the result without overflow.
  return static_cast<int>(std::clamp<int64_t>(y, std::numeric_limits<int>::min() / 2,
                                              std::numeric_limits<int>::max() / 2));
}

int GridGeometry::ColumnCount() const {
  return columns_.Empty() ? 1 : columns_.Count();
}

int GridGeometry::ColumnWidth(int column) const {
  return columns_.Empty() ? kDefaultColumnWidth : columns_.At(column).width;
}

int64_t GridGeometry::TotalColumnWidth() const {
  return columns_.Empty() ? kDefaultColumnWidth : columns_.TotalWidth();
}

int64_t GridGeometry::ColumnX(int column) const {
  const int64_t left = columns_.Empty() ? 0 : columns_.Left(column);
  return metrics_.indicator_width + left - h_offset_;
}

int GridGeometry::DataWidth() const {
  return std::max(0, width_ - metrics_.indicator_width);
}

int64_t GridGeometry::MaxHOffset() const {
  return std::max<int64_t>(0, TotalColumnWidth() - DataWidth());
}

std::pair<int, int> GridGeometry::VisibleColumns() const {
  if (DataWidth() == 0) return {0, 0};
  if (columns_.Empty()) return {0, 1};
  const int first = columns_.IndexAt(h_offset_);
  if (first < 0) return {0, 0};
  int last = columns_.IndexAt(h_offset_ + DataWidth() - 1);
  // The end is exclusive; -1 means the columns stop before the right edge.
  last = last < 0 ? columns_.Count() : last + 1;
  return {first, last};
}

GridHit GridGeometry::HitTest(int x, int y) const {
  GridHit hit;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return hit;
  const bool in_title = y < metrics_.title_height;
  const int row = in_title ? -1 : (y - metrics_.title_height) / std::max(1, metrics_.row_height);
  if (x < metrics_.indicator_width) {
    hit.area = in_title ? GridArea::Corner : GridArea::Indicator;
    hit.row = row;
    return hit;
  }
  const int64_t offset = x - metrics_.indicator_width + h_offset_;
  int column = -1;
  if (columns_.Empty())
    column = offset < kDefaultColumnWidth ? 0 : -1;
  else
    column = columns_.IndexAt(offset);
  if (column < 0) return hit;  // right of the last column
  hit.area = in_title ? GridArea::Title : GridArea::Cell;
  hit.column = column;
  hit.row = row;
  return hit;
}

int GridGeometry::TitleBorderAt(int x, int y) const {
  if (columns_.Empty() || y < 0 || y >= metrics_.title_height) return -1;
  if (x < metrics_.indicator_width || x >= width_) return -1;
  // The nearest right border among the columns around x.
  const int64_t offset = x - metrics_.indicator_width + h_offset_;
  int best = -1;
  // One more than the reach, so that a border exactly kBorderGrab away still counts.
  int64_t best_distance = kBorderGrab + 1;
  // Held to the last column's pixels, so its border can also be grabbed from just outside.
  const int around = columns_.IndexAt(std::min(offset, columns_.TotalWidth() - 1));
  for (int c = std::max(0, around - 1); c <= std::min(columns_.Count() - 1, around + 1); ++c) {
    // Measured from a column's last pixel. With columns 50 wide, offset 51 lies in column 1 but is
    // 2 from column 0's border at 49.
    const int64_t distance = std::llabs(columns_.Right(c) - 1 - offset);
    if (distance < best_distance) {
      best = c;
      best_distance = distance;
    }
  }
  return best;
}
