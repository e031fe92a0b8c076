/*
 * Looks up published fields and methods by name, from the given class level through its parents.
 */
#include "formstream/PublishedClass.h"

#include "formstream/Names.h"

const TPublishedClass::PublishedField* TPublishedClass::FindField(std::string_view name) const {
  // The first match wins, so a derived level's field hides a base field of the same name.
  for (const TPublishedClass* level = this; level != nullptr; level = level->parent_)
    for (const PublishedField& field : level->fields_)
      if (SameName(field.name, name)) return &field;
  return nullptr;
}

const TPublishedClass::PublishedMethod* TPublishedClass::FindMethod(std::string_view name) const {
  for (const TPublishedClass* level = this; level != nullptr; level = level->parent_)
    for (const PublishedMethod& method : level->methods_)
      if (SameName(method.name, name)) return &method;
  return nullptr;
}
