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
// grid is there, tells readers what changed, and answers its cells'
// questions.
struct TableReporter final : GridClient, CellHost {
  AtkObject* object = nullptr;  // the table object this state belongs to
  GridWidgetParts* grid = nullptr;
  CellCache cells;                  // headers and cells handed out
  std::vector<std::string> titles;  // the column descriptions handed out

  // What readers were last told.
  std::vector<const TField*> order;  // the columns' fields in screen order
  int rows = 0;
  int64_t top = 0;
  int64_t h_offset = 0;
  bool focused = false;
  CellKey active;  // the current cell, kNoCell when there is none
  bool editor_open = false;

  // [News] from the grid; each tells readers what they need to hear.
  void ViewChanged() override;
  void CurrentCellChanged() override;
  void Opened() override { ModelChanged(); }
  void Closed() override { ModelChanged(); }
  void FocusGained() override;
  void EditorChanged() override;
  void ModelChanged();

  GridWidgetParts* TableGrid() const override { return grid; }
  int TableRows() const override;
  int TableColumns() const override;
  AtkObject* RefColumnHeader(int column) override;
  void ForgetCell(AtkObject* cell) override;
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

int ColumnCount(const TableReporter& state) {
  if (state.grid == nullptr || !state.grid->Logic().Showing()) return 0;
  return state.grid->Logic().Columns().Count();
}

int RowCount(const TableReporter& state) {
  const int columns = ColumnCount(state);
  // Child indexes are ints: beyond them the records have no cells.
  return columns == 0 ? 0 : AccessibleRows(state.grid->Logic().RecordCount(), columns);
}

bool EditorShown(const TableReporter& state) {
  return state.grid != nullptr && state.grid->Logic().EditorOpen() &&
         state.grid->EditorWidget() != nullptr;
}

// Headers and cells, without the editor.
int CellChildren(const TableReporter& state) {
  return AccessibleCellChildren(RowCount(state), ColumnCount(state));
}

CellKey CurrentCell(const TableReporter& state) {
  if (state.grid == nullptr) return kNoCell;
  const GridController& grid = state.grid->Logic();
  const CellKey key{grid.CurrentRecord(), grid.CurrentColumn()};
  if (key.record < 0 || key.column < 0 || key.record >= RowCount(state)) return kNoCell;
  return key;
}

AtkObject* RefCell(AtkObject* table, TableReporter& state, CellKey key) {
  if (key.column < 0 || key.column >= ColumnCount(state)) return nullptr;
  if (key.record == kHeaderRecord) {
    AtkObject* header = state.cells.Header(key.column);
    if (header == nullptr)
      header = state.cells.KeepHeader(key.column, GObjectPtr<AtkObject>(GridCellAccessibleNew(
                                                      table, state, key.record, key.column)));
    return ATK_OBJECT(g_object_ref(header));
  }
  if (key.record < 0 || key.record >= RowCount(state)) return nullptr;
  GObjectPtr<AtkObject> cell = TakeReference(state.cells.Find(key));
  if (cell == nullptr) {
    cell.reset(GridCellAccessibleNew(table, state, key.record, key.column));
    state.cells.Add(key, cell.get());
  }
  state.cells.Remember(cell.get());
  return cell.release();
}

// Cuts every cell off the table: readers must ask again.
void DropCells(TableReporter& state) {
  state.cells.Drop();
}

std::vector<const TField*> ColumnOrder(const TableReporter& state) {
  std::vector<const TField*> order;
  if (ColumnCount(state) == 0) return order;
  for (const GridColumn& column : state.grid->Logic().Columns().All())
    order.push_back(column.field);
  return order;
}

std::string Title(const TableReporter& state, int column) {
  const std::string& title = state.grid->Logic().Columns().At(column).title;
  return DrawableText(title, title.size());
}

// [SECTION] AtkObject

void pv_accessible_table_init(PvAccessibleTable* self) {
  self->state = new TableReporter();
  self->state->object = ATK_OBJECT(self);
}

void Finalize(GObject* object) {
  TableReporter* state = reinterpret_cast<PvAccessibleTable*>(object)->state;
  if (state->grid != nullptr) state->grid->Logic().RemoveClient(state);
  DropCells(*state);
  delete state;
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
  return GuardedAnswer(state.grid, 0, [&](GridWidgetParts&) {
    return CellChildren(state) + (EditorShown(state) ? 1 : 0);
  });
}

AtkObject* RefChild(AtkObject* object, gint index) {
  TableReporter& state = StateOf(object);
  return GuardedAnswer(state.grid, static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
    const AccessibleCellPlace place = AccessibleCellAt(index, RowCount(state), ColumnCount(state));
    if (place.column >= 0) return RefCell(object, state, {place.row, place.column});
    if (index == CellChildren(state) && EditorShown(state))
      return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(state.grid->EditorWidget())));
    return static_cast<AtkObject*>(nullptr);
  });
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  const TableReporter& state = StateOf(object);
  GtkWidget* widget = WidgetOf(object);
  if (state.grid == nullptr || widget == nullptr) {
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
  if (state.grid->Logic().Focused()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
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
      GuardedAnswer(StateOf(object).grid, AccessibleRect{}, [&](GridWidgetParts&) {
        return WidgetExtents(WidgetOf(object), atk_object_get_parent(object), coords);
      });
  PutExtents(rect, x, y, width, height);
}

AtkObject* RefAccessibleAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
  AtkObject* object = ATK_OBJECT(component);
  TableReporter& state = StateOf(object);
  return GuardedAnswer(state.grid, static_cast<AtkObject*>(nullptr), [&](GridWidgetParts& widget) {
    const GridController& grid = widget.Logic();
    AtkObject* none = nullptr;
    GtkWidget* area = state.grid->CellWidget();
    int ax = 0;
    int ay = 0;
    if (!PointInWidgetWindow(area, atk_object_get_parent(object), x, y, coords, &ax, &ay))
      return none;
    if (EditorShown(state)) {
      GtkAllocation editor;
      gtk_widget_get_allocation(state.grid->EditorWidget(), &editor);
      if (ax >= editor.x && ax < editor.x + editor.width && ay >= editor.y &&
          ay < editor.y + editor.height)
        return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(state.grid->EditorWidget())));
    }
    const GridHit hit = grid.Geometry().HitTest(ax, ay);
    if (hit.area == GridArea::Title) return RefCell(object, state, {kHeaderRecord, hit.column});
    if (hit.area == GridArea::Cell && grid.RecordAtRow(hit.row) >= 0)
      return RefCell(object, state, {grid.RecordAtRow(hit.row), hit.column});
    return none;
  });
}

gboolean GrabFocus(AtkComponent* component) {
  const TableReporter& state = StateOf(component);
  return GuardedAnswer(state.grid, FALSE, [&](GridWidgetParts&) -> gboolean {
    if (!state.grid->Control().CanFocus()) return FALSE;
    state.grid->Control().SetFocus();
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

bool InTable(const TableReporter& state, gint row, gint column) {
  return row >= 0 && column >= 0 && row < RowCount(state) && column < ColumnCount(state);
}

AtkObject* RefAt(AtkTable* table, gint row, gint column) {
  AtkObject* object = ATK_OBJECT(table);
  TableReporter& state = StateOf(table);
  return GuardedAnswer(state.grid, static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
    return InTable(state, row, column) ? RefCell(object, state, {row, column}) : nullptr;
  });
}

gint GetIndexAt(AtkTable* table, gint row, gint column) {
  const TableReporter& state = StateOf(table);
  if (row < 0) return -1;  // headers are not asked for by row
  return AccessibleChildIndex(row, column, RowCount(state), ColumnCount(state));
}

gint GetColumnAtIndex(AtkTable* table, gint index) {
  const TableReporter& state = StateOf(table);
  return AccessibleCellAt(index, RowCount(state), ColumnCount(state)).column;
}

gint GetRowAtIndex(AtkTable* table, gint index) {
  const TableReporter& state = StateOf(table);
  return AccessibleCellAt(index, RowCount(state), ColumnCount(state)).row;  // -1 for headers
}

gint GetNColumns(AtkTable* table) {
  return ColumnCount(StateOf(table));
}

gint GetNRows(AtkTable* table) {
  return RowCount(StateOf(table));
}

gint GetExtentAt(AtkTable* table, gint row, gint column) {
  return InTable(StateOf(table), row, column) ? 1 : 0;
}

const gchar* GetColumnDescription(AtkTable* table, gint column) {
  const TableReporter& state = StateOf(table);
  if (column < 0 || column >= ColumnCount(state) ||
      static_cast<size_t>(column) >= state.titles.size())
    return nullptr;
  return state.titles[column].c_str();
}

AtkObject* GetColumnHeader(AtkTable* table, gint column) {
  AtkObject* object = ATK_OBJECT(table);
  TableReporter& state = StateOf(table);
  return GuardedAnswer(state.grid, static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
    AtkObject* header = RefCell(object, state, {kHeaderRecord, column});
    // The table keeps its headers; the caller gets no reference.
    if (header != nullptr) g_object_unref(header);
    return header;
  });
}

gboolean IsSelected(AtkTable* table, gint row, gint column) {
  const CellKey current = CurrentCell(StateOf(table));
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
  return CurrentCell(StateOf(selection)) != kNoCell ? 1 : 0;
}

AtkObject* RefSelection(AtkSelection* selection, gint index) {
  AtkObject* object = ATK_OBJECT(selection);
  TableReporter& state = StateOf(selection);
  return GuardedAnswer(state.grid, static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
    const CellKey current = CurrentCell(state);
    return index == 0 && current != kNoCell ? RefCell(object, state, current) : nullptr;
  });
}

gboolean IsChildSelected(AtkSelection* selection, gint index) {
  const TableReporter& state = StateOf(selection);
  const CellKey current = CurrentCell(state);
  if (current == kNoCell) return FALSE;
  return index ==
         AccessibleChildIndex(current.record, current.column, RowCount(state), ColumnCount(state));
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

void NotifyCell(TableReporter& state, CellKey key, AtkStateType type, bool on) {
  if (AtkObject* cell = state.cells.Find(key)) atk_object_notify_state_change(cell, type, on);
}

// The columns now show other fields, or the same ones in another order:
// readers drop every cell.
void ColumnsChanged(AtkObject* table, TableReporter& state, std::vector<const TField*> order) {
  const int rows = RowCount(state);
  const int old_rows = state.rows;
  const int old_columns = static_cast<int>(state.order.size());
  const bool moved = order.size() == state.order.size() && !order.empty() &&
                     std::is_permutation(order.begin(), order.end(), state.order.begin());
  state.order = std::move(order);
  state.rows = rows;
  state.titles.clear();
  for (int c = 0; c < ColumnCount(state); ++c) state.titles.push_back(Title(state, c));
  DropCells(state);
  if (moved) {
    g_signal_emit_by_name(table, "column-reordered");
  } else {
    if (old_rows > 0) g_signal_emit_by_name(table, "row-deleted", 0, old_rows);
    if (old_columns > 0) g_signal_emit_by_name(table, "column-deleted", 0, old_columns);
    const int columns = static_cast<int>(state.order.size());
    if (columns > 0) g_signal_emit_by_name(table, "column-inserted", 0, columns);
    if (rows > 0) g_signal_emit_by_name(table, "row-inserted", 0, rows);
  }
}

// Records came or went under the same columns.
void RowsChanged(AtkObject* table, TableReporter& state, int rows) {
  const int old_rows = state.rows;
  state.rows = rows;
  if (rows > old_rows) {
    g_signal_emit_by_name(table, "row-inserted", old_rows, rows - old_rows);
  } else {
    DropCells(state);
    g_signal_emit_by_name(table, "row-deleted", rows, old_rows - rows);
  }
}

void SyncShape(AtkObject* table, TableReporter& state) {
  std::vector<const TField*> order = ColumnOrder(state);
  if (order != state.order)
    ColumnsChanged(table, state, std::move(order));
  else if (const int rows = RowCount(state); rows != state.rows)
    RowsChanged(table, state, rows);
}

void SyncScrolling(AtkObject* table, TableReporter& state, const GridController& grid) {
  if (grid.TopRecord() == state.top && grid.HOffset() == state.h_offset) return;
  state.top = grid.TopRecord();
  state.h_offset = grid.HOffset();
  g_signal_emit_by_name(table, "visible-data-changed");
}

void SyncFocus(AtkObject* table, TableReporter& state, const GridController& grid) {
  if (grid.Focused() == state.focused) return;
  state.focused = grid.Focused();
  atk_object_notify_state_change(table, ATK_STATE_FOCUSED, state.focused);
  NotifyCell(state, state.active, ATK_STATE_FOCUSED, state.focused);
  if (!state.focused) g_signal_emit_by_name(table, "focus-event", FALSE);
}

// Compares the grid with what readers were last told and tells them the
// difference: columns and rows, scrolling, focus.
void Sync(AtkObject* table, TableReporter& state) {
  if (state.grid == nullptr) return;
  const GridController& grid = state.grid->Logic();
  SyncShape(table, state);
  SyncScrolling(table, state, grid);
  SyncFocus(table, state, grid);
}

void TableReporter::ViewChanged() {
  Sync(object, *this);
}

void TableReporter::CurrentCellChanged() {
  Sync(object, *this);
  const CellKey current = CurrentCell(*this);
  if (current == active) return;
  NotifyCell(*this, active, ATK_STATE_SELECTED, false);
  if (focused) NotifyCell(*this, active, ATK_STATE_FOCUSED, false);
  active = current;
  if (current != kNoCell) {
    const GObjectPtr<AtkObject> cell(RefCell(object, *this, current));
    atk_object_notify_state_change(cell.get(), ATK_STATE_SELECTED, TRUE);
    if (focused) atk_object_notify_state_change(cell.get(), ATK_STATE_FOCUSED, TRUE);
    g_signal_emit_by_name(object, "active-descendant-changed", cell.get());
  }
  g_signal_emit_by_name(object, "selection-changed");
}

// The data set opened or closed.
void TableReporter::ModelChanged() {
  Sync(object, *this);
  g_signal_emit_by_name(object, "model-changed");
}

void TableReporter::FocusGained() {
  Sync(object, *this);
  g_signal_emit_by_name(object, "focus-event", TRUE);
}

void TableReporter::EditorChanged() {
  Sync(object, *this);
  GtkWidget* editor = grid != nullptr ? grid->EditorWidget() : nullptr;
  if (editor == nullptr) return;
  AtkObject* entry = gtk_widget_get_accessible(editor);
  const bool open = EditorShown(*this);
  // The editor shows the current cell's text; its column names it.
  const int column = grid->Logic().CurrentColumn();
  if (open && column >= 0 && column < ColumnCount(*this))
    atk_object_set_name(entry, Title(*this, column).c_str());
  if (open == editor_open) return;
  editor_open = open;
  g_signal_emit_by_name(object, open ? "children-changed::add" : "children-changed::remove",
                        CellChildren(*this), entry);
}

// [SECTION] For the cells

int TableReporter::TableRows() const {
  return RowCount(*this);
}

int TableReporter::TableColumns() const {
  return ColumnCount(*this);
}

AtkObject* TableReporter::RefColumnHeader(int column) {
  return RefCell(object, *this, {kHeaderRecord, column});
}

void TableReporter::ForgetCell(AtkObject* cell) {
  cells.Forget({GridCellAccessibleRecord(cell), GridCellAccessibleColumn(cell)}, cell);
}

}  // namespace

AtkObject* AccessibleTableNew(GridWidgetParts& grid, GtkWidget* widget) {
  auto* table = ATK_OBJECT(g_object_new(pv_accessible_table_get_type(), nullptr));
  gtk_accessible_set_widget(GTK_ACCESSIBLE(table), widget);
  table->role = ATK_ROLE_TABLE;
  table->layer = ATK_LAYER_WIDGET;
  TableReporter& state = StateOf(table);
  state.grid = &grid;
  // Start from what the grid shows now, without news about it.
  state.order = ColumnOrder(state);
  state.rows = RowCount(state);
  for (int c = 0; c < ColumnCount(state); ++c) state.titles.push_back(Title(state, c));
  state.top = grid.Logic().TopRecord();
  state.h_offset = grid.Logic().HOffset();
  state.focused = grid.Logic().Focused();
  state.active = CurrentCell(state);
  state.editor_open = EditorShown(state);
  grid.Logic().AddClient(&state);
  return table;
}

void AccessibleTableDetach(AtkObject* table) {
  if (!IsTable(table)) return;
  TableReporter& state = StateOf(table);
  if (state.grid == nullptr) return;
  state.grid->Logic().RemoveClient(&state);
  state.grid = nullptr;
  gtk_accessible_set_widget(GTK_ACCESSIBLE(table), nullptr);
  DropCells(state);
  state.order.clear();
  state.titles.clear();
  state.rows = 0;
  state.active = kNoCell;
  atk_object_notify_state_change(table, ATK_STATE_DEFUNCT, TRUE);
}
