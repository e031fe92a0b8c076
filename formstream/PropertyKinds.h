// Typed property declarations for class registrations: each checks the
// value's kind (and range or allowed words), then calls the setter.
//
//   cls.Add(IntegerProperty<TButton>("Left", [](TButton& b, int v) { b.SetLeft(v); }));
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "formstream/ComponentClass.h"
#include "formstream/LoadContext.h"
#include "formstream/Names.h"

namespace property_kinds_detail {
// The reference cast throws std::bad_cast when the component is not a T, so a setter never
// receives a null object.
template <class T>
T& As(TComponent& component) {
  return dynamic_cast<T&>(component);
}
// Fails unless `word` is one of `allowed`; returns the allowed spelling.
const std::string& CheckWord(const LoadContext& context, const FormWord& word,
                             const std::vector<std::string>& allowed, const std::string& property);
}  // namespace property_kinds_detail

// The returned entry keeps copies of the setter and the bounds, so it stays usable long after
// registration. Both bounds are inclusive, and by default they admit the whole int range.
template <class T>
PropertyInfo IntegerProperty(std::string name, std::function<void(T&, int)> set, int min = INT_MIN,
                             int max = INT_MAX) {
  return {std::move(name), [set, min, max](TComponent& c, const FormProperty& p, LoadContext& ctx) {
            ctx.RequireKind(p, FormValue::Kind::Integer);
            // Compared in 64 bits before the cast below narrows the value. Cast first, 4294967297
            // would typically become 1 and pass a range of 0..10.
            if (p.value.integer < min || p.value.integer > max)
              ctx.Fail(p.value.position,
                       p.name + " must lie in " + std::to_string(min) + ".." + std::to_string(max));
            // Capturing by reference is fine here because Set runs the lambda before it returns.
            // Calling the setter through Set gives its own errors the property's position.
            ctx.Set(p, [&] {
              set(property_kinds_detail::As<T>(c), static_cast<int>(p.value.integer));
            });
          }};
}

template <class T>
PropertyInfo BooleanProperty(std::string name, std::function<void(T&, bool)> set) {
  return {std::move(name), [set](TComponent& c, const FormProperty& p, LoadContext& ctx) {
            // The tree has no boolean kind; True and False arrive as plain identifiers. The number
            // 1 and the quoted string 'True' are therefore refused.
            const bool is_true =
                p.value.kind == FormValue::Kind::Identifier && SameName(p.value.text, "True");
            const bool is_false =
                p.value.kind == FormValue::Kind::Identifier && SameName(p.value.text, "False");
            // Both flags are needed: testing only for True would turn a misspelt word into false
            // without an error.
            if (!is_true && !is_false)
              ctx.Fail(p.value.position, "expected True or False for " + p.name);
            ctx.Set(p, [&] { set(property_kinds_detail::As<T>(c), is_true); });
          }};
}

template <class T>
PropertyInfo StringProperty(std::string name, std::function<void(T&, const std::string&)> set) {
  // The text arrives decoded and already joined, so 'a' + 'b' reaches the setter as ab. An empty
  // string is passed on like any other.
  return {std::move(name), [set](TComponent& c, const FormProperty& p, LoadContext& ctx) {
            ctx.RequireKind(p, FormValue::Kind::String);
            ctx.Set(p, [&] { set(property_kinds_detail::As<T>(c), p.value.text); });
          }};
}

// An identifier out of a fixed list (colours, enumerations).
template <class T>
PropertyInfo EnumProperty(std::string name, std::vector<std::string> allowed,
                          std::function<void(T&, const std::string&)> set) {
  // The list is copied into the lambda, which keeps the references returned by CheckWord valid
  // while the setter runs.
  return {std::move(name), [set, allowed](TComponent& c, const FormProperty& p, LoadContext& ctx) {
            ctx.RequireKind(p, FormValue::Kind::Identifier);
            // The setter gets the registered spelling: CLWINDOW in the text arrives as clWindow if
            // the list spells it so. The temporary word is gone after this statement, but the
            // result refers to the list instead.
            const std::string& word = property_kinds_detail::CheckWord(
                ctx, FormWord{p.value.text, p.value.position}, allowed, p.name);
            ctx.Set(p, [&] { set(property_kinds_detail::As<T>(c), word); });
          }};
}

// A set of identifiers out of a fixed list; each element at most once.
template <class T>
PropertyInfo SetProperty(std::string name, std::vector<std::string> allowed,
                         std::function<void(T&, const std::vector<std::string>&)> set) {
  return {std::move(name), [set, allowed](TComponent& c, const FormProperty& p, LoadContext& ctx) {
            ctx.RequireKind(p, FormValue::Kind::Set);
            // Collects the registered spellings in the order written. "[]" leaves it empty, and
            // the setter is still called with the empty list.
            std::vector<std::string> elements;
            for (const FormWord& w : p.value.words) {
              const std::string& word = property_kinds_detail::CheckWord(ctx, w, allowed, p.name);
              // An exact comparison is enough, since both sides already have the registered
              // spelling. "[akLeft, AKLEFT]" becomes akLeft twice and fails at the second word.
              for (const std::string& seen : elements)
                if (seen == word) ctx.Fail(w.position, word + " appears twice in " + p.name);
              elements.push_back(word);
            }
            ctx.Set(p, [&] { set(property_kinds_detail::As<T>(c), elements); });
          }};
}

template <class T>
PropertyInfo StringListProperty(std::string name,
                                std::function<void(T&, const std::vector<std::string>&)> set) {
  return {std::move(name), [set](TComponent& c, const FormProperty& p, LoadContext& ctx) {
            ctx.RequireKind(p, FormValue::Kind::StringList);
            std::vector<std::string> lines;
            // Only the texts go to the setter. Order, repeated lines and empty lines are kept.
            for (const FormWord& w : p.value.words) lines.push_back(w.text);
            ctx.Set(p, [&] { set(property_kinds_detail::As<T>(c), lines); });
          }};
}

// A collection that this program only ever stores empty ("<>"), such as a
// grid's column definitions or a query's parameters; items are refused.
template <class T>
PropertyInfo EmptyCollectionProperty(std::string name) {
  // The component is left untouched: the property is checked and then has no effect.
  return {std::move(name), [](TComponent&, const FormProperty& p, LoadContext& ctx) {
            ctx.RequireKind(p, FormValue::Kind::Collection);
            // The error points at the first item, the place where '>' would have had to stand.
            if (!p.value.items.empty())
              ctx.Fail(p.value.items.front().position,
                       "expected '>': " + p.name + " takes no items");
          }};
}

// A reference to another component of the description by name, resolved
// once all of them exist. `Target` is the class the reference must have.
template <class T, class Target>
PropertyInfo ReferenceProperty(std::string name, std::string target_class,
                               std::function<void(T&, Target*)> set) {
  return {
      std::move(name), [set, target_class](TComponent& c, const FormProperty& p, LoadContext& ctx) {
        // The kind is checked during the walk, so a value such as 42 fails before any queued
        // reference is resolved.
        ctx.RequireKind(p, FormValue::Kind::Identifier);
        // Runs after this call has returned, so the property, setter and class name are copied.
        // The component and context are held by reference and must still exist when the context
        // runs its queue.
        ctx.Defer([&c, &ctx, set, target_class, p] {
          TComponent* target = ctx.FindComponent(p.value.text);
          if (target == nullptr)
            ctx.Fail(p.value.position, "unknown component '" + p.value.text + "' for " + p.name);
          // Classes derived from Target pass as well. `target_class` plays no part in the check
          // and only words the error.
          auto* typed = dynamic_cast<Target*>(target);
          if (typed == nullptr)
            ctx.Fail(p.value.position, p.value.text + " is a " + target->ClassName() +
                                           ", expected a " + target_class + " for " + p.name);
          ctx.Set(p, [&] { set(property_kinds_detail::As<T>(c), typed); });
        });
      }};
}

// An event bound to a published handler of the root by its name.
template <class T>
PropertyInfo EventProperty(std::string name, std::function<void(T&, TNotifyEvent)> set) {
  return {std::move(name), [set](TComponent& c, const FormProperty& p, LoadContext& ctx) {
            ctx.RequireKind(p, FormValue::Kind::Identifier);
            // Looked up at once, unlike a component reference: published methods belong to the
            // root's class and do not depend on which components exist yet.
            TNotifyEvent handler = ctx.FindHandler(p.value.text);
            // An empty handler also results when the root has no published class at all, so any
            // event property then fails here.
            if (!handler)
              ctx.Fail(p.value.position, "unknown handler '" + p.value.text + "' for " + p.name +
                                             ": " + ctx.Root().ClassName() +
                                             " publishes no method of that name");
            // The handler is a local of this call and is not needed afterwards, so it can be moved
            // into the setter.
            ctx.Set(p, [&] { set(property_kinds_detail::As<T>(c), std::move(handler)); });
          }};
}
