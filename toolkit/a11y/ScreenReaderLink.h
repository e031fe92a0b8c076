// The grid's link to screen readers. The grid's outer widget and its cell
// area (which takes the keyboard focus) both hand out one table object
// (AccessibleTable), made the first time the accessibility module or a
// reader asks for it; from then on that object hears the grid's news as a
// client of the grid's logic. While nobody asks, nothing is made and the
// news reach nothing.
//
// The link watches no widget of its own: the grid tells it (Release) when
// the grid goes and when GTK destroys the grid's widget, while every part
// is still whole; a later widget gets a table object of its own.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

#include "toolkit/GObjectPtr.h"
#include "toolkit/a11y/GridWidgetParts.h"

class ScreenReaderLink {
 public:
  explicit ScreenReaderLink(GridWidgetParts& grid);
  // Leaves the table object defunct for any reader still holding it.
  ~ScreenReaderLink() { Release(); }
  ScreenReaderLink(const ScreenReaderLink&) = delete;
  ScreenReaderLink& operator=(const ScreenReaderLink&) = delete;

  // The grid's outer widget (a frame) and its cell area (a fixed container);
  // they behave as gtk_frame_new(NULL) and gtk_fixed_new() do.
  GtkWidget* NewFrame();
  GtkWidget* NewCellArea();

  // The table object, made on first use (owned here); null without a frame.
  AtkObject* Accessible();

  // Lets go of the widgets and leaves the table object defunct; the grid
  // calls it first thing when it goes, and when its widget goes
  // (TControl::WidgetDestroyed), while all its parts are there.
  void Release();

 private:
  void Forget();

  GridWidgetParts& grid_;
  // The grid's widgets, not owned: set until Release, which comes before
  // they go.
  GtkWidget* frame_ = nullptr;
  GtkWidget* cells_ = nullptr;
  GObjectPtr<AtkObject> table_;
};
