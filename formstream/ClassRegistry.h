// The classes window descriptions may name. Registering a class twice, or
// under a base that is not registered, is a programming error (asserted).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "formstream/ComponentClass.h"

class ClassRegistry {
 public:
  // `base` names an already registered class whose properties are inherited
  // (empty for none).
  ComponentClass& Register(std::string name, std::string_view base,
                           ComponentClass::Factory factory);
  const ComponentClass* Find(std::string_view name) const;

 private:
  std::vector<std::unique_ptr<ComponentClass>> classes_;
};

// The program's one registry.
ClassRegistry& GlobalClassRegistry();
