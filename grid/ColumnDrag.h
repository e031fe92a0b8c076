// A column title dragged with the left button. A press on the border right
// of a title resizes that column as the pointer moves; a press on a title
// becomes a move of its column once the pointer has travelled a few pixels,
// and the column lands where the button is let go, with a marker on the
// boundary where it will land meanwhile. The drag resizes the columns
// itself; the grid logic (GridController) places the moved column and
// tells its clients what changed.
#pragma once

#include <cstdint>
#include <optional>

#include "grid/GridColumns.h"
#include "grid/GridGeometry.h"

// A column moved by a drag: from one screen position to another (the same
// one when it was dropped where it stood).
struct ColumnMove {
  int from = -1;
  int to = -1;
};

class ColumnDrag {
 public:
  // What a move of the pointer changed.
  enum class Step {
    Nothing,
    Resized,    // the resized column's width
    MoveBegun,  // a press on a title turned into a column move
    Moved,      // a column move followed the pointer (the marker may move)
  };

  bool Active() const { return kind_ != Kind::None; }
  // A press at x on the border right of `column`'s title.
  void StartResize(const GridColumns& columns, int column, int x);
  // A press at x on `column`'s title (a click on a title never sorts).
  void StartOnTitle(int column, int x);
  // The pointer is at x with the left button held.
  Step Follow(GridColumns& columns, int x);
  // The left button was let go at x: the drag is over. For a column move,
  // where the column lands; nothing for any other drag.
  std::optional<ColumnMove> End(const GridGeometry& geometry, int x);
  // Ends the drag without effect (the view was reset).
  void Cancel() { *this = ColumnDrag(); }

  // While a column is moved: the x of the boundary between titles where it
  // will land; nothing while the drop would leave it where it is.
  std::optional<int64_t> DropMarkerX(const GridGeometry& geometry) const;

 private:
  enum class Kind { None, Pending, Move, Resize };

  // The screen position a moved column lands on when dropped at x.
  int DropTarget(const GridGeometry& geometry, int x) const;

  Kind kind_ = Kind::None;
  int column_ = -1;
  int start_x_ = 0;
  int start_width_ = 0;
  int x_ = 0;  // where the pointer is now, while moving a column
};
