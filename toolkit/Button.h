// A push button: a mouse click, or Space/Enter while it has the focus, runs
// its OnClick handler with the button as sender.
#pragma once

#include <string>

#include "core/NotifyEvent.h"
#include "toolkit/Control.h"

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner) : TControl(owner) {}

  const char* ClassName() const noexcept override { return "TButton"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Default: Enter anywhere in the window presses it; Cancel: Escape does.
  // This program keeps both off; only Default is carried to GTK.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }

  TNotifyEvent OnClick;
  // Runs OnClick, as a press does.
  void Click();

 protected:
  GtkWidget* CreateWidget() override;
  void InitializeWidget(GtkWidget* widget) override;

 private:
  static void OnClicked(GtkButton*, gpointer self);

  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
};
