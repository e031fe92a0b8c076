// Where accessible objects lie on screen, in the frame of reference a
// screen reader asks for: the screen, the top-level window, or the
// object's accessible parent.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

struct AccessibleRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The screen position of the origin of `coords` for an object shown inside
// `widget` whose accessible parent is `parent` (may be null). (0, 0) for the
// screen, and while the widget has no window.
void AccessibleOrigin(GtkWidget* widget, AtkObject* parent, AtkCoordType coords, int* x, int* y);

// The widget's allocation in `coords`; all zero while it is not realized.
AccessibleRect WidgetExtents(GtkWidget* widget, AtkObject* parent, AtkCoordType coords);

// `rect`, given in the coordinates of `widget`'s own window, in `coords`;
// all zero while the widget is not realized.
AccessibleRect WindowRectExtents(GtkWidget* widget, AccessibleRect rect, AtkObject* parent,
                                 AtkCoordType coords);

// The point (x, y) given in `coords`, in the coordinates of `widget`'s own
// window. False while the widget is not realized.
bool PointInWidgetWindow(GtkWidget* widget, AtkObject* parent, int x, int y, AtkCoordType coords,
                         int* window_x, int* window_y);

// Hands `rect` out through AtkComponent's get_extents pointers.
void PutExtents(const AccessibleRect& rect, gint* x, gint* y, gint* width, gint* height);
