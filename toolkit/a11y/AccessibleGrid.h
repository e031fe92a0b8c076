// The grid widget as its accessibility objects see it. The grid widget
// implements it; the objects never need the widget's class, so the widget
// can own its accessibility without the two depending on each other.
#pragma once

#include <gtk/gtk.h>

#include "grid/GridController.h"
#include "toolkit/Control.h"

class AccessibleGrid {
 public:
  // The control: it takes the focus and is the sender of the objects'
  // guarded work.
  virtual TControl& GridControl() = 0;
  // The grid's logic: columns, current cell, cell contents.
  virtual GridController& Grid() = 0;
  // The widget parts a reader may point at; null before the widget exists.
  virtual GtkWidget* CellArea() const = 0;
  virtual GtkWidget* Editor() const = 0;

 protected:
  ~AccessibleGrid() = default;
};
