// Reading a parsed description into components through a class registry:
// creation order and ownership, typed properties, references and handlers
// resolved after all components exist, published fields, and the errors for
// everything a description may get wrong.
#include "formstream/FormLoader.h"

#include <gtest/gtest.h>

#include "tests/param_names.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Exceptions.h"
#include "formstream/ClassRegistry.h"
#include "formstream/FormParser.h"
#include "formstream/PropertyKinds.h"

namespace {

// The registry is built once per process and its callbacks capture nothing, so they reach the
// running test's log through this pointer. The fixture sets it before each test body and clears it
// afterwards; the callbacks dereference it unchecked, so loading outside a FormLoaderTest would
// crash.
std::vector<std::string>* g_log = nullptr;

// The setters in Registry() write straight into these public fields, so a test reads back exactly
// what the loader handed over, after any conversion or change of spelling.
class TItem : public TComponent {
 public:
  explicit TItem(TComponent* owner, TComponent* container)
      : TComponent(owner), container(container) {}
  const char* ClassName() const noexcept override { return "TItem"; }
  // Kept apart from the owner because the two differ for nested objects: Inner is owned by the
  // root, but its container is Item1.
  TComponent* container;
  int size = 0;
  bool flag = false;
  std::string caption;
  std::string color;
  std::vector<std::string> anchors;
  std::vector<std::string> lines;
  TItem* link = nullptr;
  TNotifyEvent on_click;
};

// Shares no base with TItem beyond TComponent, which makes it the wrong type both for a Link and
// for the published field Item2.
class TOther : public TComponent {
 public:
  using TComponent::TComponent;
  const char* ClassName() const noexcept override { return "TOther"; }
};

// The fixture holds this object itself and hands it to the loader, which fills it in rather than
// creating it. Item1 and Item2 stay null unless the description has a component of that name.
class TRoot : public TComponent {
 public:
  TRoot() : TComponent(nullptr) {}
  const char* ClassName() const noexcept override { return "TRoot"; }
  TItem* Item1 = nullptr;
  TItem* Item2 = nullptr;
  std::string caption;
  std::vector<std::string> clicks;
  // Recording the sender's name shows that the bound handler reached this root and got the right
  // component.
  void ItemClick(TComponent* sender) { clicks.push_back(sender->Name()); }
};

// Built on first use and kept for the rest of the process, so the pointer placed in each load
// request stays valid. The class name given with each field is what a component of that name is
// checked against: an Item2 of class TOther is refused.
const TPublishedClass& RootPublished() {
  static const TPublishedClass published = [] {
    TPublishedClass c("TRoot", nullptr);
    c.Field("Item1", "TItem", &TRoot::Item1)
        .Field("Item2", "TItem", &TRoot::Item2)
        .Method("ItemClick", &TRoot::ItemClick);
    return c;
  }();
  return published;
}

// One registry serves all tests, so its callbacks must keep no state of their own; whatever they
// record goes into the component or through g_log.
ClassRegistry& Registry() {
  static ClassRegistry registry = [] {
    ClassRegistry r;
    // Size is registered here and reaches TItem through the parent name given in its registration,
    // not through C++ inheritance. That is why the setter takes a TItem although the entry is
    // called TBase. The cases below show 1001 and -1 both refused.
    r.Register("TBase", "", nullptr)
        .Add(IntegerProperty<TItem>(
            "Size", [](TItem& i, int v) { i.size = v; }, 0, 1000));
    // No factory is needed, since the root already exists when loading starts; the entry only
    // supplies its properties and loaded hook.
    r.Register("TRoot", "", nullptr)
        .Add(StringProperty<TRoot>("Caption",
                                   [](TRoot& root, const std::string& v) { root.caption = v; }))
        .OnLoaded([](TComponent& c) { g_log->push_back("loaded " + c.Name()); });
    r.Register("TItem", "TBase",
               [](TComponent* owner, TComponent* container) -> TComponent* {
                 // The owner goes to the TComponent constructor, which is how the new item comes
                 // to be listed in the root's Components(); the container is merely remembered.
                 return new TItem(owner, container);
               })
        .Add(BooleanProperty<TItem>("Flag", [](TItem& i, bool v) { i.flag = v; }))
        .Add(StringProperty<TItem>("Caption",
                                   [](TItem& i, const std::string& v) {
                                     // A setter that throws on demand, to show that the loader
                                     // adds position and property name: "refused" comes out as
                                     // "TROOT:3:15: cannot set Caption: refused".
                                     if (v == "refuse") throw Exception("refused");
                                     i.caption = v;
                                   }))
        .Add(EnumProperty<TItem>("Color", {"clWindow", "clBtnFace"},
                                 [](TItem& i, const std::string& v) { i.color = v; }))
        .Add(SetProperty<TItem>("Anchors", {"akLeft", "akTop", "akRight"},
                                [](TItem& i, const std::vector<std::string>& v) { i.anchors = v; }))
        .Add(StringListProperty<TItem>(
            "Lines", [](TItem& i, const std::vector<std::string>& v) { i.lines = v; }))
        .Add(EmptyCollectionProperty<TItem>("Columns"))
        .Add(ReferenceProperty<TItem, TItem>("Link", "TItem",
                                             [](TItem& i, TItem* target) {
                                               // References resolve only once all exist.
                                               g_log->push_back("link " + i.Name() + "->" +
                                                                target->Name());
                                               i.link = target;
                                             }))
        .Add(EventProperty<TItem>("OnClick",
                                  [](TItem& i, TNotifyEvent e) { i.on_click = std::move(e); }))
        .OnLoaded([](TComponent& c) { g_log->push_back("loaded " + c.Name()); });
    // Has no loaded hook, so a TOther leaves no entry in the log.
    r.Register("TOther", "",
               [](TComponent* owner, TComponent*) -> TComponent* { return new TOther(owner); });
    // Registered but without a factory: a description naming it gets the same "unknown class"
    // error as one naming a class that was never registered.
    r.Register("TAbstract", "", nullptr);
    return r;
  }();
  return registry;
}

class FormLoaderTest : public testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // The log dies with the fixture, so the pointer must not outlive the test.
  void TearDown() override { g_log = nullptr; }

  // The parsed tree is a temporary that lives until LoadTree returns, which is long enough because
  // the request only points to it. "TROOT" is the source name that begins each error message.
  void Load(const std::string& text) { LoadTree(ParseFormDescription(text, "TROOT")); }

  // Takes a tree directly, so that a test can load one the parser would not produce. The request
  // holds plain pointers, and everything they refer to outlives the call.
  void LoadTree(const FormObject& description) {
    FormLoadRequest request;
    request.description = &description;
    request.source = "TROOT";
    request.root = &root;
    request.root_class_name = "TRoot";
    request.root_class = Registry().Find("TRoot");
    request.published = &RootPublished();
    request.registry = &Registry();
    LoadFormDescription(request);
  }

  // Parsing and loading both run inside the try, so the message may come from either. Components
  // made before the error stay in root, where a test can still inspect them. Exceptions of other
  // types pass through and fail the test.
  std::string ErrorOf(const std::string& text) {
    try {
      Load(text);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "(no error)";
  }

  std::vector<std::string> log;
  TRoot root;
};

TEST_F(FormLoaderTest, CreatesComponentsInOrderWithPropertiesAndBindings) {
  // Item1 links forward to Item2, which does not exist yet when Item1 is read, and Item2 links
  // back as "item1", so the lookup must ignore case. "clwindow" is likewise written in another
  // case than registered.
  Load(
      "object Root1: TRoot\n"
      "  Caption = 'Hauptfenster'\n"
      "  object Item1: TItem\n"
      "    Size = 12\n"
      "    Flag = true\n"
      "    Caption = 'Schraube M3'\n"
      "    Color = clwindow\n"
      "    Anchors = [akLeft, akTop]\n"
      "    Lines = ( 'SELECT * FROM bauteil' )\n"
      "    Columns = <>\n"
      "    Link = Item2\n"
      "    OnClick = ItemClick\n"
      "    object Inner: TItem\n"
      "    end\n"
      "  end\n"
      "  object Item2: TItem\n"
      "    Link = item1\n"
      "  end\n"
      "  object Other1: TOther\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(root.Name(), "Root1");
  EXPECT_EQ(root.caption, "Hauptfenster");
  // Nested objects are listed flat with the others, each parent before its children: Inner comes
  // between Item1 and Item2.
  ASSERT_EQ(root.Components().size(), 4u);
  EXPECT_EQ(root.Components()[0]->Name(), "Item1");
  EXPECT_EQ(root.Components()[1]->Name(), "Inner");
  EXPECT_EQ(root.Components()[2]->Name(), "Item2");
  EXPECT_EQ(root.Components()[3]->Name(), "Other1");
  for (TComponent* c : root.Components()) EXPECT_EQ(c->Owner(), &root);

  // ASSERT rather than EXPECT, because the lines below dereference both fields.
  ASSERT_NE(root.Item1, nullptr);
  ASSERT_NE(root.Item2, nullptr);
  TItem& item = *root.Item1;
  EXPECT_EQ(item.container, &root);
  EXPECT_EQ(static_cast<TItem*>(root.Components()[1])->container, root.Item1);
  EXPECT_EQ(item.size, 12);
  EXPECT_TRUE(item.flag);
  EXPECT_EQ(item.caption, "Schraube M3");
  EXPECT_EQ(item.color, "clWindow");  // the registered spelling
  EXPECT_EQ(item.anchors, (std::vector<std::string>{"akLeft", "akTop"}));
  EXPECT_EQ(item.lines, std::vector<std::string>{"SELECT * FROM bauteil"});
  EXPECT_EQ(item.link, root.Item2);
  EXPECT_EQ(root.Item2->link, root.Item1);

  ASSERT_TRUE(item.on_click);
  item.on_click(&item);
  EXPECT_EQ(root.clicks, std::vector<std::string>{"Item1"});

  // Links are set after all components exist; loaded hooks run last, the
  // root's after its components'.
  EXPECT_EQ(log, (std::vector<std::string>{"link Item1->Item2", "link Item2->Item1", "loaded Item1",
                                           "loaded Inner", "loaded Item2", "loaded Root1"}));
}

// A tree nested deeper than any text may describe (so built by hand) is
// refused at the first object beyond the limit, before it is made.
TEST_F(FormLoaderTest, RefusesTreesNestedBeyondTheLimit) {
  FormObject description;
  description.name = "R";
  description.class_name = "TRoot";
  FormObject* level = &description;
  // The root is level 1, so the loop adds levels 2 to 257, one more than the limit of 256. Each
  // parent gets a single child, so no later insertion moves an object that level points to.
  for (int depth = 2; depth <= kMaxFormNesting + 1; ++depth) {
    level = &level->children.emplace_back();
    // Made whole, then moved in: see CONTRIBUTING.md on -Wrestrict.
    std::string name(1, 'I');
    // Distinct names, I2 to I257, keep the duplicate name check from failing first.
    name += std::to_string(depth);
    level->name = std::move(name);
    level->class_name = "TItem";
    // Using the depth as line number lets the expected "257:3" prove which object was refused.
    level->position = {depth, 3};
  }
  try {
    LoadTree(description);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TROOT:257:3: more than 256 nested objects and collections");
  }
  // Levels 2 to 256 were made before the refusal, which is 255 components; the root is not among
  // its own.
  EXPECT_EQ(root.Components().size(), static_cast<size_t>(kMaxFormNesting - 1));
}

TEST_F(FormLoaderTest, RootMayReferToItself) {
  // Item1 names itself as its link, which works because references are resolved after the
  // component has been created and named.
  Load("object R: TRoot\n  object Item1: TItem\n    Link = Item1\n  end\nend");
  EXPECT_EQ(root.Item1->link, root.Item1);
}

// The text also supplies the name of the generated test. Lines and columns in the message count
// from 1: in "object R: TOtherRoot" the class name starts at column 11.
struct LoadErrorCase {
  const char* text;
  const char* message;
};

class FormLoaderErrors : public FormLoaderTest,
                         public testing::WithParamInterface<LoadErrorCase> {};

TEST_P(FormLoaderErrors, FailsWithPosition) {
  // Compares the whole message, so a shifted position fails as surely as a changed wording.
  EXPECT_EQ(ErrorOf(GetParam().text), GetParam().message);
}

// The position points at the part that is wrong: the class name for an unknown class, the
// component name for a duplicate, the property name when it is unknown or set twice, otherwise the
// value. Within a set it is the element, so akBottom is reported at column 24 and not at the
// bracket in column 15. Names clash regardless of case, and the root's own name counts too.
INSTANTIATE_TEST_SUITE_P(
    Description, FormLoaderErrors,
    testing::Values(
        LoadErrorCase{"object R: TOtherRoot\nend",
                      "TROOT:1:11: expected class TRoot, found 'TOtherRoot'"},
        LoadErrorCase{"object R: TRoot\n  Colour = 1\nend",
                      "TROOT:2:3: unknown property 'Colour' of TRoot"},
        LoadErrorCase{"object R: TRoot\n  object B: TButton\n  end\nend",
                      "TROOT:2:13: unknown class 'TButton'"},
        LoadErrorCase{"object R: TRoot\n  object B: TAbstract\n  end\nend",
                      "TROOT:2:13: unknown class 'TAbstract'"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n  end\n  object b: TItem\n  end\nend",
                      "TROOT:4:10: duplicate component name 'b'"},
        LoadErrorCase{"object R: TRoot\n  object R: TItem\n  end\nend",
                      "TROOT:2:10: duplicate component name 'R'"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Size = 1\n    size = 2\n  end\nend",
                      "TROOT:4:5: size is set twice"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Size = '1'\n  end\nend",
                      "TROOT:3:12: expected an integer for Size, found a string"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Size = 1001\n  end\nend",
                      "TROOT:3:12: Size must lie in 0..1000"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Size = -1\n  end\nend",
                      "TROOT:3:12: Size must lie in 0..1000"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Flag = 1\n  end\nend",
                      "TROOT:3:12: expected True or False for Flag"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Flag = Yes\n  end\nend",
                      "TROOT:3:12: expected True or False for Flag"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Color = clRed\n  end\nend",
                      "TROOT:3:13: expected one of clWindow, clBtnFace for Color, found 'clRed'"},
        LoadErrorCase{
            "object R: TRoot\n  object B: TItem\n    Anchors = [akLeft, akBottom]\n  end\nend",
            "TROOT:3:24: expected one of akLeft, akTop, akRight for Anchors, found 'akBottom'"},
        LoadErrorCase{
            "object R: TRoot\n  object B: TItem\n    Anchors = [akTop, akTop]\n  end\nend",
            "TROOT:3:23: akTop appears twice in Anchors"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Lines = 'x'\n  end\nend",
                      "TROOT:3:13: expected a string list for Lines, found a string"},
        LoadErrorCase{
            "object R: TRoot\n  object B: TItem\n    Columns = <\n item\n end>\n  end\nend",
            "TROOT:4:2: expected '>': Columns takes no items"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Caption = 'refuse'\n  end\nend",
                      "TROOT:3:15: cannot set Caption: refused"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Link = Nobody\n  end\nend",
                      "TROOT:3:12: unknown component 'Nobody' for Link"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Link = O\n  end\n  object O: "
                      "TOther\n  end\nend",
                      "TROOT:3:12: O is a TOther, expected a TItem for Link"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    Link = 'B'\n  end\nend",
                      "TROOT:3:12: expected an identifier for Link, found a string"},
        LoadErrorCase{"object R: TRoot\n  object B: TItem\n    OnClick = ItemClik\n  end\nend",
                      "TROOT:3:15: unknown handler 'ItemClik' for OnClick: TRoot publishes no "
                      "method of that name"},
        LoadErrorCase{"object R: TRoot\n  object Item2: TOther\n  end\nend",
                      "TROOT:2:17: Item2 is published as a TItem, found class TOther"}),
    testsupport::NameBy<&LoadErrorCase::text>{});

// B is created before its Size is read, so the bad value leaves both A and B listed in the root.
TEST_F(FormLoaderTest, ComponentsMadeBeforeAFailureStayWithTheRoot) {
  EXPECT_NE(
      ErrorOf(
          "object R: TRoot\n  object A: TItem\n  end\n  object B: TItem\n    Size = x\n  end\nend"),
      "(no error)");
  ASSERT_EQ(root.Components().size(), 2u);
  EXPECT_EQ(root.Components()[1]->Name(), "B");
}

}  // namespace
