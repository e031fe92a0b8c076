/*
 * Ties the property names of a window description to setter calls on the toolkit's objects, and
 * gives the classes that a description may create a factory. Each Register call names a class, its
 * ancestor and its factory, and the chained Add calls list its properties. The control factories
 * share ContainerForControl, which turns the surrounding component into a parent or throws.
 * RegisterStandardClasses runs all of it once against the global registry.
 */
#include "toolkit/StandardClasses.h"

#include "core/Exceptions.h"
#include "dataset/DataSource.h"
#include "formstream/ClassRegistry.h"
#include "formstream/PropertyKinds.h"
#include "toolkit/Button.h"
#include "toolkit/DBGrid.h"
#include "toolkit/Form.h"

// Never returns null: the dynamic_cast gives null both for a missing container and for a component
// that is no TWinControl, and both cases throw.
TWinControl* ContainerForControl(TComponent* container) {
  auto* parent = dynamic_cast<TWinControl*>(container);
  if (parent == nullptr)
    throw Exception(std::string("a control must stand inside a window, not inside a ") +
                    (container != nullptr ? container->ClassName() : "nothing"));
  return parent;
}

namespace {
void RegisterControl(ClassRegistry& registry) {
  // The null factory means that a bare TControl cannot be created; the entry exists for the
  // properties its descendants share.
  registry.Register("TControl", "", nullptr)
      .Add(IntegerProperty<TControl>("Left", [](TControl& c, int v) { c.SetLeft(v); }))
      .Add(IntegerProperty<TControl>("Top", [](TControl& c, int v) { c.SetTop(v); }))
      .Add(IntegerProperty<TControl>(
          "Width", [](TControl& c, int v) { c.SetWidth(v); }, 0))
      .Add(IntegerProperty<TControl>(
          "Height", [](TControl& c, int v) { c.SetHeight(v); }, 0))
      .Add(IntegerProperty<TControl>(
          "TabOrder", [](TControl& c, int v) { c.SetTabOrder(v); }, 0))
      .Add(BooleanProperty<TControl>("TabStop", [](TControl& c, bool v) { c.SetTabStop(v); }))
      .Add(BooleanProperty<TControl>("Visible", [](TControl& c, bool v) { c.SetVisible(v); }))
      .Add(SetProperty<TControl>("Anchors", {"akLeft", "akTop", "akRight", "akBottom"},
                                 [](TControl& c, const std::vector<std::string>& anchors) {
                                   // The names are folded into bits, so their order and repeats do
                                   // not matter. [akTop, akLeft] passes, while [akLeft] alone, an
                                   // empty list, or one that adds akRight differs from akLeft |
                                   // akTop and throws.
                                   TAnchors set = 0;
                                   for (const std::string& a : anchors)
                                     set |= a == "akLeft"    ? akLeft
                                            : a == "akTop"   ? akTop
                                            : a == "akRight" ? akRight
                                                             : akBottom;
                                   // Controls here never follow a resize of their parent.
                                   if (set != (akLeft | akTop))
                                     throw Exception("only [akLeft, akTop] is supported");
                                   // Reached only with exactly akLeft | akTop.
                                   c.SetAnchors(set);
                                 }));
}

void RegisterForm(ClassRegistry& registry) {
  // No factory here either: a TForm has to exist already when its properties are applied.
  // ClientWidth and ClientHeight go to setters of their own, apart from the Width and Height
  // listed for TControl.
  registry.Register("TForm", "TControl", nullptr)
      .Add(
          StringProperty<TForm>("Caption", [](TForm& f, const std::string& v) { f.SetCaption(v); }))
      .Add(IntegerProperty<TForm>(
          "ClientWidth", [](TForm& f, int v) { f.SetClientWidth(v); }, 0))
      .Add(IntegerProperty<TForm>(
          "ClientHeight", [](TForm& f, int v) { f.SetClientHeight(v); }, 0));
}

void RegisterButton(ClassRegistry& registry) {
  registry
      .Register("TButton", "TControl",
                [](TComponent* owner, TComponent* container) -> TComponent* {
                  // Checked before the button is made, so a wrong container throws without leaving
                  // a half-placed button with its owner.
                  TWinControl* parent = ContainerForControl(container);
                  auto* button = new TButton(owner);
                  // Owner and parent are separate roles: the owner is given at construction, while
                  // the parent is the window that shows the button.
                  button->SetParent(parent);
                  return button;
                })
      .Add(StringProperty<TButton>("Caption",
                                   [](TButton& b, const std::string& v) { b.SetCaption(v); }))
      .Add(BooleanProperty<TButton>("Default", [](TButton& b, bool v) { b.SetDefault(v); }))
      .Add(BooleanProperty<TButton>("Cancel", [](TButton& b, bool v) { b.SetCancel(v); }))
      .Add(EventProperty<TButton>("OnClick",
                                  [](TButton& b, TNotifyEvent e) { b.OnClick = std::move(e); }));
}

// Color reaches the grid as one of the three listed names, not as a number. Columns is given no
// setter, so nothing written there is passed on to the grid.
void RegisterGrid(ClassRegistry& registry) {
  registry
      .Register("TDBGrid", "TControl",
                [](TComponent* owner, TComponent* container) -> TComponent* {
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

// The factory ignores its container, since a data source is not a control and needs no window
// around it. The class is registered as TDatasource, a spelling that differs from the C++ type
// TDataSource.
void RegisterDataSource(ClassRegistry& registry) {
  registry
      .Register(
          "TDatasource", "",
          [](TComponent* owner, TComponent*) -> TComponent* { return new TDataSource(owner); })
      .Add(ReferenceProperty<TDataSource, TDataSet>(
          "DataSet", "data set", [](TDataSource& s, TDataSet* d) { s.SetDataSet(d); }))
      .Add(BooleanProperty<TDataSource>("AutoEdit",
                                        [](TDataSource& s, bool v) { s.SetAutoEdit(v); }))
      .Add(
          BooleanProperty<TDataSource>("Enabled", [](TDataSource& s, bool v) { s.SetEnabled(v); }));
}
}  // namespace

void RegisterStandardClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ClassRegistry& registry = GlobalClassRegistry();
  // Comes first because the form, the button and the grid name TControl as their ancestor.
  RegisterControl(registry);
  RegisterForm(registry);
  RegisterButton(registry);
  RegisterGrid(registry);
  RegisterDataSource(registry);
}
