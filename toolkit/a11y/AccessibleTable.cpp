// Index
//   [SECTION] Type
//   [SECTION] AtkObject
//   [SECTION] AtkComponent
//   [SECTION] AtkTable
//   [SECTION] AtkSelection
#include "toolkit/a11y/AccessibleTable.h"

#include "grid/AccessibleIndexes.h"
#include "toolkit/a11y/AccessibleExtents.h"
#include "toolkit/a11y/GridCellAccessible.h"
#include "toolkit/a11y/GuardedAnswer.h"
#include "toolkit/a11y/TableReporter.h"

namespace {

// [SECTION] Type

struct PvAccessibleTable {
  // The parent instance must stay the first member, since GObject treats a pointer to this struct
  // as a pointer to its parent type.
  GtkAccessible parent;
  // Owned: made in pv_accessible_table_init and deleted in Finalize.
  TableReporter* reporter;
};

struct PvAccessibleTableClass {
  GtkAccessibleClass parent_class;
};

void ComponentInit(AtkComponentIface* iface);
void TableInit(AtkTableIface* iface);
void SelectionInit(AtkSelectionIface* iface);

// Defines pv_accessible_table_get_type and pv_accessible_table_parent_class, and expects functions
// called pv_accessible_table_init and pv_accessible_table_class_init, so those names cannot change
// on their own. The three interface initialisers are declared above because the macro refers to
// them.
G_DEFINE_TYPE_WITH_CODE(PvAccessibleTable, pv_accessible_table, GTK_TYPE_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, TableInit)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, SelectionInit))

bool IsTable(gpointer object) {
  // Lets AccessibleTableDetach accept null or an accessible of another type without touching it.
  return object != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(object, pv_accessible_table_get_type());
}

// The cast is unchecked, so `table` must be an instance of this type, under whichever of its
// interfaces it arrives.
TableReporter& ReporterOf(gpointer table) {
  return *reinterpret_cast<PvAccessibleTable*>(table)->reporter;
}

// Null once the widget is destroyed, because an accessible may outlive its widget; callers must
// check.
GtkWidget* WidgetOf(gpointer table) {
  return gtk_accessible_get_widget(GTK_ACCESSIBLE(table));
}

// [SECTION] AtkObject

void pv_accessible_table_init(PvAccessibleTable* self) {
  // Runs inside g_object_new, before AccessibleTableNew sets the widget and attaches the grid, so
  // the reporter starts without either.
  self->reporter = new TableReporter(ATK_OBJECT(self));
}

void Finalize(GObject* object) {
  delete reinterpret_cast<PvAccessibleTable*>(object)->reporter;
  // Chaining up comes last: the parent's finalize ends in freeing the instance.
  G_OBJECT_CLASS(pv_accessible_table_parent_class)->finalize(object);
}

// A parent set explicitly wins; otherwise it is the accessible of the GTK+ parent. Either way the
// caller gets no reference of its own.
AtkObject* GetParent(AtkObject* object) {
  if (object->accessible_parent != nullptr) return object->accessible_parent;
  GtkWidget* widget = WidgetOf(object);
  GtkWidget* parent = widget != nullptr ? gtk_widget_get_parent(widget) : nullptr;
  return parent != nullptr ? gtk_widget_get_accessible(parent) : nullptr;
}

// Counts among the GTK+ container's children, and gives -1 without a container. Only the list is
// freed, as its elements are borrowed.
gint GetIndexInParent(AtkObject* object) {
  GtkWidget* widget = WidgetOf(object);
  GtkWidget* parent = widget != nullptr ? gtk_widget_get_parent(widget) : nullptr;
  if (parent == nullptr || !GTK_IS_CONTAINER(parent)) return -1;
  GList* children = gtk_container_get_children(GTK_CONTAINER(parent));
  const gint index = g_list_index(children, widget);
  g_list_free(children);
  return index;
}

// The editor, while shown, counts as one extra child after the cells. With CellChildren() at 12
// there are 13 children, and index 12 is the editor; RefChild relies on the same layout.
gint GetNChildren(AtkObject* object) {
  const TableReporter& reporter = ReporterOf(object);
  return GuardedAnswer(reporter.TableGrid(), 0, [&](GridWidgetParts&) {
    return reporter.CellChildren() + (reporter.EditorShown() ? 1 : 0);
  });
}

AtkObject* RefChild(AtkObject* object, gint index) {
  TableReporter& reporter = ReporterOf(object);
  return GuardedAnswer(
      reporter.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
        const AccessibleCellPlace place =
            AccessibleCellAt(index, reporter.RowCount(), reporter.ColumnCount());
        // The column decides whether the index hit something, not the row: a header comes back
        // with row -1 and a valid column.
        if (place.column >= 0) return reporter.RefCell({place.row, place.column});
        if (index == reporter.CellChildren() && reporter.EditorShown())
          return ATK_OBJECT(
              g_object_ref(gtk_widget_get_accessible(reporter.TableGrid()->EditorWidget())));
        return static_cast<AtkObject*>(nullptr);
      });
}

// Builds the whole set here without asking the parent class; the caller owns the result.
AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  const TableReporter& reporter = ReporterOf(object);
  GtkWidget* widget = WidgetOf(object);
  // Once the grid or widget is gone, DEFUNCT is the only state given, and the code below may count
  // on both being there.
  if (reporter.TableGrid() == nullptr || widget == nullptr) {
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
    // Visible means that the widget is meant to be shown, showing that it is mapped too, so the
    // second is added only together with the first.
    if (gtk_widget_get_mapped(widget)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  }
  // Focus is read from the grid's logic, not from the GTK+ widget.
  if (reporter.TableGrid()->Logic().Focused()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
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
      GuardedAnswer(ReporterOf(object).TableGrid(), AccessibleRect{}, [&](GridWidgetParts&) {
        // atk_object_get_parent leads back to GetParent above, so ATK_XY_PARENT is measured from
        // the same parent that readers see.
        return WidgetExtents(WidgetOf(object), atk_object_get_parent(object), coords);
      });
  // Written outside the guarded part, so the caller's pointers are filled whatever the answer was.
  PutExtents(rect, x, y, width, height);
}

// Turns the point into coordinates of the cell area, then looks at the editor, the column titles
// and the cells in that order. The result carries a reference for the caller; a point that hits
// none of them gives null.
AtkObject* RefAccessibleAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
  AtkObject* object = ATK_OBJECT(component);
  TableReporter& reporter = ReporterOf(object);
  return GuardedAnswer(
      reporter.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts& parts) {
        const GridController& grid = parts.Logic();
        AtkObject* none = nullptr;
        GtkWidget* area = parts.CellWidget();
        int ax = 0;
        int ay = 0;
        // Also covers a null or unrealized cell area, for which PointInWidgetWindow returns false
        // and sets neither ax nor ay.
        if (!PointInWidgetWindow(area, atk_object_get_parent(object), x, y, coords, &ax, &ay))
          return none;
        // The editor comes before the hit test because it lies over a cell, which would otherwise
        // be returned in its place.
        if (reporter.EditorShown()) {
          GtkAllocation editor;
          gtk_widget_get_allocation(parts.EditorWidget(), &editor);
          // The far edges are outside: an editor at x 40 with width 100 takes 40 to 139.
          if (ax >= editor.x && ax < editor.x + editor.width && ay >= editor.y &&
              ay < editor.y + editor.height)
            return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(parts.EditorWidget())));
        }
        const GridHit hit = grid.Geometry().HitTest(ax, ay);
        if (hit.area == GridArea::Title) return reporter.RefCell({kHeaderRecord, hit.column});
        // A hit names a row on display, whereas cells are keyed by record. RecordAtRow translates,
        // and a negative result means that no record stands there.
        if (hit.area == GridArea::Cell && grid.RecordAtRow(hit.row) >= 0)
          return reporter.RefCell({grid.RecordAtRow(hit.row), hit.column});
        return none;
      });
}

gboolean GrabFocus(AtkComponent* component) {
  const TableReporter& reporter = ReporterOf(component);
  // The return type has to be spelled out: in C++ FALSE is an int and TRUE, being its negation, a
  // bool, so the returns would not agree on one type.
  return GuardedAnswer(reporter.TableGrid(), FALSE, [&](GridWidgetParts&) -> gboolean {
    if (!reporter.TableGrid()->Control().CanFocus()) return FALSE;
    reporter.TableGrid()->Control().SetFocus();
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
  TableReporter& reporter = ReporterOf(table);
  return GuardedAnswer(
      reporter.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
        // Out-of-range positions, negative rows included, are answered with null before RefCell is
        // asked.
        return reporter.InTable(row, column) ? reporter.RefCell({row, column}) : nullptr;
      });
}

// Goes the opposite way to GetColumnAtIndex and GetRowAtIndex. All three use the same current row
// and column counts, so an index is meaningful only until those change.
gint GetIndexAt(AtkTable* table, gint row, gint column) {
  const TableReporter& reporter = ReporterOf(table);
  if (row < 0) return -1;  // headers are not asked for by row
  return AccessibleChildIndex(row, column, reporter.RowCount(), reporter.ColumnCount());
}

// Negative for an index that is no cell or header, such as the editor's; RefChild tests for the
// same.
gint GetColumnAtIndex(AtkTable* table, gint index) {
  const TableReporter& reporter = ReporterOf(table);
  return AccessibleCellAt(index, reporter.RowCount(), reporter.ColumnCount()).column;
}

// The row a reader says for a cell ("row 3 of 4" is this plus one, out of
// GetNRows; see AccessibleTable.h).
gint GetRowAtIndex(AtkTable* table, gint index) {
  const TableReporter& reporter = ReporterOf(table);
  return AccessibleCellAt(index, reporter.RowCount(), reporter.ColumnCount())
      .row;  // -1 for headers
}

gint GetNColumns(AtkTable* table) {
  return ReporterOf(table).ColumnCount();
}

gint GetNRows(AtkTable* table) {
  return ReporterOf(table).RowCount();
}

gint GetExtentAt(AtkTable* table, gint row, gint column) {
  // No cell spans others, so one function serves for both the row and the column extent: 1 inside
  // the table, 0 outside.
  return ReporterOf(table).InTable(row, column) ? 1 : 0;
}

const gchar* GetColumnDescription(AtkTable* table, gint column) {
  // The caller does not free the string, so it must stay valid after the return.
  return ReporterOf(table).ColumnDescription(column);
}

AtkObject* GetColumnHeader(AtkTable* table, gint column) {
  TableReporter& reporter = ReporterOf(table);
  return GuardedAnswer(reporter.TableGrid(), static_cast<AtkObject*>(nullptr),
                       [&](GridWidgetParts&) {
                         AtkObject* header = reporter.RefCell({kHeaderRecord, column});
                         // The table keeps its headers; the caller gets no reference.
                         if (header != nullptr) g_object_unref(header);
                         return header;
                       });
}

gboolean IsSelected(AtkTable* table, gint row, gint column) {
  const CellKey current = ReporterOf(table).CurrentCell();
  // The kNoCell test comes first so that asking for the very coordinates kNoCell is made of does
  // not yield TRUE when there is no current cell.
  return current != kNoCell && current == CellKey{row, column};
}

// Fits both the row and the column query. With a count of 0 and a null array the caller has
// nothing to free.
gint NoSelectedLines(AtkTable*, gint** selected) {
  // Whole rows or columns are never selected.
  if (selected != nullptr) *selected = nullptr;
  return 0;
}

// Serves the queries as well as the requests to change, since they share a signature and FALSE
// means both "not selected" and "not done".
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
  // The selection is the current cell alone, so the count is 0 or 1 and RefSelection accepts only
  // index 0.
  return ReporterOf(selection).CurrentCell() != kNoCell ? 1 : 0;
}

AtkObject* RefSelection(AtkSelection* selection, gint index) {
  TableReporter& reporter = ReporterOf(selection);
  return GuardedAnswer(
      reporter.TableGrid(), static_cast<AtkObject*>(nullptr), [&](GridWidgetParts&) {
        const CellKey current = reporter.CurrentCell();
        return index == 0 && current != kNoCell ? reporter.RefCell(current) : nullptr;
      });
}

// Here `index` counts the table's children, unlike in RefSelection, where it counts selected
// items. The current cell is therefore turned into its child index before comparing.
gboolean IsChildSelected(AtkSelection* selection, gint index) {
  const TableReporter& reporter = ReporterOf(selection);
  const CellKey current = reporter.CurrentCell();
  if (current == kNoCell) return FALSE;
  return index == AccessibleChildIndex(current.record, current.column, reporter.RowCount(),
                                       reporter.ColumnCount());
}

// Two refusals are needed because the slots differ in signature: adding and removing take an
// index, clearing and selecting all do not.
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

}  // namespace

// The widget and role are set before Attach, so the reporter starts work on a complete table
// object. The caller receives the reference that g_object_new made.
AtkObject* AccessibleTableNew(GridWidgetParts& grid, GtkWidget* widget) {
  auto* table = ATK_OBJECT(g_object_new(pv_accessible_table_get_type(), nullptr));
  gtk_accessible_set_widget(GTK_ACCESSIBLE(table), widget);
  table->role = ATK_ROLE_TABLE;
  table->layer = ATK_LAYER_WIDGET;
  ReporterOf(table).Attach(grid);
  return table;
}

// A reader may hold a reference to the table longer than the grid lives. Detaching parts the
// reporter from the grid without freeing the object, which goes with its last reference.
void AccessibleTableDetach(AtkObject* table) {
  if (IsTable(table)) ReporterOf(table).Detach();
}
