// Where the grid's parts lie in its cell area: the fixed indicator column and
// title row, the data columns (scrolled sideways by a pixel offset) and the
// data rows. Coordinates are pixels from the cell area's top left corner.
#pragma once

#include <cstdint>
#include <utility>

#include "grid/GridColumns.h"

struct GridMetrics {
  int indicator_width = 12;
  int title_height = 20;
  int row_height = 20;
};

enum class GridArea { Outside, Corner, Title, Indicator, Cell };

struct GridHit {
  GridArea area = GridArea::Outside;
  int column = -1;  // screen index of the data column, for Title and Cell
  int row = -1;     // data row counted from the top row shown, for Indicator and Cell
};

// Half-width of the zone around a title border that grabs it for resizing.
constexpr int kBorderGrab = 3;

// How a column that becomes current is brought into view sideways.
enum class ColumnReveal {
  Whole,    // all of it when it fits the view, otherwise its left edge
  AnyPart,  // nothing moves while any of it shows (a click: the text stays
            // under the pointer); otherwise as Whole
};

// The sideways offset once the column [left, right) (offsets from the first
// data column) is current, in a view `room` pixels wide now at `offset`.
int64_t OffsetRevealing(int64_t left, int64_t right, int64_t offset, int64_t room,
                        ColumnReveal reveal);

// The first record shown once `record` is in view, among `count` records
// in `rows` whole rows now starting at `top`. No empty room is left below
// the last record while records above are hidden.
int64_t TopRevealing(int64_t record, int64_t top, int64_t rows, int64_t count);

class GridGeometry {
 public:
  // `columns` empty stands for the empty grid's single blank column of the
  // default width.
  GridGeometry(const GridMetrics& metrics, int width, int height, const GridColumns& columns,
               int64_t h_offset);

  const GridMetrics& Metrics() const { return metrics_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Whole data rows that fit below the title row; at least 1.
  int VisibleRows() const;
  // Data rows that at least partly fit; at least 1.
  int PartialRows() const;
  int RowTop(int row) const { return metrics_.title_height + row * metrics_.row_height; }
  // The top of `record`'s row while `top` is the first record shown. Rows
  // far off the area (past a few tens of millions of records) are put
  // INT_MAX / 2 away at most, so that an int holds the top and the bottom
  // and window offsets added by the toolkit.
  int RecordRowTop(int64_t record, int64_t top) const;

  int ColumnCount() const;
  int ColumnWidth(int column) const;
  // Left edge in area coordinates (may lie left of the indicator or beyond
  // the right edge when scrolled away).
  int64_t ColumnX(int column) const;
  // Width left for data columns beside the indicator column.
  int DataWidth() const;
  int64_t TotalColumnWidth() const;
  int64_t MaxHOffset() const;
  // Columns that at least partly show: [first, last). Empty when none.
  std::pair<int, int> VisibleColumns() const;

  GridHit HitTest(int x, int y) const;
  // The column whose right title border lies within kBorderGrab of (x, y),
  // or -1.
  int TitleBorderAt(int x, int y) const;

 private:
  GridMetrics metrics_;
  int width_;
  int height_;
  const GridColumns& columns_;
  int64_t h_offset_;
};
