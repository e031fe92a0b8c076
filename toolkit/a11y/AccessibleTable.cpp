// Index
//   [SECTION] Type and state
//   [SECTION] Counts, cells and the cache
//   [SECTION] AtkObject
//   [SECTION] AtkComponent
//   [SECTION] AtkTable
//   [SECTION] AtkSelection
//   [SECTION] News
//   [SECTION] For the cells
#include "toolkit/a11y/AccessibleTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "grid/AccessibleIndexes.h"
#include "grid/DrawableText.h"
#include "grid/GridClient.h"
#include "toolkit/GObjectPtr.h"
#include "toolkit/a11y/AccessibleExtents.h"
#include "toolkit/a11y/CellCache.h"
#include "toolkit/a11y/GridCellAccessible.h"
#include "toolkit/a11y/GuardedAnswer.h"

namespace {

// [SECTION] Type and state

// What stands behind the table object: it hears the grid's news while the
// grid is there, tells readers what changed, and answers its cells' and
// the table object's questions.
class TableReporter final : public GridClient, public CellHost {
 public:
  explicit TableReporter(AtkObject* object) : object_(object) {}
  TableReporter(const TableReporter&) = delete;
  TableReporter& operator=(const TableReporter&) = delete;
  ~TableReporter();

  // Starts from what `grid` shows now, without news about it, and hears its
  // news from then on.
  void Attach(GridWidgetParts& grid);
  // The grid goes away: hears nothing more, drops every cell, and the table
  // object says it is defunct.
  void Detach();

  // [Counts, cells and the cache]
  int ColumnCount() const;
  int RowCount() const;
  bool EditorShown() const;
  // Headers and cells, without the editor.
  int CellChildren() const;
  CellKey CurrentCell() const;
  bool InTable(int row, int column) const;
  // The cell or header at `key` (a new reference); null outside the table.
  AtkObject* RefCell(CellKey key);
  // The description of `column` handed out to readers; null when none.
  const char* ColumnDescription(int column) const;

  // [For the cells]
  GridWidgetParts* TableGrid() const override { return grid_; }
  int TableRows() const override { return RowCount(); }
  int TableColumns() const override { return ColumnCount(); }
  AtkObject* RefColumnHeader(int column) override;
  void ForgetCell(AtkObject* cell) override;

 private:
  // [News] from the grid; each tells readers what they need to hear.
  void ViewChanged() override;
  void CurrentCellChanged() override;
  void Opened() override { ModelChanged(); }
  void Closed() override { ModelChanged(); }
  void FocusGained() override;
  void EditorChanged() override;
  void ModelChanged();

  // Cuts every cell off the table: readers must ask again.
  void DropCells() { cells_.Drop(); }
  std::vector<const TField*> ColumnOrder() const;
  std::string Title(int column) const;
  void NotifyCell(CellKey key, AtkStateType type, bool on);
  void ColumnsChanged(std::vector<const TField*> order);
  void RowsChanged(int rows);
  void SyncShape();
  void SyncScrolling(const GridController& grid);
  void SyncFocus(const GridController& grid);
  void Sync();

  AtkObject* const object_;  // the table object this state belongs to
  GridWidgetParts* grid_ = nullptr;
  CellCache cells_;                  // headers and cells handed out
  std::vector<std::string> titles_;  // the column descriptions handed out

  // What readers were last told.
  std::vector<const TField*> order_;  // the columns' fields in screen order
  int rows_ = 0;
  int64_t top_ = 0;
  int64_t h_offset_ = 0;
  bool focused_ = false;
  CellKey active_;  // the current cell, kNoCell when there is none
  bool editor_open_ = false;
};

struct PvAccessibleTable {
  GtkAccessible parent;
  TableReporter* state;
};

struct PvAccessibleTableClass {
  GtkAccessibleClass parent_class;
};

void ComponentInit(AtkComponentIface* iface);
void TableInit(AtkTableIface* iface);
void SelectionInit(AtkSelectionIface* iface);

G_DEFINE_TYPE_WITH_CODE(PvAccessibleTable, pv_accessible_table, GTK_TYPE_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, TableInit)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, SelectionInit))

bool IsTable(gpointer object) {
  return object != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(object, pv_accessible_table_get_type());
}

TableReporter& StateOf(gpointer table) {
  return *reinterpret_cast<PvAccessibleTable*>(table)->state;
}

GtkWidget* WidgetOf(gpointer table) {
  return gtk_accessible_get_widget(GTK_ACCESSIBLE(table));
}

// [SECTION] Counts, cells and the cache

TableReporter::~TableReporter() {
  if (grid_ != nullptr) grid_->Logic().RemoveClient(this);
  DropCells();
}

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
  if (key.record < 0 || key.column < 0 || key.record >= RowCount()) return kNoCell;
  return key;
}

bool TableReporter::InTable(int row, int column) const {
  return row >= 0 && column >= 0 && row < RowCount() && column < ColumnCount();
}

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
  if (column < 0 || column >= ColumnCount() || static_cast<size_t>(column) >= titles_.size())
    return nullptr;
  return titles_[column].c_str();
}

std::vector<const TField*> TableReporter::ColumnOrder() const {
  std::vector<const TField*> order;
  if (ColumnCount() == 0) return order;
  for (const GridColumn& column : grid_->Logic().Columns().All()) order.push_back(column.field);
  return order;
}

std::string TableReporter::Title(int column) const {
  const std::string& title = grid_->Logic().Columns().At(column).title;
  return DrawableText(title, title.size());
}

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
  grid_ = nullptr;
  gtk_accessible_set_widget(GTK_ACCESSIBLE(object_), nullptr);
  DropCells();
  order_.clear();
  titles_.clear();
  rows_ = 0;
  active_ = kNoCell;
  atk_object_notify_state_change(object_, ATK_STATE_DEFUNCT, TRUE);
}

// [SECTION] AtkObject

void pv_accessible_table_init(PvAccessibleTable* self) {
  self->state = new TableReporter(ATK_OBJECT(self));
}

void Finalize(GObject* object) {
  delete reinterpret_cast<PvAccessibleTable*>(object)->state;
  G_OBJECT_CLASS(pv_accessible_table_parent_class)->finalize(object);
}

AtkObject* GetParent(AtkObject* object) {
  if (object->accessible_parent != nullptr) return object->accessible_parent;
  GtkWidget* widget = WidgetOf(object);
  GtkWidget* parent = widget != nullptr ? gtk_widget_get_parent(widget) : nullptr;
  return parent != nullptr ? gtk_widget_get_accessible(parent) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
  GtkWidget* widget = WidgetOf(object);
  GtkWidget* parent = widget != nullptr ? gtk_widget_get_parent(widget) : nullptr;
  if (parent == nullptr || !GTK_IS_CONTAINER(parent)) return -1;
  GList* children = gtk_container_get_children(GTK_CONTAINER(parent));
  const gint index = g_list_index(children, widget);
  g_list_free(children);
  return index;
}

gint GetNChildren(AtkObject* object) {
  const TableReporter& state = StateOf(object);
  return GuardedAnswer(state.TableGrid(), 0, [&](GridWidgetParts&) {
    return state.CellChildren() + (state.EditorShown() ? 1 : 0);
  });
}

AtkObject* RefChild(AtkObject* object, gint index) {
  TableReporter& state = StateOf(object);
  return GuardedAnswer(state.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
    const AccessibleCellPlace place =
        AccessibleCellAt(index, state.RowCount(), state.ColumnCount());
    if (place.column >= 0) return state.RefCell({place.row, place.column});
    if (index == state.CellChildren() && state.EditorShown())
      return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(state.TableGrid()->EditorWidget())));
    return static_cast<AtkObject*>(nullptr);
  });
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  const TableReporter& state = StateOf(object);
  GtkWidget* widget = WidgetOf(object);
  if (state.TableGrid() == nullptr || widget == nullptr) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  if (gtk_widget_is_sensitive(widget)) {
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
  }
  atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (gtk_widget_get_visible(widget)) {
    atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    if (gtk_widget_get_mapped(widget)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  }
  if (state.TableGrid()->Logic().Focused()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  // Readers must not walk the children: there may be millions.
  atk_state_set_add_state(states, ATK_STATE_MANAGES_DESCENDANTS);
  return states;
}

void pv_accessible_table_class_init(PvAccessibleTableClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  AtkObjectClass* atk_class = ATK_OBJECT_CLASS(klass);
  atk_class->get_parent = GetParent;
  atk_class->get_index_in_parent = GetIndexInParent;
  atk_class->get_n_children = GetNChildren;
  atk_class->ref_child = RefChild;
  atk_class->ref_state_set = RefStateSet;
}

// [SECTION] AtkComponent

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coords) {
  AtkObject* object = ATK_OBJECT(component);
  const AccessibleRect rect =
      GuardedAnswer(StateOf(object).TableGrid(), AccessibleRect{}, [&](GridWidgetParts&) {
        return WidgetExtents(WidgetOf(object), atk_object_get_parent(object), coords);
      });
  PutExtents(rect, x, y, width, height);
}

AtkObject* RefAccessibleAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
  AtkObject* object = ATK_OBJECT(component);
  TableReporter& state = StateOf(object);
  return GuardedAnswer(
      state.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts& parts) {
        const GridController& grid = parts.Logic();
        AtkObject* none = nullptr;
        GtkWidget* area = parts.CellWidget();
        int ax = 0;
        int ay = 0;
        if (!PointInWidgetWindow(area, atk_object_get_parent(object), x, y, coords, &ax, &ay))
          return none;
        if (state.EditorShown()) {
          GtkAllocation editor;
          gtk_widget_get_allocation(parts.EditorWidget(), &editor);
          if (ax >= editor.x && ax < editor.x + editor.width && ay >= editor.y &&
              ay < editor.y + editor.height)
            return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(parts.EditorWidget())));
        }
        const GridHit hit = grid.Geometry().HitTest(ax, ay);
        if (hit.area == GridArea::Title) return state.RefCell({kHeaderRecord, hit.column});
        if (hit.area == GridArea::Cell && grid.RecordAtRow(hit.row) >= 0)
          return state.RefCell({grid.RecordAtRow(hit.row), hit.column});
        return none;
      });
}

gboolean GrabFocus(AtkComponent* component) {
  const TableReporter& state = StateOf(component);
  return GuardedAnswer(state.TableGrid(), FALSE, [&](GridWidgetParts&) -> gboolean {
    if (!state.TableGrid()->Control().CanFocus()) return FALSE;
    state.TableGrid()->Control().SetFocus();
    return TRUE;
  });
}

AtkLayer GetLayer(AtkComponent*) {
  return ATK_LAYER_WIDGET;
}

void ComponentInit(AtkComponentIface* iface) {
  iface->get_extents = GetExtents;
  iface->ref_accessible_at_point = RefAccessibleAtPoint;
  iface->grab_focus = GrabFocus;
  iface->get_layer = GetLayer;
}

// [SECTION] AtkTable

AtkObject* RefAt(AtkTable* table, gint row, gint column) {
  TableReporter& state = StateOf(table);
  return GuardedAnswer(state.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
    return state.InTable(row, column) ? state.RefCell({row, column}) : nullptr;
  });
}

gint GetIndexAt(AtkTable* table, gint row, gint column) {
  const TableReporter& state = StateOf(table);
  if (row < 0) return -1;  // headers are not asked for by row
  return AccessibleChildIndex(row, column, state.RowCount(), state.ColumnCount());
}

gint GetColumnAtIndex(AtkTable* table, gint index) {
  const TableReporter& state = StateOf(table);
  return AccessibleCellAt(index, state.RowCount(), state.ColumnCount()).column;
}

gint GetRowAtIndex(AtkTable* table, gint index) {
  const TableReporter& state = StateOf(table);
  return AccessibleCellAt(index, state.RowCount(), state.ColumnCount()).row;  // -1 for headers
}

gint GetNColumns(AtkTable* table) {
  return StateOf(table).ColumnCount();
}

gint GetNRows(AtkTable* table) {
  return StateOf(table).RowCount();
}

gint GetExtentAt(AtkTable* table, gint row, gint column) {
  return StateOf(table).InTable(row, column) ? 1 : 0;
}

const gchar* GetColumnDescription(AtkTable* table, gint column) {
  return StateOf(table).ColumnDescription(column);
}

AtkObject* GetColumnHeader(AtkTable* table, gint column) {
  TableReporter& state = StateOf(table);
  return GuardedAnswer(state.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
    AtkObject* header = state.RefCell({kHeaderRecord, column});
    // The table keeps its headers; the caller gets no reference.
    if (header != nullptr) g_object_unref(header);
    return header;
  });
}

gboolean IsSelected(AtkTable* table, gint row, gint column) {
  const CellKey current = StateOf(table).CurrentCell();
  return current != kNoCell && current == CellKey{row, column};
}

gint NoSelectedLines(AtkTable*, gint** selected) {
  // Whole rows or columns are never selected.
  if (selected != nullptr) *selected = nullptr;
  return 0;
}

gboolean NoLine(AtkTable*, gint) {
  return FALSE;
}

void TableInit(AtkTableIface* iface) {
  iface->ref_at = RefAt;
  iface->get_index_at = GetIndexAt;
  iface->get_column_at_index = GetColumnAtIndex;
  iface->get_row_at_index = GetRowAtIndex;
  iface->get_n_columns = GetNColumns;
  iface->get_n_rows = GetNRows;
  iface->get_column_extent_at = GetExtentAt;
  iface->get_row_extent_at = GetExtentAt;
  iface->get_column_description = GetColumnDescription;
  iface->get_column_header = GetColumnHeader;
  iface->get_selected_columns = NoSelectedLines;
  iface->get_selected_rows = NoSelectedLines;
  iface->is_column_selected = NoLine;
  iface->is_row_selected = NoLine;
  iface->is_selected = IsSelected;
  // Selecting is moving the current cell, which readers do with the keys;
  // every change asked through here is refused.
  iface->add_row_selection = NoLine;
  iface->remove_row_selection = NoLine;
  iface->add_column_selection = NoLine;
  iface->remove_column_selection = NoLine;
}

// [SECTION] AtkSelection

gint GetSelectionCount(AtkSelection* selection) {
  return StateOf(selection).CurrentCell() != kNoCell ? 1 : 0;
}

AtkObject* RefSelection(AtkSelection* selection, gint index) {
  TableReporter& state = StateOf(selection);
  return GuardedAnswer(state.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
    const CellKey current = state.CurrentCell();
    return index == 0 && current != kNoCell ? state.RefCell(current) : nullptr;
  });
}

gboolean IsChildSelected(AtkSelection* selection, gint index) {
  const TableReporter& state = StateOf(selection);
  const CellKey current = state.CurrentCell();
  if (current == kNoCell) return FALSE;
  return index == AccessibleChildIndex(current.record, current.column, state.RowCount(),
                                       state.ColumnCount());
}

gboolean RefuseChild(AtkSelection*, gint) {
  return FALSE;
}

gboolean Refuse(AtkSelection*) {
  return FALSE;
}

void SelectionInit(AtkSelectionIface* iface) {
  iface->get_selection_count = GetSelectionCount;
  iface->ref_selection = RefSelection;
  iface->is_child_selected = IsChildSelected;
  iface->add_selection = RefuseChild;
  iface->remove_selection = RefuseChild;
  iface->clear_selection = Refuse;
  iface->select_all_selection = Refuse;
}

// [SECTION] News

void TableReporter::NotifyCell(CellKey key, AtkStateType type, bool on) {
  if (AtkObject* cell = cells_.Find(key)) atk_object_notify_state_change(cell, type, on);
}

// The columns now show other fields, or the same ones in another order:
// readers drop every cell.
void TableReporter::ColumnsChanged(std::vector<const TField*> order) {
  const int rows = RowCount();
  const int old_rows = rows_;
  const int old_columns = static_cast<int>(order_.size());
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
    if (old_rows > 0) g_signal_emit_by_name(object_, "row-deleted", 0, old_rows);
    if (old_columns > 0) g_signal_emit_by_name(object_, "column-deleted", 0, old_columns);
    const int columns = static_cast<int>(order_.size());
    if (columns > 0) g_signal_emit_by_name(object_, "column-inserted", 0, columns);
    if (rows > 0) g_signal_emit_by_name(object_, "row-inserted", 0, rows);
  }
}

// Records came or went under the same columns.
void TableReporter::RowsChanged(int rows) {
  const int old_rows = rows_;
  rows_ = rows;
  if (rows > old_rows) {
    g_signal_emit_by_name(object_, "row-inserted", old_rows, rows - old_rows);
  } else {
    DropCells();
    g_signal_emit_by_name(object_, "row-deleted", rows, old_rows - rows);
  }
}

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
  NotifyCell(active_, ATK_STATE_FOCUSED, focused_);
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
  if (open && column >= 0 && column < ColumnCount())
    atk_object_set_name(entry, Title(column).c_str());
  if (open == editor_open_) return;
  editor_open_ = open;
  g_signal_emit_by_name(object_, open ? "children-changed::add" : "children-changed::remove",
                        CellChildren(), entry);
}

// [SECTION] For the cells

AtkObject* TableReporter::RefColumnHeader(int column) {
  return RefCell({kHeaderRecord, column});
}

void TableReporter::ForgetCell(AtkObject* cell) {
  cells_.Forget({GridCellAccessibleRecord(cell), GridCellAccessibleColumn(cell)}, cell);
}

}  // namespace

AtkObject* AccessibleTableNew(GridWidgetParts& grid, GtkWidget* widget) {
  auto* table = ATK_OBJECT(g_object_new(pv_accessible_table_get_type(), nullptr));
  gtk_accessible_set_widget(GTK_ACCESSIBLE(table), widget);
  table->role = ATK_ROLE_TABLE;
  table->layer = ATK_LAYER_WIDGET;
  StateOf(table).Attach(grid);
  return table;
}

void AccessibleTableDetach(AtkObject* table) {
  if (IsTable(table)) StateOf(table).Detach();
}
