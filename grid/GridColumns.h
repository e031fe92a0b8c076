// The grid's automatic columns: one per visible field, in field order when
// built, in screen order afterwards (the user may move them on screen; the
// data set's field order never changes). Widths follow the width rule until
// the user resizes a column.
#pragma once

#include <cstdint>
#include <vector>

#include "grid/GridColumn.h"
#include "grid/TextMeasurer.h"

class TDataSet;

// Whether a column may be edited: as its field says, or never (the grid's
// own ReadOnly).
enum class ColumnAccess { AsTheField, ReadOnly };

class GridColumns {
 public:
  // Replaces the columns by one per visible field of `dataset`. A column is
  // read-only when `access` is ReadOnly or its field is read-only; fields
  // of a kind shown as check boxes (kFieldTypes) show them centred. Widths come from the width rule
  // again.
  void Build(const TDataSet& dataset, ColumnAccess access, const TextMeasurer* measurer);
  void Clear();
  // Whether the columns show exactly the visible fields of `dataset`, in
  // any order.
  bool ShowVisibleFieldsOf(const TDataSet& dataset) const;

  bool Empty() const { return columns_.empty(); }
  int Count() const { return static_cast<int>(columns_.size()); }
  // By screen position, 0 <= index < Count().
  const GridColumn& At(int index) const { return columns_[index]; }
  const std::vector<GridColumn>& All() const { return columns_; }

  // Recomputes every width by the rule, unless the user resized a column
  // since the last Build.
  void ApplyWidthRule(const TextMeasurer* measurer);
  bool UserResized() const { return user_resized_; }
  // A resize by the user; widths below 1 become 1.
  void Resize(int index, int width);
  // Moves the column at `from` to screen position `to`.
  void Move(int from, int to);

  // Pixel offsets counted from the left edge of the first data column.
  int64_t Left(int index) const { return lefts_[index]; }
  int64_t Right(int index) const { return lefts_[index + 1]; }
  int64_t TotalWidth() const { return lefts_.back(); }
  // The column covering offset x, or -1 when x lies outside all of them.
  int IndexAt(int64_t x) const;

 private:
  void UpdateLefts();

  std::vector<GridColumn> columns_;
  std::vector<int64_t> lefts_ = {0};  // Count() + 1 prefix sums
  bool user_resized_ = false;
};
