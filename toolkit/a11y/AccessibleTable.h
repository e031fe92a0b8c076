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
// The object reads everything from the grid when asked. Behind it stands a
// TableReporter (TableReporter.h): a client of the grid's logic, which
// tells readers what changed and answers the questions; this file holds
// the object's type and its ATK interfaces, which ask the reporter.
//
// Which object a screen reader speaks for the row number: none of the
// grid's own, since it has no row header (the indicator column only marks
// the current record). Orca's "where am I" says "row 3 of 4" from the
// AtkTable interface here: the row at the cell's index in its parent
// (get_row_at_index of the cell's get_index_in_parent, plus one), out of
// get_n_rows (the reporter's RowCount). The cell's own AtkTableCell
// position (GridCellAccessible) tells the reader whether the row changed,
// which is when it reads the whole row; the number said first in a row
// read is the first column's value, not a row number.
// tests/e2e/orca_reading_e2e.py shows what Orca says.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

#include "toolkit/a11y/GridWidgetParts.h"

// The table object of `grid`, whose outer widget is `widget`.
AtkObject* AccessibleTableNew(GridWidgetParts& grid, GtkWidget* widget);
// The grid is going away: from now on the object is an empty, defunct table.
void AccessibleTableDetach(AtkObject* table);
