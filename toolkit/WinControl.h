// A control that holds other controls in a client area of fixed positions
// and hands the keyboard focus among them in tab order.
#pragma once

#include <vector>

#include "toolkit/Control.h"

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner) : TControl(owner) {}
  ~TWinControl() override;

  const char* ClassName() const noexcept override { return "TWinControl"; }

  // Child controls in insertion order.
  const std::vector<TControl*>& Controls() const { return controls_; }
  // Child controls that take part in tab order, sorted by TabOrder (ties
  // keep insertion order).
  std::vector<TControl*> TabList() const;
  // The first control of TabList() that can take the focus, or nullptr.
  TControl* FirstFocusableControl() const;

  // The container on which children are placed; exists once Handle() does.
  GtkWidget* ClientArea() const { return client_area_; }

 protected:
  // Derived classes make the client area inside their widget (a GtkLayout,
  // so that children do not widen it) and report it here.
  void SetClientArea(GtkWidget* layout);
  void InitializeWidget(GtkWidget* widget) override;

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void UpdateFocusChain();

  std::vector<TControl*> controls_;
  GtkWidget* client_area_ = nullptr;
};
