// What the cell area must draw again when the grid's view goes from the
// state last put on screen to the state now, so that the screen shows what
// a whole repaint would show while drawing as little as it can: a move of
// the current cell draws the cells whose look changed, a scroll moves the
// pixels already there and draws the rows or columns that came into view,
// and an action that changed nothing draws nothing.
//
// Coordinates are pixels of the cell area, as in GridGeometry.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "grid/GridGeometry.h"

class TField;

struct GridRect {
  int64_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const GridRect&) const = default;
};

// Everything the cell area's pixels depend on, as the grid logic holds it at
// one moment (GridController::Picture).
struct GridPicture {
  // A column as it shows: its field (title and cells) and its width.
  struct Column {
    const TField* field = nullptr;
    int width = 0;
    bool operator==(const Column&) const = default;
  };
  // What the whole area depends on: any difference here draws it all again,
  // except h_offset, whose change alone moves the data columns sideways.
  int width = -1;  // -1: nothing shown yet
  int height = -1;
  GridMetrics metrics;
  bool showing = false;
  // Counts the changes of the data and of the font, which the rest does not
  // show.
  uint64_t content = 0;
  int64_t record_count = 0;
  std::vector<Column> columns;
  std::optional<int64_t> drop_marker;
  int64_t h_offset = 0;
  // What moves with the keys: the first record shown, the current cell
  // (its row counted from `top`, -1 while not showing) and its focus frame.
  int64_t top = 0;
  int current_row = -1;
  int current_column = -1;
  bool focus_frame = false;
};

struct GridRepaint {
  // Draw the whole area (nothing else below applies).
  bool whole = false;
  // First move the pixels of `moved` by (dx, dy) on the screen (they land
  // inside the part of the area that scrolls); at most one of the two is
  // not 0.
  GridRect moved;
  int dx = 0;
  int dy = 0;
  // Then draw these (in coordinates after the move).
  std::vector<GridRect> areas;

  bool Nothing() const { return !whole && dx == 0 && dy == 0 && areas.empty(); }
};

GridRepaint RepaintBetween(const GridPicture& shown, const GridPicture& now);
