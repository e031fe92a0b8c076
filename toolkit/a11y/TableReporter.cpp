// Index
//   [SECTION] Counts, cells and the cache
//   [SECTION] News
//   [SECTION] For the cells
#include "toolkit/a11y/TableReporter.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

#include "grid/AccessibleIndexes.h"
#include "grid/DrawableText.h"
#include "grid/GridController.h"
#include "toolkit/GObjectPtr.h"
#include "toolkit/a11y/GridCellAccessible.h"

// [SECTION] Counts, cells and the cache

TableReporter::~TableReporter() {
  // Once Detach has run, grid_ is null and there is nothing to leave; otherwise the logic would go
  // on calling a dead client.
  if (grid_ != nullptr) grid_->Logic().RemoveClient(this);
}  // the cell cache cuts off the cells still alive

// Zero without a grid or while its logic shows nothing. RowCount, CellChildren and InTable all
// build on this, so a closed grid reads as an empty table.
int TableReporter::ColumnCount() const {
  if (grid_ == nullptr || !grid_->Logic().Showing()) return 0;
  return grid_->Logic().Columns().Count();
}

int TableReporter::RowCount() const {
  const int columns = ColumnCount();
  // Child indexes are ints: beyond them the records have no cells.
  return columns == 0 ? 0 : AccessibleRows(grid_->Logic().RecordCount(), columns);
}

bool TableReporter::EditorShown() const {
  return grid_ != nullptr && grid_->Logic().EditorOpen() && grid_->EditorWidget() != nullptr;
}

int TableReporter::CellChildren() const {
  return AccessibleCellChildren(RowCount(), ColumnCount());
}

CellKey TableReporter::CurrentCell() const {
  if (grid_ == nullptr) return kNoCell;
  const GridController& grid = grid_->Logic();
  const CellKey key{grid.CurrentRecord(), grid.CurrentColumn()};
  // The record can lie past RowCount, which is capped to what child indexes can hold; such a
  // record counts as no cell.
  if (key.record < 0 || key.column < 0 || key.record >= RowCount()) return kNoCell;
  return key;
}

bool TableReporter::InTable(int row, int column) const {
  return row >= 0 && column >= 0 && row < RowCount() && column < ColumnCount();
}

// Headers and data cells are owned differently: the cache takes over a header's first reference,
// while a data cell is added by plain pointer and the local reference passes to the caller. Either
// way the caller must unref the result.
AtkObject* TableReporter::RefCell(CellKey key) {
  if (key.column < 0 || key.column >= ColumnCount()) return nullptr;
  if (key.record == kHeaderRecord) {
    AtkObject* header = cells_.Header(key.column);
    if (header == nullptr)
      header = cells_.KeepHeader(key.column, GObjectPtr<AtkObject>(GridCellAccessibleNew(
                                                 object_, *this, key.record, key.column)));
    return ATK_OBJECT(g_object_ref(header));
  }
  if (key.record < 0 || key.record >= RowCount()) return nullptr;
  GObjectPtr<AtkObject> cell = TakeReference(cells_.Find(key));
  if (cell == nullptr) {
    cell.reset(GridCellAccessibleNew(object_, *this, key.record, key.column));
    cells_.Add(key, cell.get());
  }
  cells_.Remember(cell.get());
  return cell.release();
}

const char* TableReporter::ColumnDescription(int column) const {
  // titles_ dates from the last sync while ColumnCount is live, so the two can differ for a
  // moment; hence the second bound. The pointer returned lasts only until titles_ is rebuilt or
  // cleared.
  if (column < 0 || column >= ColumnCount() || static_cast<size_t>(column) >= titles_.size())
    return nullptr;
  return titles_[column].c_str();
}

std::vector<const TField*> TableReporter::ColumnOrder() const {
  std::vector<const TField*> order;
  // An empty order while nothing shows lets SyncShape see opening and closing as a change of
  // columns.
  if (ColumnCount() == 0) return order;
  for (const GridColumn& column : grid_->Logic().Columns().All()) order.push_back(column.field);
  return order;
}

// Needs an attached grid and a column in range; callers check both.
std::string TableReporter::Title(int column) const {
  const std::string& title = grid_->Logic().Columns().At(column).title;
  return DrawableText(title, title.size());
}

// Appends to titles_ without clearing, so it relies on a new reporter or one that Detach has
// emptied. AddClient comes last, when the whole baseline for later comparisons is in place.
void TableReporter::Attach(GridWidgetParts& grid) {
  grid_ = &grid;
  order_ = ColumnOrder();
  rows_ = RowCount();
  for (int c = 0; c < ColumnCount(); ++c) titles_.push_back(Title(c));
  top_ = grid.Logic().TopRecord();
  h_offset_ = grid.Logic().HOffset();
  focused_ = grid.Logic().Focused();
  active_ = CurrentCell();
  editor_open_ = EditorShown();
  grid.Logic().AddClient(this);
}

void TableReporter::Detach() {
  if (grid_ == nullptr) return;
  grid_->Logic().RemoveClient(this);
  // From here on every count is zero, so a reader reacting to the defunct notice below finds an
  // empty table.
  grid_ = nullptr;
  gtk_accessible_set_widget(GTK_ACCESSIBLE(object_), nullptr);
  DropCells();
  order_.clear();
  titles_.clear();
  rows_ = 0;
  active_ = kNoCell;
  atk_object_notify_state_change(object_, ATK_STATE_DEFUNCT, TRUE);
}

// [SECTION] News

void TableReporter::NotifyCell(CellKey key, AtkStateType type, bool on) {
  // Tells only a cell already in the cache; none is made just to hear that its state changed.
  if (AtkObject* cell = cells_.Find(key)) atk_object_notify_state_change(cell, type, on);
}

// The columns now show other fields, or the same ones in another order:
// readers drop every cell.
void TableReporter::ColumnsChanged(std::vector<const TField*> order) {
  const int rows = RowCount();
  const int old_rows = rows_;
  const int old_columns = static_cast<int>(order_.size());
  // Must be worked out before order_ is replaced. The size test comes first because this form of
  // is_permutation reads as many old entries as there are new ones.
  const bool moved = order.size() == order_.size() && !order.empty() &&
                     std::is_permutation(order.begin(), order.end(), order_.begin());
  order_ = std::move(order);
  rows_ = rows;
  titles_.clear();
  for (int c = 0; c < ColumnCount(); ++c) titles_.push_back(Title(c));
  DropCells();
  if (moved) {
    g_signal_emit_by_name(object_, "column-reordered");
  } else {
    // Going from three columns to two with 10 rows sends row-deleted 0,10, column-deleted 0,3,
    // column-inserted 0,2 and row-inserted 0,10. Fields A,B,C becoming B,A,C send just
    // column-reordered.
    if (old_rows > 0) g_signal_emit_by_name(object_, "row-deleted", 0, old_rows);
    if (old_columns > 0) g_signal_emit_by_name(object_, "column-deleted", 0, old_columns);
    const int columns = static_cast<int>(order_.size());
    if (columns > 0) g_signal_emit_by_name(object_, "column-inserted", 0, columns);
    if (rows > 0) g_signal_emit_by_name(object_, "row-inserted", 0, rows);
  }
}

// Records came or went under the same columns.
void TableReporter::RowsChanged(int rows) {
  // Only counts are compared, so the change is reported at the end: 10 to 13 rows gives
  // row-inserted 10,3, and 10 to 7 gives row-deleted 7,3. The caller makes sure the counts differ.
  const int old_rows = rows_;
  rows_ = rows;
  if (rows > old_rows) {
    g_signal_emit_by_name(object_, "row-inserted", old_rows, rows - old_rows);
  } else {
    DropCells();
    g_signal_emit_by_name(object_, "row-deleted", rows, old_rows - rows);
  }
}

// Columns go first, since ColumnsChanged records the new row count too; RowsChanged is left for
// unchanged columns. Fields are compared as pointers and never dereferenced.
void TableReporter::SyncShape() {
  std::vector<const TField*> order = ColumnOrder();
  if (order != order_)
    ColumnsChanged(std::move(order));
  else if (const int rows = RowCount(); rows != rows_)
    RowsChanged(rows);
}

void TableReporter::SyncScrolling(const GridController& grid) {
  if (grid.TopRecord() == top_ && grid.HOffset() == h_offset_) return;
  top_ = grid.TopRecord();
  h_offset_ = grid.HOffset();
  g_signal_emit_by_name(object_, "visible-data-changed");
}

void TableReporter::SyncFocus(const GridController& grid) {
  if (grid.Focused() == focused_) return;
  focused_ = grid.Focused();
  atk_object_notify_state_change(object_, ATK_STATE_FOCUSED, focused_);
  // active_ is still the cell readers were last told of, even when the current cell has moved;
  // CurrentCellChanged moves it after this.
  NotifyCell(active_, ATK_STATE_FOCUSED, focused_);
  // Only the loss is sent here; FocusGained sends the matching TRUE.
  if (!focused_) g_signal_emit_by_name(object_, "focus-event", FALSE);
}

// Compares the grid with what readers were last told and tells them the
// difference: columns and rows, scrolling, focus.
void TableReporter::Sync() {
  if (grid_ == nullptr) return;
  const GridController& grid = grid_->Logic();
  SyncShape();
  SyncScrolling(grid);
  SyncFocus(grid);
}

void TableReporter::ViewChanged() {
  Sync();
}

// Moving from record 4 to 5 in column 2 takes the selected state, and the focused one if the grid
// has focus, from cell 4,2 and gives it to 5,2. The old cell hears this only if cached, but the
// new one is made if need be, because active-descendant-changed has to carry an object.
void TableReporter::CurrentCellChanged() {
  Sync();
  const CellKey current = CurrentCell();
  if (current == active_) return;
  NotifyCell(active_, ATK_STATE_SELECTED, false);
  if (focused_) NotifyCell(active_, ATK_STATE_FOCUSED, false);
  active_ = current;
  if (current != kNoCell) {
    const GObjectPtr<AtkObject> cell(RefCell(current));
    atk_object_notify_state_change(cell.get(), ATK_STATE_SELECTED, TRUE);
    if (focused_) atk_object_notify_state_change(cell.get(), ATK_STATE_FOCUSED, TRUE);
    g_signal_emit_by_name(object_, "active-descendant-changed", cell.get());
  }
  g_signal_emit_by_name(object_, "selection-changed");
}

// The data set opened or closed.
void TableReporter::ModelChanged() {
  // Changes of rows and columns are thus told before model-changed.
  Sync();
  g_signal_emit_by_name(object_, "model-changed");
}

void TableReporter::FocusGained() {
  Sync();
  g_signal_emit_by_name(object_, "focus-event", TRUE);
}

void TableReporter::EditorChanged() {
  Sync();
  GtkWidget* editor = grid_ != nullptr ? grid_->EditorWidget() : nullptr;
  if (editor == nullptr) return;
  AtkObject* entry = gtk_widget_get_accessible(editor);
  const bool open = EditorShown();
  // The editor shows the current cell's text; its column names it.
  const int column = grid_->Logic().CurrentColumn();
  // Done even when the editor was already open, so an editor that moves to another column takes
  // that column's name.
  if (open && column >= 0 && column < ColumnCount())
    atk_object_set_name(entry, Title(column).c_str());
  if (open == editor_open_) return;
  editor_open_ = open;
  // CellChildren as index puts the editor right after all headers and cells.
  g_signal_emit_by_name(object_, open ? "children-changed::add" : "children-changed::remove",
                        CellChildren(), entry);
}

// [SECTION] For the cells

AtkObject* TableReporter::RefColumnHeader(int column) {
  return RefCell({kHeaderRecord, column});
}

// The key is read back from the cell itself, so it must still know its record and column when it
// calls.
void TableReporter::ForgetCell(AtkObject* cell) {
  cells_.Forget({GridCellAccessibleRecord(cell), GridCellAccessibleColumn(cell)}, cell);
}
