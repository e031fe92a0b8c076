// A class that window descriptions may name: how to make an instance and
// which properties a description may set on it. A class inherits the
// properties of the class it is registered under.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "formstream/FormTree.h"

class LoadContext;

struct PropertyInfo {
  std::string name;
  // Applies the value to the component. Throws (through the context) when
  // the value is of the wrong kind or refused.
  std::function<void(TComponent& component, const FormProperty& property, LoadContext& context)>
      apply;
};

class ComponentClass {
 public:
  // Makes an instance owned by `owner`; `container` is the component whose
  // "object ... end" block encloses the new one (controls take it as parent).
  using Factory = std::function<TComponent*(TComponent* owner, TComponent* container)>;
  // Runs once the whole description is read and every reference resolved.
  using LoadedHook = std::function<void(TComponent& component)>;

  ComponentClass(std::string name, const ComponentClass* parent, Factory factory)
      : name_(std::move(name)), parent_(parent), factory_(std::move(factory)) {}

  const std::string& Name() const { return name_; }
  const ComponentClass* Parent() const { return parent_; }
  // Null for abstract classes that only lend their properties.
  const Factory& Create() const { return factory_; }

  ComponentClass& Add(PropertyInfo property);
  ComponentClass& OnLoaded(LoadedHook hook);

  // Searches this class, then the classes it derives from.
  const PropertyInfo* FindProperty(std::string_view name) const;
  // Hooks of the base classes first.
  void RunLoaded(TComponent& component) const;

 private:
  std::string name_;
  const ComponentClass* parent_;
  Factory factory_;
  std::vector<PropertyInfo> properties_;
  LoadedHook loaded_;
};
