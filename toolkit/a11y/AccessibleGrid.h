// The grid widget as its accessibility objects see it: the parts they read,
// held by reference. The widget makes one of these for its accessibility;
// the objects never need the widget's class, so the two do not depend on
// each other.
#pragma once

#include <gtk/gtk.h>

#include "grid/GridController.h"
#include "toolkit/Control.h"

class AccessibleGrid {
 public:
  // `cell_area` and `editor` are the widget's own pointers, read each time
  // they are asked for: null before the widget exists and after it went.
  AccessibleGrid(TControl& control, GridController& logic, GtkWidget* const& cell_area,
                 GtkWidget* const& editor)
      : control_(control), logic_(logic), cell_area_(cell_area), editor_(editor) {}
  AccessibleGrid(const AccessibleGrid&) = delete;
  AccessibleGrid& operator=(const AccessibleGrid&) = delete;

  // The control: it takes the focus and is the sender of the objects'
  // guarded work.
  TControl& Control() const { return control_; }
  // The grid's logic: columns, current cell, cell contents.
  GridController& Logic() const { return logic_; }
  // The widget parts a reader may point at.
  GtkWidget* CellWidget() const { return cell_area_; }
  GtkWidget* EditorWidget() const { return editor_; }

 private:
  TControl& control_;
  GridController& logic_;
  GtkWidget* const& cell_area_;
  GtkWidget* const& editor_;
};
