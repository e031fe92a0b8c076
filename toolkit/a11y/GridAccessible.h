// The data grid as a table for screen readers (ATK). Its rows are the data
// set's records, its columns the visible data columns in screen order (the
// indicator column is none of them); each column has a header object named
// by its title, and the current cell is the table's one selected, active
// cell. While the in-place editor is open it follows the cells as one more
// child.
//
// Child indexes: the column headers first (0 .. columns-1), then the cells
// row by row ((row + 1) * columns + column), then the editor. Cell objects
// are made when a reader asks for one; every question about counts or one
// cell costs the same for ten records as for millions. The row count stops
// where child indexes would no longer fit an int.
//
// The object reads everything from the grid when asked, and tells readers
// what changed through the News functions, which the grid's observer calls.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <cstdint>

class TDBGrid;

// The table object of `grid`, whose outer widget is `widget`.
AtkObject* GridAccessibleNew(TDBGrid& grid, GtkWidget* widget);
// The grid is going away: from now on the object is an empty, defunct table.
void GridAccessibleDetach(AtkObject* table);

// [News] from the grid; each tells readers what they need to hear.
// Something visible changed: counts, column order, scrolling or focus.
void GridAccessibleViewChanged(AtkObject* table);
void GridAccessibleCurrentCellChanged(AtkObject* table);
// The data set opened or closed.
void GridAccessibleModelChanged(AtkObject* table);
void GridAccessibleFocusGained(AtkObject* table);
void GridAccessibleEditorChanged(AtkObject* table);

// [For the cells]
// The grid behind the table; null once it went away.
TDBGrid* GridAccessibleGrid(AtkObject* table);
int GridAccessibleRowCount(AtkObject* table);
int GridAccessibleColumnCount(AtkObject* table);
// The cell of `record` in `column`, or the column's header for record -1
// (a new reference); null when out of range.
AtkObject* GridAccessibleRefCell(AtkObject* table, int64_t record, int column);
// A cell object of this table is being finalized.
void GridAccessibleForgetCell(AtkObject* table, AtkObject* cell);
