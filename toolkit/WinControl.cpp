/*
 * Keeps the list of child controls and rebuilds the GTK+ focus chain from it when a child comes or
 * goes and when the widget is made.
 */
#include "toolkit/WinControl.h"

#include <algorithm>

// The loop ends because SetParent(nullptr) takes the child out of controls_; walking the list with
// an iterator would break as it shrinks.
TWinControl::~TWinControl() {
  // Children outlive a parent only when someone else owns them.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

std::vector<TControl*> TWinControl::TabList() const {
  std::vector<TControl*> list;
  for (TControl* c : controls_)
    if (c->TabStop()) list.push_back(c);
  std::stable_sort(list.begin(), list.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
  return list;
}

TControl* TWinControl::FirstFocusableControl() const {
  for (TControl* c : TabList())
    if (c->CanFocus()) return c;
  return nullptr;
}

void TWinControl::SetClientArea(GtkWidget* layout) {
  client_area_ = layout;
}

// The children's widgets are made before the chain, which skips children without a handle.
void TWinControl::InitializeWidget(GtkWidget* widget) {
  TControl::InitializeWidget(widget);
  for (TControl* c : controls_) c->Handle();
  UpdateFocusChain();
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  UpdateFocusChain();
}

void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it != controls_.end()) controls_.erase(it);
  UpdateFocusChain();
}

void TWinControl::UpdateFocusChain() {
  // Children may be added before the widget exists; InitializeWidget makes up for the skipped
  // updates.
  if (client_area_ == nullptr) return;
  GList* chain = nullptr;
  for (TControl* c : TabList())
    if (c->HandleAllocated()) chain = g_list_append(chain, c->widget_);
  gtk_container_set_focus_chain(GTK_CONTAINER(client_area_), chain);
  // GTK+ keeps its own copy of the chain.
  g_list_free(chain);
}
