/*
 * Tells the class registry how to build a grid from a form description and which setters its
 * stored properties reach. Colour names arrive as text and go to SetColor unchanged.
 */
#include "toolkit/GridClass.h"

#include "dataset/DataSource.h"
#include "formstream/ClassRegistry.h"
#include "formstream/PropertyKinds.h"
#include "toolkit/DBGrid.h"
#include "toolkit/StandardClasses.h"

void RegisterGridClass(ClassRegistry& registry) {
  registry
      .Register("TDBGrid", "TControl",
                [](TComponent* owner, TComponent* container) -> TComponent* {
                  // The parent comes from the container, not the owner, and is found first: if
                  // that throws, no grid has been created yet.
                  TWinControl* parent = ContainerForControl(container);
                  auto* grid = new TDBGrid(owner);
                  grid->SetParent(parent);
                  return grid;
                })
      .Add(EnumProperty<TDBGrid>("Color", {"clWindow", "clBtnFace", "clDefault"},
                                 [](TDBGrid& g, const std::string& v) { g.SetColor(v); }))
      .Add(EmptyCollectionProperty<TDBGrid>("Columns"))
      .Add(ReferenceProperty<TDBGrid, TDataSource>(
          "DataSource", "TDatasource", [](TDBGrid& g, TDataSource* s) { g.SetDataSource(s); }))
      .Add(BooleanProperty<TDBGrid>("ReadOnly", [](TDBGrid& g, bool v) { g.SetReadOnly(v); }));
}
