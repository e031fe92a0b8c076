// The grid's link to screen readers. The grid's outer widget and its cell
// area (which takes the keyboard focus) both hand out one table object
// (GridAccessible), made the first time the accessibility module or a
// reader asks for it; from then on the grid's news reach that object.
// While nobody asks, nothing is made and the news cost a null test.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

class TDBGrid;

class GridAccessibility {
 public:
  // Follows `grid`'s news through its observer hooks.
  explicit GridAccessibility(TDBGrid& grid);
  // Leaves the table object defunct for any reader still holding it.
  ~GridAccessibility();
  GridAccessibility(const GridAccessibility&) = delete;
  GridAccessibility& operator=(const GridAccessibility&) = delete;

  // The grid's outer widget (a frame) and its cell area (a fixed container);
  // they behave as gtk_frame_new(NULL) and gtk_fixed_new() do.
  GtkWidget* NewFrame();
  GtkWidget* NewCellArea();

  // The table object, made on first use (owned here); null without a frame.
  AtkObject* Accessible();

 private:
  void Forget();
  static void OnFrameDestroyed(GtkWidget* frame, GridAccessibility* self);

  TDBGrid& grid_;
  GtkWidget* frame_ = nullptr;  // weak pointers: the widgets belong to the grid
  GtkWidget* cells_ = nullptr;
  AtkObject* table_ = nullptr;
};
