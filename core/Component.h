// Components with owners: an owner frees what it owns, the most recently
// created first.
//
// How an object hears that another goes away: one way per relation, so
// that each end is heard exactly once, while the object going is whole.
// (The words: CONTRIBUTING.md, "Glossary".)
//
// relation            who tells                  which hook                     test
// ------------------- -------------------------- ------------------------------ ----
// ownership           the component going, as    Notification(opRemove) of the  (a)
//                     its destruction begins     owner and of what it still
//                     (BeginDestroy, once)       owns
// a reference that    the object referred to,    the client's own hook: a       (b)
// registered with it  to its ObserverList, from  query's ConnectionDestroyed,
// (query: connection, DetachClients (run once    a source's DataSetRemoved, a
// source: data set,   by BeginDestroy)           link's DataSourceRemoved
// grid's link: source)
// a widget (GTK       TControl alone, following  WidgetDestroyed, while the     (c)
// decides when it     the widget's destroy       widget's parts are whole
// goes)               signal
// what a screen       whoever made it cuts it    none: from then on it is       (d)
// reader may hold     off: the grid's link the   defunct, an empty table or
// (the grid's table   table, when the grid or    cell
// and cells)          its widget goes; the cell
//                     cache its cells, when the
//                     columns change, the set
//                     closes or the table goes
// a part held as a    nobody: it goes with its   none; the holder's destructor  (e)
// member (the grid's  holder                     first cuts off whatever else
// GridController,                                hears the part's news (the
// data link, link)                               grid releases its link)
//
// (a) ComponentTest.AComponentFreedOnItsOwnLeavesItsOwnerAndIsAnnounced,
//     ComponentTest.ARemovalIsAnnouncedWhileTheComponentIsWholeWhateverItsDestructorDoes
// (b) ObjectEndNewsTest.TheConnectionsEndIsHeardOnceByEachClient,
//     ObjectEndNewsTest.TheQuerysEndIsHeardOnceByItsSourceAndTheConnection,
//     ObjectEndNewsTest.TheSourcesEndIsHeardOnceByItsLinkAndNotByItsSet,
//     ObjectEndNewsTest.TheOwnersTeardownTellsEachEndOnce,
//     DataSourceTest.TheWindowsTeardownTellsTheGridAndLeavesNoLinkBehind
// (c) GridEnds/EachWayOfGoing.IsHeardOnceByTheTableACellAndAHeader/WidgetGoesFirst,
//     GridEndNewsTest.AGridWhoseWidgetWentGetsANewTableWithItsNextWidget
// (d) GridEndNewsTest.ACellCutOffEarlierIsNotToldAgain,
//     AccessibleTableTest.HeldObjectsOutliveTheGridAsDefunct,
//     AccessibleTableTest.OpeningAndClosingTellReadersToDropTheirCells
// (e) GridEnds/EachWayOfGoing.IsHeardOnceByTheTableACellAndAHeader/DeleteIt and /OwnerFreesIt
//
// The owner's own lists of what it owns (the application's main form)
// follow it in Notification, and nothing else does. A client of a
// registered reference forgets it in its hook and does not also watch
// Notification, so that two components of one owner hear of each other
// once. A control adds no destroy handler or weak pointer of its own: what
// hangs on its widget (the grid's screen-reader link) it tells from
// WidgetDestroyed and from its destructor. Nothing cut off holds a weak
// pointer to what made it.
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
