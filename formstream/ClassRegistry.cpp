/*
 * Keeps component classes in registration order and finds them by name with a linear search, with
 * one instance shared through a function-local static.
 */
#include "formstream/ClassRegistry.h"

#include <cassert>

#include "formstream/Names.h"

ComponentClass& ClassRegistry::Register(std::string name, std::string_view base,
                                        ComponentClass::Factory factory) {
  assert(Find(name) == nullptr && "class registered twice");
  const ComponentClass* parent = base.empty() ? nullptr : Find(base);
  assert((base.empty() || parent != nullptr) && "base class not registered");
  // Each class has its own allocation, so parent pointers and the returned reference stay valid
  // when the vector grows.
  classes_.push_back(std::make_unique<ComponentClass>(std::move(name), parent, std::move(factory)));
  return *classes_.back();
}

const ComponentClass* ClassRegistry::Find(std::string_view name) const {
  for (const auto& c : classes_)
    if (SameName(c->Name(), name)) return c.get();
  return nullptr;
}

ClassRegistry& GlobalClassRegistry() {
  static ClassRegistry registry;
  return registry;
}
