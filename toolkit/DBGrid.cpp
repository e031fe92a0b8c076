// Index
//   [SECTION] Life cycle and settings
//   [SECTION] Widget
//   [SECTION] Keeping the widget in step with the grid
//   [SECTION] Painting
//   [SECTION] Events
#include "toolkit/DBGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/Exceptions.h"
#include "grid/DrawableText.h"
#include "toolkit/DBGridPainter.h"
#include "toolkit/DBGridTheme.h"
#include "toolkit/EventDelivery.h"
#include "toolkit/GObjectPtr.h"
#include "toolkit/GridKeyMap.h"

namespace {

// Room above and below a line of text in a row.
constexpr int kRowPadding = 6;

GtkAdjustment* AdjustmentOf(GtkWidget* range) {
  return gtk_range_get_adjustment(GTK_RANGE(range));
}

}  // namespace

// [SECTION] Life cycle and settings

TDBGrid::TDBGrid(TComponent* owner) : TControl(owner), controller_(nullptr), link_(controller_) {
  controller_.AddClient(this);
}

TDBGrid::~TDBGrid() {
  // Readers still holding the table object find it defunct from here on.
  accessibility_.Release();
  // Nothing may reach back into this object while the widget goes away.
  controller_.RemoveClient(this);
  if (cells_ != nullptr) {
    for (gpointer instance : {static_cast<gpointer>(cells_), static_cast<gpointer>(vscroll_),
                              static_cast<gpointer>(hscroll_), static_cast<gpointer>(editor_),
                              static_cast<gpointer>(AdjustmentOf(hscroll_))})
      g_signal_handlers_disconnect_matched(instance, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                           this);
  }
}

void TDBGrid::SetDataSource(TDataSource* source) {
  link_.SetDataSource(source);
}

namespace {

// The colour names a grid takes, and what each paints its cells on.
struct GridColourName {
  std::string_view name;
  GridBackground background;
};
constexpr GridColourName kGridColours[] = {
    {"clWindow", GridBackground::Entry},
    {"clBtnFace", GridBackground::ButtonFace},
    {"clDefault", GridBackground::Entry},
};

}  // namespace

void TDBGrid::SetColor(std::string_view color) {
  const auto* known = std::find_if(std::begin(kGridColours), std::end(kGridColours),
                                   [color](const GridColourName& c) { return c.name == color; });
  if (known == std::end(kGridColours)) throw Exception("Unknown color: " + std::string(color));
  color_ = color;
  background_ = known->background;
  if (cells_ != nullptr) gtk_widget_queue_draw(cells_);
}

// [SECTION] Widget

GtkWidget* TDBGrid::CreateWidget() {
  GtkWidget* frame = accessibility_.NewFrame();  // the single-line border
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
  GtkWidget* table = gtk_table_new(2, 2, FALSE);
  gtk_container_add(GTK_CONTAINER(frame), table);

  // The cell area has a window of its own to draw on and to hold the editor.
  cells_ = accessibility_.NewCellArea();
  gtk_fixed_set_has_window(GTK_FIXED(cells_), TRUE);
  gtk_widget_set_app_paintable(cells_, TRUE);
  gtk_widget_set_can_focus(cells_, TRUE);
  gtk_widget_set_size_request(cells_, 1, 1);
  gtk_widget_add_events(cells_, GDK_EXPOSURE_MASK | GDK_BUTTON_PRESS_MASK |
                                    GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_FOCUS_CHANGE_MASK);
  const auto shrink = static_cast<GtkAttachOptions>(GTK_EXPAND | GTK_FILL | GTK_SHRINK);
  gtk_table_attach(GTK_TABLE(table), cells_, 0, 1, 0, 1, shrink, shrink, 0, 0);

  // Both scroll bars are always there, with range 0 when there is nothing
  // to scroll.
  vscroll_ = gtk_vscrollbar_new(GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 0, 1, 1, 0)));
  hscroll_ = gtk_hscrollbar_new(GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 0, 1, 1, 0)));
  gtk_table_attach(GTK_TABLE(table), vscroll_, 1, 2, 0, 1, GTK_FILL, shrink, 0, 0);
  gtk_table_attach(GTK_TABLE(table), hscroll_, 0, 1, 1, 2, shrink, GTK_FILL, 0, 0);

  editor_ = gtk_entry_new();
  gtk_entry_set_has_frame(GTK_ENTRY(editor_), FALSE);
  gtk_editable_set_editable(GTK_EDITABLE(editor_), FALSE);
  gtk_fixed_put(GTK_FIXED(cells_), editor_, 0, 0);

  // The grid reads from left to right in every language: its columns, its
  // scroll bars, and the text of its cells and editor, whose numbers and
  // dates would otherwise be laid out right to left under a right-to-left
  // locale. Words of a right-to-left script still take their own order.
  for (GtkWidget* part : {frame, table, cells_, vscroll_, hscroll_, editor_})
    gtk_widget_set_direction(part, GTK_TEXT_DIR_LTR);

  gtk_widget_show(table);
  gtk_widget_show(cells_);
  gtk_widget_show(vscroll_);
  gtk_widget_show(hscroll_);
  return frame;
}

void TDBGrid::InitializeWidget(GtkWidget* widget) {
  TControl::InitializeWidget(widget);
  g_signal_connect(cells_, "expose-event", G_CALLBACK(OnExpose), this);
  g_signal_connect(cells_, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
  g_signal_connect(cells_, "style-set", G_CALLBACK(OnStyleSet), this);
  g_signal_connect(cells_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(cells_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(cells_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(cells_, "scroll-event", G_CALLBACK(OnScroll), this);
  g_signal_connect(cells_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(cells_, "focus-in-event", G_CALLBACK(OnFocusIn), this);
  g_signal_connect(cells_, "focus-out-event", G_CALLBACK(OnFocusOut), this);
  g_signal_connect(vscroll_, "change-value", G_CALLBACK(OnVChangeValue), this);
  g_signal_connect(vscroll_, "button-press-event", G_CALLBACK(OnVButtonPress), this);
  g_signal_connect(vscroll_, "button-release-event", G_CALLBACK(OnVButtonRelease), this);
  g_signal_connect(vscroll_, "grab-broken-event", G_CALLBACK(OnVGrabBroken), this);
  g_signal_connect(vscroll_, "grab-notify", G_CALLBACK(OnVGrabNotify), this);
  g_signal_connect(vscroll_, "scroll-event", G_CALLBACK(OnVScroll), this);
  g_signal_connect(AdjustmentOf(hscroll_), "value-changed", G_CALLBACK(OnHValueChanged), this);
  g_signal_connect(editor_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(editor_, "button-press-event", G_CALLBACK(OnEditorButtonPress), this);
  g_signal_connect(editor_, "popup-menu", G_CALLBACK(OnEditorPopupMenu), this);

  // The measurer takes a reference of its own; ours goes at the semicolon.
  measurer_.SetLayout(
      GObjectPtr<PangoLayout>(gtk_widget_create_pango_layout(cells_, nullptr)).get());
  UpdateFont();
  controller_.SetMeasurer(&measurer_);
}

void TDBGrid::WidgetDestroyed() {
  // The parts die with the frame: readers' table object goes defunct (a
  // later widget gets a new one), and the grid forgets the parts first.
  DeliverEvent(this, [&] { accessibility_.Release(); });
  DeliverEvent(this, [&] { controller_.SetMeasurer(nullptr); });
  cells_ = vscroll_ = hscroll_ = editor_ = nullptr;
}

GtkWidget* TDBGrid::FocusWidget() {
  Handle();
  return cells_;
}

void TDBGrid::UpdateFont() {
  if (measurer_.Layout() == nullptr) return;
  pango_layout_context_changed(measurer_.Layout());
  const int row_height = measurer_.LineHeight() + kRowPadding;
  GridMetrics metrics;
  metrics.row_height = row_height;
  metrics.title_height = row_height;
  controller_.SetMetrics(metrics);
}

// [SECTION] Keeping the widget in step with the grid

void TDBGrid::ViewChanged() {
  if (cells_ == nullptr) return;
  GridPicture now = controller_.Picture();
  Redraw(RepaintBetween(shown_, now));
  shown_ = std::move(now);
  SyncScrollBars();
  if (controller_.EditorOpen()) SyncEditor();
}

void TDBGrid::Redraw(const GridRepaint& repaint) {
  GdkWindow* window = cells_->window;
  if (window == nullptr || repaint.Nothing()) return;  // not realized: drawn whole when mapped
  if (repaint.whole) {
    gtk_widget_queue_draw(cells_);
    return;
  }
  const auto gdk = [](const GridRect& r) {
    return GdkRectangle{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                        static_cast<int>(r.height)};
  };
  if (repaint.dx != 0 || repaint.dy != 0) {
    // The server copies what stays in view; the editor (a child window, shut
    // by any scroll) does not move.
    const GdkRectangle moved = gdk(repaint.moved);
    GdkRegion* region = gdk_region_rectangle(&moved);
    gdk_window_move_region(window, region, repaint.dx, repaint.dy);
    gdk_region_destroy(region);
  }
  for (const GridRect& area : repaint.areas) {
    const GdkRectangle r = gdk(area);
    gdk_window_invalidate_rect(window, &r, FALSE);
  }
}

void TDBGrid::EditorChanged() {
  SyncEditor();
}

void TDBGrid::SyncScrollBars() {
  syncing_ = true;
  if (!controller_.ThumbTracking()) {
    // While the thumb is dragged it stays where the pointer put it.
    const ScrollRange v = controller_.VerticalRange();
    gtk_adjustment_configure(AdjustmentOf(vscroll_), v.value, 0, v.upper, 1, v.page_step, v.page);
  }
  const ScrollRange h = controller_.HorizontalRange();
  gtk_adjustment_configure(AdjustmentOf(hscroll_), h.value, 0, h.upper, h.step, h.page_step,
                           h.page);
  syncing_ = false;
}

void TDBGrid::SyncEditor() {
  if (editor_ == nullptr) return;
  if (!controller_.EditorOpen()) {
    if (!gtk_widget_get_visible(editor_)) return;
    const bool had_focus = gtk_widget_has_focus(editor_);
    gtk_widget_hide(editor_);
    if (had_focus) gtk_widget_grab_focus(cells_);
    return;
  }
  // Over the current cell, inside its lines, clipped to the data area.
  const GridGeometry geometry = controller_.Geometry();
  const int column = controller_.CurrentColumn();
  const int64_t left = geometry.ColumnX(column);
  const int64_t right = left + geometry.ColumnWidth(column) - 1;
  const int64_t x0 = std::max<int64_t>(left, geometry.Metrics().indicator_width);
  const int64_t x1 = std::min<int64_t>(right, geometry.Width());
  const int y = geometry.RowTop(controller_.CurrentRow());
  const int height = geometry.Metrics().row_height - 1;
  // Only when they change: a move of a shown child lays out and draws the
  // whole cell area again.
  const int width = static_cast<int>(std::max<int64_t>(1, x1 - x0));
  int old_width = 0, old_height = 0, old_x = 0, old_y = 0;
  gtk_widget_get_size_request(editor_, &old_width, &old_height);
  gtk_container_child_get(GTK_CONTAINER(cells_), editor_, "x", &old_x, "y", &old_y, nullptr);
  if (width != old_width || std::max(1, height) != old_height)
    gtk_widget_set_size_request(editor_, width, std::max(1, height));
  if (static_cast<int>(x0) != old_x || y != old_y)
    gtk_fixed_move(GTK_FIXED(cells_), editor_, static_cast<int>(x0), y);
  if (gtk_widget_get_visible(editor_)) return;
  const std::string& text = controller_.EditorText();
  gtk_entry_set_text(GTK_ENTRY(editor_), DrawableText(text, text.size()).c_str());
  const TAlignment alignment = controller_.EditorAlignment();
  gtk_entry_set_alignment(GTK_ENTRY(editor_), alignment == taRightJustify ? 1.0f
                                              : alignment == taCenter     ? 0.5f
                                                                          : 0.0f);
  gtk_widget_show(editor_);
  gtk_widget_grab_focus(editor_);
  // Text too wide for the cell shows its start, as the cell did: the caret
  // (the end the entry scrolls to) at the beginning.
  const bool from_start = !controller_.EditorTextFits();
  if (controller_.EditorSelectsAll())
    gtk_editable_select_region(GTK_EDITABLE(editor_), from_start ? -1 : 0, from_start ? 0 : -1);
  else
    gtk_editable_set_position(GTK_EDITABLE(editor_), from_start ? 0 : -1);
}

void TDBGrid::EndThumbDrag() {
  bar_button_ = 0;
  if (!controller_.ThumbTracking()) return;
  // GTK+ repeats the last jump after a release; that one is dropped.
  thumb_released_ = true;
  controller_.VerticalScroll(ScrollAction::Release, controller_.VerticalRange().value);
}

// [SECTION] Painting

void TDBGrid::Paint(GdkDrawable* drawable, const GdkRectangle& area) {
  if (cells_ == nullptr) return;
  GtkStyle* style = gtk_widget_get_style(cells_);
  const GridPalette palette = GridPaletteOf(style, background_);
  const GridThemeTarget theme{mark_style_.For(style, palette, cells_->window), cells_, drawable};

  // Owned, so that a paint that throws lets both go.
  const CairoPtr cr(gdk_cairo_create(drawable));
  gdk_cairo_rectangle(cr.get(), &area);
  cairo_clip(cr.get());
  const GObjectPtr<PangoLayout> layout(gtk_widget_create_pango_layout(cells_, nullptr));
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  pango_cairo_update_layout(cr.get(), layout.get());
  PaintGrid(cr.get(), layout.get(), controller_, palette, theme,
            {area.x, area.y, area.width, area.height});
}

// [SECTION] Events

gboolean TDBGrid::OnExpose(GtkWidget* widget, GdkEventExpose* event, TDBGrid* self) {
  if (event->window != widget->window) return FALSE;
  // Each part of the region on its own: after a partial redraw its parts
  // lie apart, and their bounding box would draw cells that did not change.
  GdkRectangle* parts = nullptr;
  gint count = 0;
  gdk_region_get_rectangles(event->region, &parts, &count);
  DeliverEvent(self, [&] {
    for (gint i = 0; i < count; ++i) self->Paint(widget->window, parts[i]);
  });
  g_free(parts);
  return FALSE;  // the editor draws itself after
}

void TDBGrid::OnSizeAllocate(GtkWidget*, GtkAllocation* allocation, TDBGrid* self) {
  DeliverEvent(self, [&] { self->controller_.SetSize(allocation->width, allocation->height); });
}

void TDBGrid::OnStyleSet(GtkWidget*, GtkStyle*, TDBGrid* self) {
  DeliverEvent(self, [&] { self->UpdateFont(); });
}

gboolean TDBGrid::OnButtonPress(GtkWidget* widget, GdkEventButton* event, TDBGrid* self) {
  // A double-click is just two clicks: GDK's extra double/triple events go.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  DeliverEvent(self, [&] {
    if (!gtk_widget_has_focus(widget)) gtk_widget_grab_focus(widget);
    self->controller_.MousePress(static_cast<int>(event->x), static_cast<int>(event->y),
                                 MouseButtonFromGdk(event->button));
  });
  return TRUE;
}

gboolean TDBGrid::OnButtonRelease(GtkWidget*, GdkEventButton* event, TDBGrid* self) {
  DeliverEvent(self, [&] {
    self->controller_.MouseRelease(static_cast<int>(event->x), static_cast<int>(event->y),
                                   MouseButtonFromGdk(event->button));
  });
  return TRUE;
}

gboolean TDBGrid::OnMotion(GtkWidget* widget, GdkEventMotion* event, TDBGrid* self) {
  DeliverEvent(self, [&] {
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    const bool left_held = (event->state & GDK_BUTTON1_MASK) != 0;
    self->controller_.MouseMotion(x, y, left_held ? LeftButton::Held : LeftButton::Up);
    // The resize pointer over a title border and while resizing.
    const bool resize =
        left_held ? self->cursor_is_resize_ : self->controller_.OverTitleBorder(x, y);
    if (resize == self->cursor_is_resize_) return;
    if (self->resize_cursor_ == nullptr)
      self->resize_cursor_.reset(gdk_cursor_new(GDK_SB_H_DOUBLE_ARROW));
    gdk_window_set_cursor(widget->window, resize ? self->resize_cursor_.get() : nullptr);
    self->cursor_is_resize_ = resize;
  });
  return TRUE;
}

gboolean TDBGrid::OnScroll(GtkWidget*, GdkEventScroll* event, TDBGrid* self) {
  DeliverEvent(self, [&] {
    const GridWheel wheel = GridWheelFromGdk(*event);
    if (wheel.sideways)
      self->controller_.HorizontalWheel(wheel.notches);
    else
      self->controller_.Wheel(wheel.notches);
  });
  return TRUE;
}

// The cell area's and the editor's: the grid logic tells them apart.
gboolean TDBGrid::OnKeyPress(GtkWidget*, GdkEventKey* event, TDBGrid* self) {
  KeyResult result = KeyResult::Handled;
  DeliverEvent(self, [&] {
    const GridKeyPress press = GridKeyFromGdk(*event);
    result = self->controller_.KeyPress(press.key, press.modifiers);
  });
  return result == KeyResult::Handled;
}

// Handled here: GTK+'s own handler would draw the whole area again, where
// only the current cell's focus frame changes (the grid's news says so).
gboolean TDBGrid::OnFocusIn(GtkWidget*, GdkEventFocus*, TDBGrid* self) {
  DeliverEvent(self, [&] { self->controller_.FocusChanged(true); });
  return TRUE;
}

gboolean TDBGrid::OnFocusOut(GtkWidget*, GdkEventFocus*, TDBGrid* self) {
  DeliverEvent(self, [&] { self->controller_.FocusChanged(false); });
  return TRUE;
}

gboolean TDBGrid::OnVChangeValue(GtkRange*, GtkScrollType scroll, gdouble value, TDBGrid* self) {
  gboolean handled = TRUE;
  DeliverEvent(self, [&] {
    const std::optional<ScrollAction> action = ScrollActionFromGtk(scroll);
    if (!action) return;
    if (*action != ScrollAction::Track) {
      self->controller_.VerticalScroll(*action);
      return;
    }
    // The thumb follows the pointer; the record moves on release. The
    // scroll bar's own release handling repeats the last jump after the
    // record moved: that one is dropped.
    if (self->thumb_released_) return;
    self->controller_.VerticalScroll(ScrollAction::Track, std::llround(value));
    handled = FALSE;
  });
  return handled;
}

gboolean TDBGrid::OnVButtonPress(GtkWidget*, GdkEventButton* event, TDBGrid* self) {
  // The scroll bar ignores presses of other buttons while one is held.
  if (self->bar_button_ != 0 && self->bar_button_ != event->button) return FALSE;
  self->bar_button_ = event->button;
  self->thumb_released_ = false;
  return FALSE;
}

gboolean TDBGrid::OnVButtonRelease(GtkWidget*, GdkEventButton* event, TDBGrid* self) {
  // Only the button that started a drag ends it.
  if (event->button != self->bar_button_) return FALSE;
  DeliverEvent(self, [&] { self->EndThumbDrag(); });
  return FALSE;  // the scroll bar ends its own grab
}

gboolean TDBGrid::OnVGrabBroken(GtkWidget*, GdkEventGrabBroken*, TDBGrid* self) {
  DeliverEvent(self, [&] { self->EndThumbDrag(); });
  return FALSE;  // the scroll bar stops its own drag
}

void TDBGrid::OnVGrabNotify(GtkWidget*, gboolean was_grabbed, TDBGrid* self) {
  // Another widget's grab (a modal dialog) shadows the bar: GTK+ stops the drag.
  if (!was_grabbed) DeliverEvent(self, [&] { self->EndThumbDrag(); });
}

gboolean TDBGrid::OnVScroll(GtkWidget* widget, GdkEventScroll* event, TDBGrid* self) {
  return OnScroll(widget, event, self);  // the wheel moves records here too
}

void TDBGrid::OnHValueChanged(GtkAdjustment* adjustment, TDBGrid* self) {
  if (self->syncing_) return;
  DeliverEvent(self, [&] {
    self->controller_.HorizontalScrollTo(std::llround(gtk_adjustment_get_value(adjustment)));
  });
}

gboolean TDBGrid::OnEditorButtonPress(GtkWidget*, GdkEventButton* event, TDBGrid*) {
  // No context menu: it would offer clipboard actions.
  return event->button == 3;
}

gboolean TDBGrid::OnEditorPopupMenu(GtkWidget*, TDBGrid*) {
  return TRUE;
}
