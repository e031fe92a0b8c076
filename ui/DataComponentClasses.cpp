/*
 * Makes the connection and query classes known to the global class registry, so that a form's
 * stored description can create them by name and set their properties. Each class is registered
 * with a function that builds it and with setters that pass typed values to the component. The one
 * entry point registers the standard classes first, and just once however many forms ask.
 */
#include "ui/DataComponentClasses.h"

#include "data/ZConnection.h"
#include "data/ZReadOnlyQuery.h"
#include "formstream/ClassRegistry.h"
#include "formstream/PropertyKinds.h"
#include "toolkit/StandardClasses.h"

namespace {
// The creator ignores its second argument: a connection is built from its owner alone.
void RegisterConnection(ClassRegistry& registry) {
  using C = TZConnection;
  registry
      .Register("TZConnection", "",
                [](TComponent* owner, TComponent*) -> TComponent* { return new C(owner); })
      .Add(StringProperty<C>("Protocol", [](C& c, const std::string& v) { c.SetProtocol(v); }))
      .Add(StringProperty<C>("Database", [](C& c, const std::string& v) { c.SetDatabase(v); }))
      .Add(IntegerProperty<C>("Port", [](C& c, int v) { c.SetPort(v); }))
      .Add(BooleanProperty<C>("UTF8StringsAsWideField",
                              [](C& c, bool v) { c.SetUTF8StringsAsWideField(v); }))
      .Add(BooleanProperty<C>("PreprepareSQL", [](C& c, bool v) { c.SetPreprepareSQL(v); }))
      .Add(StringProperty<C>("ClientCodepage",
                             [](C& c, const std::string& v) { c.SetClientCodepage(v); }))
      .Add(StringProperty<C>("LibraryLocation",
                             [](C& c, const std::string& v) { c.SetLibraryLocation(v); }))
      .Add(BooleanProperty<C>("UseMetadata", [](C& c, bool v) { c.SetUseMetadata(v); }));
}

// Connection is a reference to another component, a TZConnection, rather than a plain value.
// Params is registered without a setter.
void RegisterQuery(ClassRegistry& registry) {
  using Q = TZReadOnlyQuery;
  registry
      .Register("TZReadOnlyQuery", "",
                [](TComponent* owner, TComponent*) -> TComponent* { return new Q(owner); })
      .Add(ReferenceProperty<Q, TZConnection>("Connection", "TZConnection",
                                              [](Q& q, TZConnection* c) { q.SetConnection(c); }))
      .Add(StringListProperty<Q>("SQL",
                                 [](Q& q, const std::vector<std::string>& v) { q.SetSQL(v); }))
      .Add(EmptyCollectionProperty<Q>("Params"));
}
}  // namespace

void RegisterDataComponentClasses() {
  static bool registered = false;
  // Later calls stop here, so no class is registered twice.
  if (registered) return;
  registered = true;
  RegisterStandardClasses();
  RegisterConnection(GlobalClassRegistry());
  RegisterQuery(GlobalClassRegistry());
}
