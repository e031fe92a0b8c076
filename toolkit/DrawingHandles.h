// Owners for the drawing handles that are no GObjects: a cairo context and
// a pointer cursor, each let go when its owner goes, on every way out (a
// paint that throws included).
#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include <memory>

struct CairoDestroyer {
  void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroyer>;

struct GdkCursorUnref {
  void operator()(GdkCursor* cursor) const noexcept { gdk_cursor_unref(cursor); }
};
using GdkCursorPtr = std::unique_ptr<GdkCursor, GdkCursorUnref>;
