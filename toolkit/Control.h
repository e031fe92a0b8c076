// A visual control: a component with a place on its parent window, a tab
// position and a GTK widget made the first time it is needed. Geometry is in
// pixels relative to the parent's client area.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "core/Component.h"

class TWinControl;

enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;  // a set of TAnchorKind bits

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  // Destroys the widget; derived destructors that hold widget-related state
  // must drop it themselves first.
  ~TControl() override;

  const char* ClassName() const noexcept override { return "TControl"; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  // Negative sizes are taken as 0.
  void SetBounds(int left, int top, int width, int height);

  // Only akLeft|akTop is in use: controls keep their place and size when the
  // parent grows or shrinks.
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors) { anchors_ = anchors; }

  TWinControl* Parent() const { return parent_; }
  // Moves the control into `parent`'s client area (nullptr takes it out).
  void SetParent(TWinControl* parent);

  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int order);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // The widget, made on first use by CreateWidget() and placed on the
  // parent's client area when there is a parent.
  GtkWidget* Handle();
  bool HandleAllocated() const { return widget_ != nullptr; }

  // True when the control is visible, enabled, placed and can take focus.
  bool CanFocus() const;
  void SetFocus();
  bool Focused() const;

 protected:
  // Makes the control's widget; the base keeps a reference to it and
  // destroys it with the control.
  virtual GtkWidget* CreateWidget() = 0;
  // Called once after the widget exists and is placed; connect signals here.
  virtual void InitializeWidget(GtkWidget* widget);
  // The widget that takes the keyboard focus (the handle by default).
  virtual GtkWidget* FocusWidget() { return Handle(); }
  // Called when the bounds changed, after the widget was moved and sized.
  virtual void BoundsChanged() {}
  // GTK destroys the widget while the control lives (a window it sits in
  // went first). The control has already let go of it; the widget and its
  // children are still whole until this returns. This is how a control
  // hears of its widget's end: it adds no destroy handler of its own, and
  // forgets here what it kept of the widget's parts. Runs inside GTK's
  // signal, so an override runs its work through DeliverEvent.
  virtual void WidgetDestroyed() {}

 private:
  friend class TWinControl;
  void PlaceWidget();
  void DropWidget();
  static void OnWidgetDestroyed(GtkWidget* widget, gpointer self);

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TAnchors anchors_ = akLeft | akTop;
  TWinControl* parent_ = nullptr;
  int tab_order_ = -1;
  bool tab_stop_ = true;
  bool visible_ = true;
  GtkWidget* widget_ = nullptr;
  gulong destroy_handler_ = 0;
};
