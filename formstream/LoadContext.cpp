/*
 * Serves property setters during one load: it turns failures into errors with positions, runs the
 * queued fixups in order, and looks names up in the root.
 */
#include "formstream/LoadContext.h"

#include "core/Exceptions.h"
#include "formstream/Names.h"

void LoadContext::Fail(SourcePosition position, std::string_view what) const {
  ThrowAt(source_, position, what);
}

void LoadContext::RequireKind(const FormProperty& property, FormValue::Kind kind) const {
  if (property.value.kind == kind) return;
  Fail(property.value.position, std::string("expected ") + FormValue::KindName(kind) + " for " +
                                    property.name + ", found " +
                                    FormValue::KindName(property.value.kind));
}

// Only an Exception gains the position and property name; other exception types pass through
// unchanged.
void LoadContext::Set(const FormProperty& property, const std::function<void()>& set) const {
  try {
    set();
  } catch (const Exception& e) {
    Fail(property.value.position, "cannot set " + property.name + ": " + e.Message());
  }
}

void LoadContext::RunDeferred() {
  // Fixups may not add more, but index access keeps this safe if they do.
  for (size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
  deferred_.clear();
}

TComponent* LoadContext::FindComponent(std::string_view name) const {
  // Tested first, so the root's own name leads to the root before its components are searched.
  if (SameName(root_.Name(), name)) return &root_;
  return root_.FindComponent(name);
}

TNotifyEvent LoadContext::FindHandler(std::string_view name) const {
  // No published class and no matching method both give an empty handler, which the caller must
  // test for.
  if (published_ == nullptr) return {};
  const TPublishedClass::PublishedMethod* method = published_->FindMethod(name);
  if (method == nullptr) return {};
  return method->bind(root_);
}
