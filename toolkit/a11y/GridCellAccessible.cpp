// Index
//   [SECTION] Type
//   [SECTION] Place and content
//   [SECTION] AtkObject
//   [SECTION] AtkComponent
//   [SECTION] AtkTableCell
//   [SECTION] Check-box cells
//   [SECTION] Interface for the table
#include "toolkit/a11y/GridCellAccessible.h"

#include <algorithm>
#include <limits>
#include <string>

#include "grid/AccessibleIndexes.h"
#include "grid/CellContent.h"
#include "grid/DrawableText.h"
#include "toolkit/a11y/AccessibleExtents.h"
#include "toolkit/a11y/GuardedAnswer.h"

namespace {

// [SECTION] Type

struct CellState {
  // The table, until it cuts the cell off (GridCellAccessibleInvalidate),
  // which it does before it goes.
  AtkObject* table = nullptr;
  CellHost* host = nullptr;  // valid while `table` is set
  int64_t record = kHeaderRecord;
  int column = 0;
  std::string name;  // backs the pointer handed out by get_name
};

struct PvGridCellAccessible {
  AtkObject parent;
  CellState* state;
};

struct PvGridCellAccessibleClass {
  AtkObjectClass parent_class;
};

void ComponentInit(AtkComponentIface* iface);
void TableCellInit(AtkTableCellIface* iface);

G_DEFINE_TYPE_WITH_CODE(PvGridCellAccessible, pv_grid_cell_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE_CELL, TableCellInit))

CellState& StateOf(gpointer cell) {
  return *reinterpret_cast<PvGridCellAccessible*>(cell)->state;
}

void ForgetTable(CellState& state) {
  state.table = nullptr;
  state.host = nullptr;
}

void pv_grid_cell_accessible_init(PvGridCellAccessible* self) {
  self->state = new CellState();
}

void Finalize(GObject* object) {
  CellState& state = StateOf(object);
  if (state.table != nullptr) {
    state.host->ForgetCell(ATK_OBJECT(object));
    ForgetTable(state);
  }
  delete reinterpret_cast<PvGridCellAccessible*>(object)->state;
  G_OBJECT_CLASS(pv_grid_cell_accessible_parent_class)->finalize(object);
}

// [SECTION] Place and content

bool IsHeader(const CellState& state) {
  return state.record == kHeaderRecord;
}

// The grid, while the cell still stands for a place in it.
GridWidgetParts* LiveGrid(const CellState& state) {
  if (state.table == nullptr) return nullptr;
  GridWidgetParts* grid = state.host->TableGrid();
  if (grid == nullptr || state.column >= state.host->TableColumns()) return nullptr;
  if (!IsHeader(state) && state.record >= state.host->TableRows()) return nullptr;
  return grid;
}

// What the grid shows in a data cell: its one answer, which the painter
// and the editor take too.
CellContent DataCellOf(const GridController& grid, const CellState& state) {
  return grid.RecordCell(state.record, state.column);
}

// The cell's rectangle in the cell area's window.
AccessibleRect AreaRect(const GridController& grid, const CellState& state) {
  const GridGeometry geometry = grid.Geometry();
  const auto clamp = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                std::numeric_limits<int>::max() / 2));
  };
  AccessibleRect rect;
  rect.x = clamp(geometry.ColumnX(state.column));
  rect.width = geometry.ColumnWidth(state.column);
  const GridMetrics& metrics = geometry.Metrics();
  if (IsHeader(state)) {
    rect.height = metrics.title_height;
  } else {
    rect.y = geometry.RecordRowTop(state.record, grid.TopRecord());
    rect.height = metrics.row_height;
  }
  return rect;
}

bool OnScreen(GridWidgetParts& grid, const CellState& state) {
  GtkWidget* area = grid.CellWidget();
  if (area == nullptr || !gtk_widget_get_mapped(area)) return false;
  const GridController& logic = grid.Logic();
  const auto [first, last] = logic.Geometry().VisibleColumns();
  if (state.column < first || state.column >= last) return false;
  if (IsHeader(state)) return true;
  const int64_t top = logic.TopRecord();
  return state.record >= top && state.record < top + logic.RowsShown();
}

// [SECTION] AtkObject

const gchar* GetName(AtkObject* object) {
  CellState& state = StateOf(object);
  state.name = GuardedAnswer(LiveGrid(state), std::string(), [&](GridWidgetParts& grid) {
    const GridController& logic = grid.Logic();
    if (IsHeader(state)) {
      const std::string& title = logic.Columns().At(state.column).title;
      return DrawableText(title, title.size());
    }
    // A check box shows no text, so it has no name.
    const CellContent cell = DataCellOf(logic, state);
    if (cell.kind == CellContent::Kind::CheckBox) return std::string();
    return DrawableText(cell.text, cell.text.size());
  });
  return state.name.c_str();
}

AtkObject* GetParent(AtkObject* object) {
  return StateOf(object).table;
}

gint GetIndexInParent(AtkObject* object) {
  const CellState& state = StateOf(object);
  if (LiveGrid(state) == nullptr) return -1;
  if (IsHeader(state)) return state.column;
  return AccessibleChildIndex(state.record, state.column, state.host->TableRows(),
                              state.host->TableColumns());
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  const CellState& state = StateOf(object);
  const bool live = GuardedAnswer(LiveGrid(state), false, [&](GridWidgetParts& grid) {
    const GridController& logic = grid.Logic();
    for (AtkStateType s :
         {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_TRANSIENT})
      atk_state_set_add_state(states, s);
    if (OnScreen(grid, state)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
    if (IsHeader(state)) return true;
    atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
    atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    // The current cell is drawn selected whenever the set is open; it has
    // the focus while the grid has.
    if (logic.CurrentRecord() == state.record && logic.CurrentColumn() == state.column) {
      atk_state_set_add_state(states, ATK_STATE_SELECTED);
      if (logic.Focused()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    }
    if (const CellContent cell = DataCellOf(logic, state);
        cell.kind == CellContent::Kind::CheckBox) {
      atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
      if (cell.check == CheckState::Ticked) atk_state_set_add_state(states, ATK_STATE_CHECKED);
      if (cell.check == CheckState::Mixed) atk_state_set_add_state(states, ATK_STATE_INDETERMINATE);
    }
    return true;
  });
  if (!live) {
    atk_state_set_clear_states(states);
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
  }
  return states;
}

void pv_grid_cell_accessible_class_init(PvGridCellAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  AtkObjectClass* atk_class = ATK_OBJECT_CLASS(klass);
  atk_class->get_name = GetName;
  atk_class->get_parent = GetParent;
  atk_class->get_index_in_parent = GetIndexInParent;
  atk_class->ref_state_set = RefStateSet;
}

// [SECTION] AtkComponent

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coords) {
  const CellState& state = StateOf(component);
  const AccessibleRect rect =
      GuardedAnswer(LiveGrid(state), AccessibleRect{}, [&](GridWidgetParts& grid) {
        return WindowRectExtents(grid.CellWidget(), AreaRect(grid.Logic(), state), state.table,
                                 coords);
      });
  PutExtents(rect, x, y, width, height);
}

AtkLayer GetLayer(AtkComponent*) {
  return ATK_LAYER_WIDGET;
}

void ComponentInit(AtkComponentIface* iface) {
  iface->get_extents = GetExtents;
  iface->get_layer = GetLayer;
}

// [SECTION] AtkTableCell

gint GetSpan(AtkTableCell*) {
  return 1;
}

// Readers compare it with the last cell's to tell a new row (and then read
// the whole row); the row number they say comes from the table
// (AccessibleTable.h).
gboolean GetPosition(AtkTableCell* cell, gint* row, gint* column) {
  const CellState& state = StateOf(cell);
  if (LiveGrid(state) == nullptr) return FALSE;
  *row = static_cast<gint>(state.record);
  *column = state.column;
  return TRUE;
}

gboolean GetRowColumnSpan(AtkTableCell* cell, gint* row, gint* column, gint* row_span,
                          gint* column_span) {
  *row_span = 1;
  *column_span = 1;
  return GetPosition(cell, row, column);
}

GPtrArray* GetColumnHeaderCells(AtkTableCell* cell) {
  GPtrArray* headers = g_ptr_array_new_with_free_func(g_object_unref);
  const CellState& state = StateOf(cell);
  if (LiveGrid(state) != nullptr && !IsHeader(state)) {
    if (AtkObject* header = state.host->RefColumnHeader(state.column))
      g_ptr_array_add(headers, header);
  }
  return headers;
}

GPtrArray* GetRowHeaderCells(AtkTableCell*) {
  // The indicator column marks the current record only; it heads no row.
  return g_ptr_array_new_with_free_func(g_object_unref);
}

AtkObject* GetTable(AtkTableCell* cell) {
  AtkObject* table = StateOf(cell).table;
  return table != nullptr ? ATK_OBJECT(g_object_ref(table)) : nullptr;
}

void TableCellInit(AtkTableCellIface* iface) {
  iface->get_column_span = GetSpan;
  iface->get_row_span = GetSpan;
  iface->get_position = GetPosition;
  iface->get_row_column_span = GetRowColumnSpan;
  iface->get_column_header_cells = GetColumnHeaderCells;
  iface->get_row_header_cells = GetRowHeaderCells;
  iface->get_table = GetTable;
}

// [SECTION] Check-box cells

// A check-box cell is a table cell like the others, so that readers place
// it in its row and column; its states tell ticked, cleared and mixed (ATK's indeterminate), and
// its actions are the ones a list's check-box cells offer, which readers
// look for before they speak the state. The grid is read-only: they change
// nothing.
struct PvGridCheckCellAccessible {
  PvGridCellAccessible parent;
};

struct PvGridCheckCellAccessibleClass {
  PvGridCellAccessibleClass parent_class;
};

void ActionInit(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(PvGridCheckCellAccessible, pv_grid_check_cell_accessible,
                        pv_grid_cell_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))

void pv_grid_check_cell_accessible_init(PvGridCheckCellAccessible*) {}

void pv_grid_check_cell_accessible_class_init(PvGridCheckCellAccessibleClass*) {}

constexpr const char* kActionNames[] = {"toggle", "activate"};
constexpr gint kActions = 2;

gboolean DoAction(AtkAction*, gint) {
  return FALSE;  // read-only: nothing to do
}

gint GetNActions(AtkAction*) {
  return kActions;
}

const gchar* GetActionName(AtkAction*, gint index) {
  return index >= 0 && index < kActions ? kActionNames[index] : nullptr;
}

const gchar* GetActionDescription(AtkAction*, gint index) {
  return index >= 0 && index < kActions ? "Does nothing: the grid is read-only" : nullptr;
}

void ActionInit(AtkActionIface* iface) {
  iface->do_action = DoAction;
  iface->get_n_actions = GetNActions;
  iface->get_name = GetActionName;
  iface->get_localized_name = GetActionName;
  iface->get_description = GetActionDescription;
}

}  // namespace

// [SECTION] Interface for the table

AtkObject* GridCellAccessibleNew(AtkObject* table, CellHost& host, int64_t record, int column) {
  // The kind stays for the cell's life: the table drops its cells whenever
  // the columns change.
  GridWidgetParts* grid = record == kHeaderRecord ? nullptr : host.TableGrid();
  const bool check_box =
      grid != nullptr && column >= 0 && column < host.TableColumns() &&
      grid->Logic().RecordCell(record, column).kind == CellContent::Kind::CheckBox;
  auto* cell = ATK_OBJECT(g_object_new(
      check_box ? pv_grid_check_cell_accessible_get_type() : pv_grid_cell_accessible_get_type(),
      nullptr));
  CellState& state = StateOf(cell);
  state.table = table;
  state.host = &host;
  state.record = record;
  state.column = column;
  cell->role = IsHeader(state) ? ATK_ROLE_TABLE_COLUMN_HEADER : ATK_ROLE_TABLE_CELL;
  cell->layer = ATK_LAYER_WIDGET;
  return cell;
}

int64_t GridCellAccessibleRecord(AtkObject* cell) {
  return StateOf(cell).record;
}

int GridCellAccessibleColumn(AtkObject* cell) {
  return StateOf(cell).column;
}

void GridCellAccessibleInvalidate(AtkObject* cell) {
  CellState& state = StateOf(cell);
  if (state.table == nullptr) return;
  ForgetTable(state);
  atk_object_notify_state_change(cell, ATK_STATE_DEFUNCT, TRUE);
}
