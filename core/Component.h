// Components with owners: an owner frees what it owns, the most recently
// created first, and tells its remaining components when one goes away so
// that references between siblings never dangle.
#pragma once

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

  // Derived destructors call this first: it takes the component out of its
  // owner, so that the owner and the siblings learn of the removal while the
  // derived object is still whole. Idempotent.
  void BeginDestroy();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};
