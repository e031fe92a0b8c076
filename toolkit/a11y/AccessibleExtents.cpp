/*
 * Converts rectangles and points between a widget's window and the frame a reader asks for, with
 * screen coordinates as the common ground. Going out adds the window's screen position and
 * subtracts AccessibleOrigin; PointInWidgetWindow does the reverse.
 */
#include "toolkit/a11y/AccessibleExtents.h"

void AccessibleOrigin(GtkWidget* widget, AtkObject* parent, AtkCoordType coords, int* x, int* y) {
  *x = 0;
  *y = 0;
  if (coords == ATK_XY_WINDOW) {
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (window != nullptr) gdk_window_get_origin(gdk_window_get_toplevel(window), x, y);
  } else if (coords == ATK_XY_PARENT && parent != nullptr && ATK_IS_COMPONENT(parent)) {
    int width = 0;
    int height = 0;
    // Asking in screen coordinates ends the chain here, as that frame needs no further parent. The
    // size is fetched only because the call returns it too.
    atk_component_get_extents(ATK_COMPONENT(parent), x, y, &width, &height, ATK_XY_SCREEN);
  }
}

namespace {
// `rect`, given in the coordinates of `window`, in `coords`.
AccessibleRect FromWindow(GdkWindow* window, AccessibleRect rect, GtkWidget* widget,
                          AtkObject* parent, AtkCoordType coords) {
  int window_x = 0;
  int window_y = 0;
  if (window != nullptr) gdk_window_get_origin(window, &window_x, &window_y);
  int origin_x = 0;
  int origin_y = 0;
  AccessibleOrigin(widget, parent, coords, &origin_x, &origin_y);
  // With the window at (300, 200) on screen and the frame's origin at (250, 180), a rect at (10,
  // 5) lands at (60, 25).
  rect.x += window_x - origin_x;
  rect.y += window_y - origin_y;
  return rect;
}
}  // namespace

AccessibleRect WidgetExtents(GtkWidget* widget, AtkObject* parent, AtkCoordType coords) {
  if (widget == nullptr || !gtk_widget_get_realized(widget)) return {};
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // A widget without a window of its own is placed in its parent's window.
  AccessibleRect rect{0, 0, allocation.width, allocation.height};
  GdkWindow* window = gtk_widget_get_window(widget);
  // GTK+ gives a child's allocation relative to its parent's window, even when the child has a
  // window of its own. A top-level widget has no parent, so it starts at (0, 0) of its own window.
  if (gtk_widget_get_parent(widget) != nullptr) {
    rect.x = allocation.x;
    rect.y = allocation.y;
    window = gtk_widget_get_parent_window(widget);
  }
  return FromWindow(window, rect, widget, parent, coords);
}

AccessibleRect WindowRectExtents(GtkWidget* widget, AccessibleRect rect, AtkObject* parent,
                                 AtkCoordType coords) {
  if (widget == nullptr || !gtk_widget_get_realized(widget)) return {};
  return FromWindow(gtk_widget_get_window(widget), rect, widget, parent, coords);
}

// The inverse of FromWindow: with the same numbers, (60, 25) becomes (10, 5). The outputs are left
// untouched when it returns false.
bool PointInWidgetWindow(GtkWidget* widget, AtkObject* parent, int x, int y, AtkCoordType coords,
                         int* window_x, int* window_y) {
  if (widget == nullptr || !gtk_widget_get_realized(widget)) return false;
  int origin_x = 0;
  int origin_y = 0;
  AccessibleOrigin(widget, parent, coords, &origin_x, &origin_y);
  int left = 0;
  int top = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &left, &top);
  *window_x = x + origin_x - left;
  *window_y = y + origin_y - top;
  return true;
}

void PutExtents(const AccessibleRect& rect, gint* x, gint* y, gint* width, gint* height) {
  *x = rect.x;
  *y = rect.y;
  *width = rect.width;
  *height = rect.height;
}
