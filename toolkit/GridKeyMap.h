// Turns GDK and GTK+ input (keys, mouse buttons, wheel notches, scroll-bar
// gestures) into the grid's view of input.
#pragma once

#include <gtk/gtk.h>

#include <optional>

#include "grid/GridInput.h"

struct GridKeyPress {
  GridKey key = GridKey::Other;
  KeyModifiers modifiers;
};

// Printable characters typed without Ctrl or Alt become Character; with
// Ctrl (the clipboard keys among them) too, so that they are swallowed.
// Alt combinations and unknown keys are Other and stay with the window.
GridKeyPress GridKeyFromGdk(const GdkEventKey& event);

// Button 1 is Left, 2 Middle, any other Right.
MouseButton MouseButtonFromGdk(guint button);

// A wheel notch: up and down move through the records, left and right (and
// Shift with up and down, as GTK+ programs do) scroll sideways.
struct GridWheel {
  bool sideways = false;
  int notches = 0;  // positive: down or right
};
GridWheel GridWheelFromGdk(const GdkEventScroll& event);

// What a gesture on the vertical scroll bar means: arrows step, the trough
// pages, the ends go to the first and last record, and a jump is the thumb
// being dragged (Track). Nothing for kinds a scroll bar does not make.
std::optional<ScrollAction> ScrollActionFromGtk(GtkScrollType scroll);
