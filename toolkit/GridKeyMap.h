// Turns a GDK key press into the grid's view of keys.
#pragma once

#include <gdk/gdk.h>

#include "grid/GridInput.h"

struct GridKeyPress {
  GridKey key = GridKey::Other;
  KeyModifiers modifiers;
};

// Printable characters typed without Ctrl or Alt become Character; with
// Ctrl (the clipboard keys among them) too, so that they are swallowed.
// Alt combinations and unknown keys are Other and stay with the window.
GridKeyPress GridKeyFromGdk(const GdkEventKey& event);

// A wheel notch: up and down move through the records, left and right (and
// Shift with up and down, as GTK+ programs do) scroll sideways.
struct GridWheel {
  bool sideways = false;
  int notches = 0;  // positive: down or right
};
GridWheel GridWheelFromGdk(const GdkEventScroll& event);
