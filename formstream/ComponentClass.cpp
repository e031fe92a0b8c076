/*
 * Collects a class's properties and loaded hook through chainable calls, then looks up properties
 * and runs hooks along the parent chain.
 */
#include "formstream/ComponentClass.h"

#include "formstream/Names.h"

ComponentClass& ComponentClass::Add(PropertyInfo property) {
  properties_.push_back(std::move(property));
  return *this;
}

ComponentClass& ComponentClass::OnLoaded(LoadedHook hook) {
  loaded_ = std::move(hook);
  return *this;
}

const PropertyInfo* ComponentClass::FindProperty(std::string_view name) const {
  // The nearest class wins: a property added here hides an inherited one of the same name.
  for (const ComponentClass* c = this; c != nullptr; c = c->parent_)
    for (const PropertyInfo& p : c->properties_)
      if (SameName(p.name, name)) return &p;
  return nullptr;
}

void ComponentClass::RunLoaded(TComponent& component) const {
  if (parent_ != nullptr) parent_->RunLoaded(component);
  if (loaded_) loaded_(component);
}
