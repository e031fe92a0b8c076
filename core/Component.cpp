#include "core/Component.h"

#include <algorithm>

#include "core/AsciiCase.h"

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) owner->InsertComponent(this);
}

void* TComponent::operator new(std::size_t size) {
  return ::operator new(size);
}

void TComponent::operator delete(void* storage) {
  ::operator delete(storage);
}

void TComponent::operator delete(TComponent* component, std::destroying_delete_t) {
  component->BeginDestroy();
  void* storage = dynamic_cast<void*>(component);  // the whole object
  component->~TComponent();
  ::operator delete(storage);
}

TComponent::~TComponent() {
  BeginDestroy();
  DestroyComponents();
}

void TComponent::BeginDestroy() {
  if (destroying_) return;
  destroying_ = true;
  // Leaving the owner now tells it and the siblings while the derived part
  // of this component still exists; from ~TComponent it would not.
  if (owner_ != nullptr) owner_->RemoveComponent(this);
  DetachClients();
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* c : components_) {
    if (SameTextAscii(c->Name(), name)) return c;
  }
  return nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    delete last;  // its destructor removes it from components_
  }
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::InsertComponent(TComponent* component) {
  component->owner_ = this;
  components_.push_back(component);
  TellComponents(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
  component->owner_ = nullptr;
  Notification(component, opRemove);
  TellComponents(component, opRemove);
}

void TComponent::TellComponents(TComponent* component, TOperation operation) {
  // A component told may free a sibling, or make one: the snapshot keeps
  // the walk valid, and the check skips a sibling gone meanwhile.
  const std::vector<TComponent*> snapshot = components_;
  for (TComponent* c : snapshot) {
    if (c == component) continue;
    if (std::find(components_.begin(), components_.end(), c) != components_.end())
      c->Notification(component, operation);
  }
}
