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
// The object reads everything from the grid when asked; it is a client of
// the grid's logic and tells readers what changed.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

#include "toolkit/a11y/GridWidgetParts.h"

// The table object of `grid`, whose outer widget is `widget`.
AtkObject* AccessibleTableNew(GridWidgetParts& grid, GtkWidget* widget);
// The grid is going away: from now on the object is an empty, defunct table.
void AccessibleTableDetach(AtkObject* table);
