// Reads a parsed window description into an existing root component:
//   1. the root's class in the description must be `root_class_name`; the
//      root takes the description's name and its properties (by the
//      registered class `root_class`);
//   2. nested objects become components owned by the root, in the stored
//      order, made by their registered classes, each given its properties;
//   3. references between components and event handlers are resolved once
//      all components exist;
//   4. the root's published fields receive the components of their names;
//   5. every registered class's loaded hook runs, the root's last.
// An unknown class, property, component or handler, a value of the wrong
// kind, a duplicate name, a property set twice or objects nested beyond
// kMaxFormNesting fails with an Exception
// that names "<source>:<line>:<column>". Components made before a failure
// stay owned by the root.
#pragma once

#include <string>
#include <string_view>

#include "core/Component.h"
#include "formstream/ClassRegistry.h"
#include "formstream/FormTree.h"
#include "formstream/PublishedClass.h"

struct FormLoadRequest {
  const FormObject* description = nullptr;
  std::string source;  // names the text in errors
  TComponent* root = nullptr;
  std::string root_class_name;                 // e.g. "TForm1"
  const ComponentClass* root_class = nullptr;  // the class whose properties the root takes
  const TPublishedClass* published = nullptr;  // may be null
  const ClassRegistry* registry = nullptr;
};

void LoadFormDescription(const FormLoadRequest& request);
