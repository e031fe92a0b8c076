#include "formstream/PublishedClass.h"

#include "formstream/Names.h"

const TPublishedClass::PublishedField* TPublishedClass::FindField(std::string_view name) const {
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

std::vector<const TPublishedClass::PublishedField*> TPublishedClass::AllFields() const {
  std::vector<const PublishedField*> fields;
  if (parent_ != nullptr) fields = parent_->AllFields();
  for (const PublishedField& field : fields_) fields.push_back(&field);
  return fields;
}
