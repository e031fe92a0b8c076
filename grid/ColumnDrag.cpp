#include "grid/ColumnDrag.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Pointer travel before a press on a title becomes a column move.
constexpr int kDragThreshold = 4;

}  // namespace

void ColumnDrag::StartResize(const GridColumns& columns, int column, int x) {
  *this = ColumnDrag();
  kind_ = Kind::Resize;
  column_ = column;
  start_x_ = x;
  start_width_ = columns.At(column).width;
}

void ColumnDrag::StartOnTitle(int column, int x) {
  *this = ColumnDrag();
  kind_ = Kind::Pending;
  column_ = column;
  start_x_ = x;
}

ColumnDrag::Step ColumnDrag::Follow(GridColumns& columns, int x) {
  switch (kind_) {
    case Kind::Resize: {
      // A press on a border without a drag leaves the width to the rule.
      const int width = std::max(1, start_width_ + (x - start_x_));
      if (width == columns.At(column_).width) return Step::Nothing;
      columns.Resize(column_, width);
      return Step::Resized;
    }
    case Kind::Pending:
      if (std::abs(x - start_x_) <= kDragThreshold) return Step::Nothing;
      kind_ = Kind::Move;
      x_ = x;
      return Step::MoveBegun;
    case Kind::Move:
      x_ = x;
      return Step::Moved;
    case Kind::None:
      break;
  }
  return Step::Nothing;
}

std::optional<ColumnMove> ColumnDrag::End(const GridGeometry& geometry, int x) {
  const ColumnDrag drag = *this;
  Cancel();
  if (drag.kind_ != Kind::Move) return std::nullopt;
  return ColumnMove{drag.column_, drag.DropTarget(geometry, x)};
}

int ColumnDrag::DropTarget(const GridGeometry& geometry, int x) const {
  // The column under the pointer; beyond either end, the end.
  const int target =
      geometry.HitTest(std::clamp(x, 0, std::max(0, geometry.Width() - 1)), 0).column;
  if (target >= 0) return target;
  return x < geometry.Metrics().indicator_width ? geometry.VisibleColumns().first
                                                : geometry.ColumnCount() - 1;
}

std::optional<int64_t> ColumnDrag::DropMarkerX(const GridGeometry& geometry) const {
  if (kind_ != Kind::Move) return std::nullopt;
  const int target = DropTarget(geometry, x_);
  if (target == column_) return std::nullopt;
  // Moved right it lands after the target column, moved left before it.
  const int64_t left = geometry.ColumnX(target);
  return target > column_ ? left + geometry.ColumnWidth(target) : left;
}
