// Components with owners: an owner frees what it owns, the most recently
// created first.
//
// How an object hears that another goes away: one way per relationship, so
// that each end is heard exactly once, while the object going is whole.
// - Ownership: a component whose destruction begins leaves its owner
//   (BeginDestroy); the owner and the components it still owns hear it
//   through Notification(opRemove). The owner's own lists of what it owns
//   (the application's main form) follow it there, and nothing else does.
// - A reference to another object that registered with it (a query with its
//   connection, a data source with its data set, a grid's data link with its
//   source): the object referred to keeps its clients in an ObserverList and
//   tells each of them from DetachClients, which BeginDestroy runs once. The
//   client forgets it there and does not also watch Notification, so that
//   two components of one owner hear of each other once.
// - A widget: GTK decides when it goes. Only the control's base (TControl)
//   follows its destroy signal, and tells the control through one virtual
//   hook (WidgetDestroyed) while the widget's parts are still whole. A
//   control adds no destroy handler or weak pointer of its own; what hangs
//   on its widget (the grid's screen-reader link) it tells from that hook
//   and from its destructor.
// - An object that a screen reader may hold after what it stands for went
//   (the grid's accessible table, its cells): whoever made it cuts it off
//   explicitly, and it reports itself defunct from then on. The grid's link
//   cuts off the table when the grid or its widget goes; the table's cell
//   cache cuts off its cells when the columns change, the set closes, or
//   the table itself is cut off or freed. Neither holds a weak pointer to
//   what made it.
// - A part that lives inside its holder as a member (the grid's logic
//   GridController, its data link, its screen-reader link) tells nothing of
//   its own end: it goes with its holder, whose destructor first cuts off
//   whatever else hears the part's news (the grid releases its link, whose
//   table is the logic's only other client).
// delete runs BeginDestroy on the whole object. A destructor calls it
// itself only where the object may go without delete (on the stack, or as
// its owner's member) and overrides DetachClients or Notification, or needs
// Destroying() while it frees what it owns (a form, the application). A
// control that does none of these (the grid) does not call it.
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
  // Called on the other components of an owner when one is inserted, and on
  // the owner and its other components when one is being removed; overrides
  // drop their lists' references to
  // `component`. A component inserted or removed meanwhile is not told of
  // this one (see the top of this file for who listens here).
  virtual void Notification(TComponent* component, TOperation operation);

  // Tells the objects registered with this one that it goes away; runs
  // once, from BeginDestroy, after the owner has been told. Overrides
  // empty their client lists here.
  virtual void DetachClients() {}

  // Marks the component Destroying(), takes it out of its owner, so that
  // the owner and the siblings learn of the removal while the derived
  // object is still whole, then runs DetachClients. delete calls it before
  // the destructor runs; a destructor calls it as well where the rule at
  // the top of this file says so. Runs once; later calls do nothing.
  void BeginDestroy();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Tells every other component still owned when its turn comes, as the
  // list stood when the news began (RemoveComponent tells the owner itself).
  void TellComponents(TComponent* component, TOperation operation);

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};
