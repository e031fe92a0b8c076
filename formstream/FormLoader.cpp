/*
 * Builds live components from a parsed description under an existing root. One walk visits parents
 * before children, creating, naming and filling in each component and adding it to a list.
 * References queue work in the shared context during the walk; that work runs next, and then
 * passes over the list bind the root's fields and run the loaded hooks. A failure throws at once,
 * so properties already set keep their values.
 */
#include "formstream/FormLoader.h"

#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "formstream/LoadContext.h"
#include "formstream/Names.h"

namespace {

// The pointers are borrowed: `object` points into the description tree, which must stay unmoved
// until the load ends.
struct Created {
  TComponent* component;
  const ComponentClass* cls;
  const FormObject* object;
};

class FormLoader {
 public:
  explicit FormLoader(const FormLoadRequest& request)
      : request_(request), context_(request.source, *request.root, request.published) {}

  void Load() {
    const FormObject& description = *request_.description;
    if (!SameName(description.class_name, request_.root_class_name))
      context_.Fail(description.class_position, "expected class " + request_.root_class_name +
                                                    ", found '" + description.class_name + "'");
    request_.root->SetName(description.name);
    ApplyProperties(*request_.root, *request_.root_class, description);
    for (const FormObject& child : description.children) CreateChild(child, *request_.root, 2);
    // Must wait for the whole walk, since a reference may name a component created later than the
    // one holding it.
    context_.RunDeferred();
    BindPublishedFields();
    // Parents were recorded before their children, so a container's hook runs before those of its
    // contents.
    for (const Created& c : created_) c.cls->RunLoaded(*c.component);
    request_.root_class->RunLoaded(*request_.root);
  }

 private:
  void ApplyProperties(TComponent& component, const ComponentClass& cls, const FormObject& object) {
    for (size_t i = 0; i < object.properties.size(); ++i) {
      const FormProperty& property = object.properties[i];
      // With Left and then LEFT, the first has already been applied when the second fails.
      for (size_t j = 0; j < i; ++j)
        if (SameName(object.properties[j].name, property.name))
          context_.Fail(property.position, property.name + " is set twice");
      const PropertyInfo* info = cls.FindProperty(property.name);
      if (info == nullptr)
        context_.Fail(property.position,
                      "unknown property '" + property.name + "' of " + cls.Name());
      info->apply(component, property, context_);
    }
  }

  // `depth` counts the root as 1; a parsed text never goes beyond the
  // limit, a tree built otherwise may.
  void CreateChild(const FormObject& object, TComponent& container, int depth) {
    // With the limit at 256, an object at depth 256 is still made and one at 257 fails.
    if (depth > kMaxFormNesting)
      context_.Fail(object.position, "more than " + std::to_string(kMaxFormNesting) +
                                         " nested objects and collections");
    const ComponentClass* cls = request_.registry->Find(object.class_name);
    // A registered class with an empty Create() cannot be made from a description, so it is
    // reported as unknown too.
    if (cls == nullptr || !cls->Create())
      context_.Fail(object.class_position, "unknown class '" + object.class_name + "'");
    // The lookup covers the root, so a child cannot take the root's name either. Testing before
    // creation means no component is made for a duplicate.
    if (context_.FindComponent(object.name) != nullptr)
      context_.Fail(object.position, "duplicate component name '" + object.name + "'");
    TComponent* component = nullptr;
    try {
      // The root is the first argument at every depth; only the container follows the nesting.
      component = cls->Create()(request_.root, &container);
    } catch (const Exception& e) {
      context_.Fail(object.class_position, "cannot create " + object.name + ": " + e.Message());
    }
    component->SetName(object.name);
    created_.push_back({component, cls, &object});
    ApplyProperties(*component, *cls, object);
    for (const FormObject& child : object.children) CreateChild(child, *component, depth + 1);
  }

  void BindPublishedFields() {
    if (request_.published == nullptr) return;
    for (const Created& c : created_) {
      const TPublishedClass::PublishedField* field = request_.published->FindField(c.object->name);
      // Components without a published field are normal and simply stay unbound.
      if (field == nullptr) continue;
      if (!field->set(*request_.root, c.component))
        context_.Fail(c.object->class_position, c.object->name + " is published as a " +
                                                    field->type_name + ", found class " +
                                                    c.cls->Name());
    }
  }

  const FormLoadRequest& request_;
  LoadContext context_;
  std::vector<Created> created_;
};

}  // namespace

void LoadFormDescription(const FormLoadRequest& request) {
  FormLoader(request).Load();
}
