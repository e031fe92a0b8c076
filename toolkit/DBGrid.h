// The data-aware grid: shows the records of the data set behind a data
// source, one row per record and one column per visible field, read-only.
// The behaviour lives in GridController (grid/); this class is the GTK+ 2
// widget around it: it turns GDK events into controller calls and draws
// the visible cells with cairo and pango.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <string_view>

#include "grid/GridController.h"
#include "grid/GridDataLink.h"
#include "toolkit/Control.h"
#include "toolkit/DBGridTheme.h"
#include "toolkit/DrawingHandles.h"
#include "toolkit/PangoTextMeasurer.h"
#include "toolkit/a11y/GridWidgetParts.h"
#include "toolkit/a11y/ScreenReaderLink.h"

class TDataSource;

class TDBGrid : public TControl, private GridClient, private GridWidgetParts {
 public:
  explicit TDBGrid(TComponent* owner);
  ~TDBGrid() override;

  const char* ClassName() const noexcept override { return "TDBGrid"; }

  TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(TDataSource* source);

  // A colour name: "clWindow" (the theme's text-entry background, the
  // default), "clBtnFace" or "clDefault"; any other name is an Exception.
  void SetColor(std::string_view color);
  const std::string& Color() const { return color_; }

  bool ReadOnly() const { return controller_.ReadOnly(); }
  // Takes effect when the data set next opens.
  void SetReadOnly(bool read_only) { controller_.SetReadOnly(read_only); }

  // Everything else is fixed as this program uses the grid: automatic
  // columns with check boxes for booleans, titles, the indicator column,
  // column lines and row lines, resizing and moving columns by their titles,
  // Tab between cells, the current cell always drawn selected, no row
  // selection, the cell editor opened on request (never shown by itself),
  // both scroll bars, a single-line border.

  // The grid's logic: columns, current cell, cell contents, navigation.
  GridController& Grid() { return controller_; }
  const GridController& Grid() const { return controller_; }

  // Parts of the widget, once Handle() exists (for tests and observers).
  GtkWidget* CellArea() const { return cells_; }
  GtkWidget* VerticalScrollBar() const { return vscroll_; }
  GtkWidget* HorizontalScrollBar() const { return hscroll_; }
  GtkWidget* Editor() const { return editor_; }

  // Paints the visible cells onto `drawable` (the cell area's window when
  // exposed, or an off-screen pixmap of the cell area's size); `area` limits
  // the work to the cells it touches. Needs Handle().
  void Paint(GdkDrawable* drawable, const GdkRectangle& area);

 protected:
  GtkWidget* CreateWidget() override;
  void InitializeWidget(GtkWidget* widget) override;
  GtkWidget* FocusWidget() override;
  void WidgetDestroyed() override;

 private:
  // The grid logic's news.
  void ViewChanged() override;
  void EditorChanged() override;

  // The parts its accessibility reads.
  TControl& Control() override { return *this; }
  GridController& Logic() override { return controller_; }
  GtkWidget* CellWidget() const override { return cells_; }
  GtkWidget* EditorWidget() const override { return editor_; }

  void UpdateFont();
  // Draws again what the change from the picture last shown made differ.
  void Redraw(const GridRepaint& repaint);
  void SyncScrollBars();
  void SyncEditor();
  // The thumb drag is over (its button let go, or GTK+ gave it up): the
  // record moves to where the thumb stands.
  void EndThumbDrag();

  // GTK callbacks; each runs its work through DeliverEvent.
  static gboolean OnExpose(GtkWidget* widget, GdkEventExpose* event, TDBGrid* self);
  static void OnSizeAllocate(GtkWidget* widget, GtkAllocation* allocation, TDBGrid* self);
  static void OnStyleSet(GtkWidget* widget, GtkStyle* previous, TDBGrid* self);
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, TDBGrid* self);
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, TDBGrid* self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, TDBGrid* self);
  static gboolean OnScroll(GtkWidget* widget, GdkEventScroll* event, TDBGrid* self);
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, TDBGrid* self);
  static gboolean OnFocusIn(GtkWidget* widget, GdkEventFocus* event, TDBGrid* self);
  static gboolean OnFocusOut(GtkWidget* widget, GdkEventFocus* event, TDBGrid* self);
  static gboolean OnVChangeValue(GtkRange* range, GtkScrollType scroll, gdouble value,
                                 TDBGrid* self);
  static gboolean OnVButtonPress(GtkWidget* widget, GdkEventButton* event, TDBGrid* self);
  static gboolean OnVButtonRelease(GtkWidget* widget, GdkEventButton* event, TDBGrid* self);
  static gboolean OnVGrabBroken(GtkWidget* widget, GdkEventGrabBroken* event, TDBGrid* self);
  static void OnVGrabNotify(GtkWidget* widget, gboolean was_grabbed, TDBGrid* self);
  static gboolean OnVScroll(GtkWidget* widget, GdkEventScroll* event, TDBGrid* self);
  static void OnHValueChanged(GtkAdjustment* adjustment, TDBGrid* self);
  static gboolean OnEditorButtonPress(GtkWidget* widget, GdkEventButton* event, TDBGrid* self);
  static gboolean OnEditorPopupMenu(GtkWidget* widget, TDBGrid* self);

  PangoTextMeasurer measurer_;
  GridMarkStyle mark_style_;
  GridController controller_;
  GridPicture shown_;  // what the cell area shows, or is about to once drawn
  GridDataLink link_;
  std::string color_ = "clWindow";
  GridBackground background_ = GridBackground::Entry;  // what color_ names

  GtkWidget* cells_ = nullptr;  // GtkFixed with its own window: cells + editor
  GtkWidget* vscroll_ = nullptr;
  GtkWidget* hscroll_ = nullptr;
  GtkWidget* editor_ = nullptr;  // GtkEntry, not editable
  GdkCursorPtr resize_cursor_;
  bool syncing_ = false;         // while the widget sets its own scroll bars
  bool thumb_released_ = false;  // from a thumb's release to the next press
  guint bar_button_ = 0;         // the button held down on the vertical bar
  bool cursor_is_resize_ = false;
  // Reads this grid through GridWidgetParts; released first thing in the
  // destructor, and when GTK destroys the widget, while every part is still
  // there.
  ScreenReaderLink accessibility_{*this};
};
