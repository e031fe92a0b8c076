// What a window class publishes to its stored description: fields that
// receive the component of the same name once the description is read, and
// handler methods that event properties bind to by name. A class level
// points to the level it derives from; lookups search derived levels first.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/NotifyEvent.h"

class TPublishedClass {
 public:
  // Stores `component` into the field; false when its class does not fit.
  using FieldSetter = std::function<bool(TComponent& root, TComponent* component)>;
  // Makes the handler bound to `root`.
  using MethodBinder = std::function<TNotifyEvent(TComponent& root)>;

  struct PublishedField {
    std::string name;
    std::string type_name;  // for error texts
    FieldSetter set;
  };
  struct PublishedMethod {
    std::string name;
    MethodBinder bind;
  };

  TPublishedClass(std::string name, const TPublishedClass* parent)
      : name_(std::move(name)), parent_(parent) {}

  const std::string& Name() const { return name_; }
  const TPublishedClass* Parent() const { return parent_; }

  template <class Root, class FieldType>
  TPublishedClass& Field(std::string name, std::string type_name, FieldType* Root::*member) {
    fields_.push_back(
        {std::move(name), std::move(type_name), [member](TComponent& root, TComponent* component) {
           auto* typed = dynamic_cast<FieldType*>(component);
           if (component != nullptr && typed == nullptr) return false;
           dynamic_cast<Root&>(root).*member = typed;
           return true;
         }});
    return *this;
  }

  template <class Root>
  TPublishedClass& Method(std::string name, void (Root::*method)(TComponent* sender)) {
    methods_.push_back({std::move(name), [method](TComponent& root) -> TNotifyEvent {
                          Root* self = &dynamic_cast<Root&>(root);
                          return [self, method](TComponent* sender) { (self->*method)(sender); };
                        }});
    return *this;
  }

  const PublishedField* FindField(std::string_view name) const;
  const PublishedMethod* FindMethod(std::string_view name) const;
  // Every field of every level, base levels first.
  std::vector<const PublishedField*> AllFields() const;

 private:
  std::string name_;
  const TPublishedClass* parent_;
  std::vector<PublishedField> fields_;
  std::vector<PublishedMethod> methods_;
};
