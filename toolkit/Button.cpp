/*
 * Keeps the caption and default flag in the object, copies them to the GTK button once it exists,
 * and passes its "clicked" signal through DeliverEvent to OnClick.
 */
#include "toolkit/Button.h"

#include "toolkit/EventDelivery.h"

void TButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (HandleAllocated()) gtk_button_set_label(GTK_BUTTON(Handle()), caption_.c_str());
}

void TButton::SetDefault(bool value) {
  default_ = value;
  if (!HandleAllocated()) return;
  gtk_widget_set_can_default(Handle(), value);
  if (value) gtk_widget_grab_default(Handle());
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

GtkWidget* TButton::CreateWidget() {
  return gtk_button_new_with_label(caption_.c_str());
}

void TButton::InitializeWidget(GtkWidget* widget) {
  g_signal_connect(widget, "clicked", G_CALLBACK(&TButton::OnClicked), this);
  // A SetDefault call made before the widget existed stored only the flag; Handle has set the
  // widget by now, so this call reaches GTK.
  if (default_) SetDefault(true);
  TControl::InitializeWidget(widget);
}

void TButton::OnClicked(GtkButton*, gpointer self) {
  auto* button = static_cast<TButton*>(self);
  DeliverEvent(button, [button] { button->Click(); });
}
