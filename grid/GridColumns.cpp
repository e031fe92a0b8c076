/*
 * Keeps the columns in screen order together with prefix sums of their widths, which turn pixel
 * offsets into columns and back. Build makes the columns from the visible fields, and the width
 * rule sizes them until a resize sets the flag that suspends it. A change of widths or order ends
 * in UpdateLefts, because the offset lookups read only those sums. Columns hold plain pointers to
 * the fields, which must outlive their use here.
 */
#include "grid/GridColumns.h"

#include <algorithm>
#include <set>

#include "dataset/DataSet.h"
#include "grid/ColumnWidthRule.h"

namespace {

GridColumn ColumnFor(TField& field, ColumnAccess access) {
  GridColumn column;
  column.field = &field;
  column.title = field.DisplayLabel();
  if (FactsOf(field.DataType()).check_box) {
    column.style = CellStyle::CheckBox;
    column.alignment = taCenter;
  } else {
    column.alignment = field.Alignment();
  }
  column.title_alignment = taLeftJustify;
  column.read_only = access == ColumnAccess::ReadOnly || field.ReadOnly();
  return column;
}

}  // namespace

void GridColumns::Build(const TDataSet& dataset, ColumnAccess access,
                        const TextMeasurer* measurer) {
  columns_.clear();
  for (const auto& field : dataset.Fields())
    if (field->Visible()) columns_.push_back(ColumnFor(*field, access));
  // Cleared before the rule runs; otherwise the new columns would keep width 0.
  user_resized_ = false;
  ApplyWidthRule(measurer);
}

void GridColumns::Clear() {
  columns_.clear();
  user_resized_ = false;
  UpdateLefts();
}

bool GridColumns::ShowVisibleFieldsOf(const TDataSet& dataset) const {
  std::set<const TField*> visible;
  for (const auto& field : dataset.Fields())
    if (field->Visible()) visible.insert(field.get());
  std::set<const TField*> shown;
  for (const GridColumn& column : columns_) shown.insert(column.field);
  return visible == shown;
}

void GridColumns::ApplyWidthRule(const TextMeasurer* measurer) {
  if (!user_resized_)
    for (GridColumn& column : columns_)
      column.width = ColumnWidthFor(column.field->DisplayWidth(), column.title, measurer);
  UpdateLefts();
}

void GridColumns::Resize(int index, int width) {
  columns_[index].width = std::max(width, 1);
  user_resized_ = true;
  UpdateLefts();
}

void GridColumns::Move(int from, int to) {
  if (from == to) return;
  GridColumn moved = std::move(columns_[from]);
  columns_.erase(columns_.begin() + from);
  // `to` counts positions after the removal: A B C moved from 0 to 2 becomes B C A.
  columns_.insert(columns_.begin() + to, std::move(moved));
  UpdateLefts();
}

int GridColumns::IndexAt(int64_t x) const {
  if (x < 0 || x >= TotalWidth()) return -1;
  // The last prefix sum not above x starts the column that covers it.
  auto it = std::upper_bound(lefts_.begin(), lefts_.end(), x);
  // Widths 50 and 30 give sums 0, 50, 80; x = 50 finds 80 at index 2, hence column 1.
  return static_cast<int>(it - lefts_.begin()) - 1;
}

void GridColumns::UpdateLefts() {
  lefts_.assign(1, 0);
  for (const GridColumn& column : columns_) lefts_.push_back(lefts_.back() + column.width);
}
