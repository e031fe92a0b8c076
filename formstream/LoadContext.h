// What property setters see while a description is read: the error texts
// with positions, the deferred resolution of references and handlers, and
// the root's components and published handlers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "formstream/FormTree.h"
#include "formstream/PublishedClass.h"

class LoadContext {
 public:
  LoadContext(std::string source, TComponent& root, const TPublishedClass* published)
      : source_(std::move(source)), root_(root), published_(published) {}

  const std::string& Source() const { return source_; }
  TComponent& Root() const { return root_; }

  [[noreturn]] void Fail(SourcePosition position, std::string_view what) const;
  // Fails unless the property's value is of `kind`.
  void RequireKind(const FormProperty& property, FormValue::Kind kind) const;
  // Runs `set`; an error it raises is raised again with the property's
  // position and name in front of its message.
  void Set(const FormProperty& property, const std::function<void()>& set) const;

  // Runs `fixup` once every component of the description exists.
  void Defer(std::function<void()> fixup) { deferred_.push_back(std::move(fixup)); }
  void RunDeferred();

  // A component of the description by name, the root included; nullptr when
  // there is none.
  TComponent* FindComponent(std::string_view name) const;
  // The root's published handler bound to the root; empty when none.
  TNotifyEvent FindHandler(std::string_view name) const;

 private:
  std::string source_;
  TComponent& root_;
  const TPublishedClass* published_;
  std::vector<std::function<void()>> deferred_;
};
