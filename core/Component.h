// Components with owners: an owner frees what it owns, the most recently
// created first, and tells its remaining components when one goes away so
// that references between siblings never dangle.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <vector>

enum TOperation { opInsert, opRemove };

class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();

  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Freeing a component with delete (as its owner does) first takes it out
  // of its owner while it is still whole (BeginDestroy), then runs its
  // destructor: the owner and the siblings hear of the removal from the
  // component's own class, whatever its destructor does.
  void operator delete(TComponent* component, std::destroying_delete_t);
  // The ordinary allocation, and its release when a constructor throws.
  static void* operator new(std::size_t size);
  static void operator delete(void* storage);

  virtual const char* ClassName() const noexcept { return "TComponent"; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  TComponent* Owner() const { return owner_; }
  // Owned components in creation order.
  const std::vector<TComponent*>& Components() const { return components_; }
  TComponent* FindComponent(std::string_view name) const;

  // True once destruction has begun (derived parts may already be gone).
  bool Destroying() const { return destroying_; }

  // Frees every owned component, the most recently created first.
  void DestroyComponents();

 protected:
  // Called on every component of an owner when a sibling is inserted or is
  // being removed; overrides drop their references to `component`.
  virtual void Notification(TComponent* component, TOperation operation);

  // Takes the component out of its owner, so that the owner and the
  // siblings learn of the removal while the derived object is still whole,
  // and marks it Destroying(). delete calls it before the destructor runs; a
  // destructor calls it as well where it needs Destroying() set for a
  // component that is not freed with delete (one on the stack, which has no
  // owner). Idempotent.
  void BeginDestroy();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};
