// The grid widget as its accessibility objects see it: the interface the
// widget implements for them. The objects ask for each part every time,
// so they never hold one the widget may have replaced or destroyed, and
// never need the widget's class.
#pragma once

#include <gtk/gtk.h>

#include "grid/GridController.h"
#include "toolkit/Control.h"

class GridWidgetParts {
 public:
  // The control: it takes the focus and is the sender of the objects'
  // guarded work.
  virtual TControl& Control() = 0;
  // The grid's logic: columns, current cell, cell contents.
  virtual GridController& Logic() = 0;
  // The widget parts a reader may point at: null before the widget exists
  // and after it went.
  virtual GtkWidget* CellWidget() const = 0;
  virtual GtkWidget* EditorWidget() const = 0;

 protected:
  ~GridWidgetParts() = default;
};
