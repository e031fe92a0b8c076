// What a cell of the grid's accessible table asks of the table it belongs
// to. The table cuts its cells off (GridCellAccessibleInvalidate) before
// it goes.
#pragma once

#include <atk/atk.h>

#include "toolkit/a11y/GridWidgetParts.h"

class CellHost {
 public:
  // The grid behind the table; null once it went away.
  virtual GridWidgetParts* TableGrid() const = 0;
  virtual int TableRows() const = 0;
  virtual int TableColumns() const = 0;
  // The header of `column` (a new reference); null when out of range.
  virtual AtkObject* RefColumnHeader(int column) = 0;
  // A cell of this table is being finalized.
  virtual void ForgetCell(AtkObject* cell) = 0;

 protected:
  ~CellHost() = default;
};
