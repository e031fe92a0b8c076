/*
 * Ties a control's stored geometry, visibility and parent to a GTK widget that is made late.
 * Setters record the value first and touch GTK only if the widget exists; Handle creates it, then
 * places and initialises it from the recorded values. The widget can end in two ways, by
 * DropWidget from the control's side or by OnWidgetDestroyed from GTK's, and each clears the
 * pointer and gives up the control's one reference.
 */
#include "toolkit/Control.h"

#include <algorithm>

#include "toolkit/WinControl.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  SetParent(nullptr);
  DropWidget();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (widget_ != nullptr) PlaceWidget();
  BoundsChanged();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) {
    // Removal from the container drops only the container's reference; the one taken in Handle
    // keeps the widget alive, so it can be put into the next parent.
    if (widget_ != nullptr && parent_->ClientArea() != nullptr &&
        gtk_widget_get_parent(widget_) == parent_->ClientArea())
      gtk_container_remove(GTK_CONTAINER(parent_->ClientArea()), widget_);
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->InsertControl(this);
    // A parent that already has its widget gets ours at once.
    if (parent_->ClientArea() != nullptr) Handle();
  }
}

void TControl::SetTabOrder(int order) {
  tab_order_ = order;
  if (parent_ != nullptr) parent_->UpdateFocusChain();
}

void TControl::SetTabStop(bool tab_stop) {
  tab_stop_ = tab_stop;
  if (parent_ != nullptr) parent_->UpdateFocusChain();
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  if (widget_ == nullptr) return;
  if (visible_)
    gtk_widget_show(widget_);
  else
    gtk_widget_hide(widget_);
}

GtkWidget* TControl::Handle() {
  if (widget_ != nullptr) return widget_;
  GtkWidget* widget = CreateWidget();
  // Our own reference keeps the widget's memory valid until we drop it,
  // even when a parent container destroys it first.
  widget_ = GTK_WIDGET(g_object_ref_sink(widget));
  destroy_handler_ =
      g_signal_connect(widget_, "destroy", G_CALLBACK(&TControl::OnWidgetDestroyed), this);
  PlaceWidget();
  // Runs after widget_ is set and placed, so an override may call Handle() or a setter without
  // creating a second widget.
  InitializeWidget(widget_);
  if (parent_ != nullptr) parent_->UpdateFocusChain();
  return widget_;
}

void TControl::InitializeWidget(GtkWidget* widget) {
  if (visible_ && parent_ != nullptr) gtk_widget_show(widget);
}

void TControl::PlaceWidget() {
  // A top-level window takes its size from the window system instead; a
  // size request would forbid shrinking it.
  if (!GTK_IS_WINDOW(widget_)) gtk_widget_set_size_request(widget_, width_, height_);
  if (parent_ == nullptr || parent_->ClientArea() == nullptr) return;
  GtkLayout* layout = GTK_LAYOUT(parent_->ClientArea());
  if (gtk_widget_get_parent(widget_) == GTK_WIDGET(layout))
    gtk_layout_move(layout, widget_, left_, top_);
  else
    gtk_layout_put(layout, widget_, left_, top_);
}

void TControl::DropWidget() {
  if (widget_ == nullptr) return;
  GtkWidget* widget = widget_;
  // Disconnected before the destroy, so that OnWidgetDestroyed does not run as well and release
  // the same reference a second time.
  g_signal_handler_disconnect(widget, destroy_handler_);
  widget_ = nullptr;
  gtk_widget_destroy(widget);
  g_object_unref(widget);
}

void TControl::OnWidgetDestroyed(GtkWidget* widget, gpointer self) {
  auto* control = static_cast<TControl*>(self);
  if (control->widget_ != widget) return;
  g_signal_handler_disconnect(widget, control->destroy_handler_);
  // Cleared before the hook runs, so HandleAllocated() is already false there; the reference is
  // released only afterwards, which keeps the widget's memory valid during the hook.
  control->widget_ = nullptr;
  control->WidgetDestroyed();
  g_object_unref(widget);
}

bool TControl::CanFocus() const {
  if (widget_ == nullptr || !visible_ || parent_ == nullptr) return false;
  return gtk_widget_get_sensitive(widget_);
}

void TControl::SetFocus() {
  // By default this goes through Handle(), so asking for focus creates a widget that does not
  // exist yet, whereas CanFocus and Focused never create one.
  GtkWidget* focus = FocusWidget();
  if (focus != nullptr) gtk_widget_grab_focus(focus);
}

bool TControl::Focused() const {
  if (widget_ == nullptr) return false;
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget_);
  if (!GTK_IS_WINDOW(toplevel)) return false;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
  // The ancestor test covers a control built from several widgets, where the focus sits on an
  // inner child and not on the handle itself.
  return focus != nullptr && (focus == widget_ || gtk_widget_is_ancestor(focus, widget_));
}
