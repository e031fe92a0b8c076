#include "core/Component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes its destruction and every notification it gets into a log.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::string name, Log& log) : TComponent(owner), log_(log) {
    SetName(std::move(name));
  }
  ~Probe() override {
    log_.push_back("free " + Name());
    BeginDestroy();
  }
  const char* ClassName() const noexcept override { return "TProbe"; }
  std::vector<TComponent*> inserted;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opInsert) {
      inserted.push_back(component);  // not named yet: it is being constructed
    } else {
      // The removed component is still whole: its own class answers.
      log_.push_back(Name() + " told " + component->ClassName() + " " + component->Name() +
                     " removed" + (Destroying() ? " while destroying" : ""));
    }
  }

 private:
  Log& log_;
};

// A window's five components in the window's creation order.
const char* const kNames[] = {"Button1", "DBGrid1", "Datasource1", "ZReadOnlyQuery1",
                              "ZConnection1"};

TEST(ComponentTest, AnOwnerFreesItsComponentsMostRecentFirst) {
  Log log;
  auto* form = new Probe(nullptr, "Form1", log);
  for (const char* name : kNames) new Probe(form, name, log);
  ASSERT_EQ(form->Components().size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(form->Components()[i]->Name(), kNames[i]);
  EXPECT_EQ(form->Components()[0]->Owner(), form);

  delete form;
  // Each one freed is announced to the ones still there, which are whole,
  // before its own destructor runs.
  const Log expected = {
      "free Form1",
      "Button1 told TProbe ZConnection1 removed",
      "DBGrid1 told TProbe ZConnection1 removed",
      "Datasource1 told TProbe ZConnection1 removed",
      "ZReadOnlyQuery1 told TProbe ZConnection1 removed",
      "free ZConnection1",
      "Button1 told TProbe ZReadOnlyQuery1 removed",
      "DBGrid1 told TProbe ZReadOnlyQuery1 removed",
      "Datasource1 told TProbe ZReadOnlyQuery1 removed",
      "free ZReadOnlyQuery1",
      "Button1 told TProbe Datasource1 removed",
      "DBGrid1 told TProbe Datasource1 removed",
      "free Datasource1",
      "Button1 told TProbe DBGrid1 removed",
      "free DBGrid1",
      "free Button1",
  };
  EXPECT_EQ(log, expected);
}

TEST(ComponentTest, OwnedComponentsOfOwnedComponentsGoWithTheirOwner) {
  Log log;
  {
    Probe app(nullptr, "Application", log);
    auto* form = new Probe(&app, "Form1", log);
    new Probe(form, "Button1", log);
    new Probe(form, "DBGrid1", log);
    new Probe(&app, "Form2", log);
    log.clear();
  }
  const Log expected = {
      "free Application", "Form1 told TProbe Form2 removed",     "free Form2",
      "free Form1",       "Button1 told TProbe DBGrid1 removed", "free DBGrid1",
      "free Button1",
  };
  EXPECT_EQ(log, expected);
}

TEST(ComponentTest, AComponentFreedOnItsOwnLeavesItsOwnerAndIsAnnounced) {
  Log log;
  auto* form = new Probe(nullptr, "Form1", log);
  std::vector<Probe*> parts;
  for (const char* name : kNames) parts.push_back(new Probe(form, name, log));

  delete parts[2];  // Datasource1
  const Log expected = {
      "Form1 told TProbe Datasource1 removed",
      "Button1 told TProbe Datasource1 removed",
      "DBGrid1 told TProbe Datasource1 removed",
      "ZReadOnlyQuery1 told TProbe Datasource1 removed",
      "ZConnection1 told TProbe Datasource1 removed",
      "free Datasource1",
  };
  EXPECT_EQ(log, expected);
  ASSERT_EQ(form->Components().size(), 4u);
  EXPECT_EQ(form->FindComponent("Datasource1"), nullptr);
  EXPECT_EQ(form->Components()[2], parts[3]);

  log.clear();
  delete form;  // frees only the four left (a double free would show under ASan)
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.rfind("free ", 0) == 0; }),
            5);
}

// A destructor that does not call BeginDestroy (as most need not) still
// leaves its owner while the component is whole: delete takes care of it.
TEST(ComponentTest, ARemovalIsAnnouncedWhileTheComponentIsWholeWhateverItsDestructorDoes) {
  struct Quiet : TComponent {
    explicit Quiet(TComponent* owner) : TComponent(owner) { SetName("Quiet1"); }
    const char* ClassName() const noexcept override { return "TQuiet"; }
  };
  Log log;
  auto* form = new Probe(nullptr, "Form1", log);
  new Probe(form, "Button1", log);
  auto* quiet = new Quiet(form);
  new Probe(form, "DBGrid1", log);
  delete quiet;
  EXPECT_EQ(log, (Log{"Form1 told TQuiet Quiet1 removed", "Button1 told TQuiet Quiet1 removed",
                      "DBGrid1 told TQuiet Quiet1 removed"}));
  EXPECT_EQ(form->FindComponent("Quiet1"), nullptr);
  log.clear();
  new Quiet(form);  // freed by its owner this time
  delete form;
  EXPECT_EQ(log, (Log{"free Form1", "Button1 told TQuiet Quiet1 removed",
                      "DBGrid1 told TQuiet Quiet1 removed", "Button1 told TProbe DBGrid1 removed",
                      "free DBGrid1", "free Button1"}));
}

TEST(ComponentTest, ComponentsAreToldOfEachNewSibling) {
  Log log;
  Probe form(nullptr, "Form1", log);
  auto* button = new Probe(&form, "Button1", log);
  auto* grid = new Probe(&form, "DBGrid1", log);
  auto* source = new Probe(&form, "Datasource1", log);
  EXPECT_EQ(button->inserted, (std::vector<TComponent*>{grid, source}));
  EXPECT_EQ(grid->inserted, (std::vector<TComponent*>{source}));
  EXPECT_TRUE(source->inserted.empty());
}

// The owner's news keeps the rule of the observer lists: a component freed
// while the news goes round is not told any more, one made meanwhile hears
// only the next news.
TEST(ComponentTest, ComponentsFreedOrMadeWhileTheNewsGoesRoundAreSkipped) {
  // Told of a removal, it makes a component and frees another.
  struct Maker : TComponent {
    Maker(TComponent* owner, Log& log) : TComponent(owner), log(log) { SetName("Maker1"); }
    void Notification(TComponent* component, TOperation operation) override {
      if (operation != opRemove) return;
      log.push_back("Maker1 told " + component->Name() + " removed");
      if (made == nullptr) made = new Probe(Owner(), "Late1", log);
      if (freed != nullptr) delete std::exchange(freed, nullptr);
    }
    Log& log;
    TComponent* freed = nullptr;
    Probe* made = nullptr;
  };
  Log log;
  auto* form = new Probe(nullptr, "Form1", log);
  new Probe(form, "Button1", log);
  auto* maker = new Maker(form, log);
  maker->freed = new Probe(form, "DBGrid1", log);
  auto* leaving = new Probe(form, "Datasource1", log);
  log.clear();
  delete leaving;
  EXPECT_EQ(log, (Log{
                     "Form1 told TProbe Datasource1 removed",
                     "Button1 told TProbe Datasource1 removed",
                     "Maker1 told Datasource1 removed",
                     // DBGrid1, freed meanwhile, is announced on its own and
                     // then not told; Late1, made meanwhile, hears only that.
                     "Form1 told TProbe DBGrid1 removed",
                     "Button1 told TProbe DBGrid1 removed",
                     "Maker1 told DBGrid1 removed",
                     "Late1 told TProbe DBGrid1 removed",
                     "free DBGrid1",
                     "free Datasource1",
                 }));
  ASSERT_NE(maker->made, nullptr);
  delete form;
}

TEST(ComponentTest, FindComponentIgnoresLetterCase) {
  Log log;
  Probe form(nullptr, "Form1", log);
  new Probe(&form, "ZReadOnlyQuery1", log);
  auto* umlaut = new Probe(&form, "Größe1", log);
  EXPECT_EQ(form.FindComponent("zreadonlyquery1"), form.Components()[0]);
  EXPECT_EQ(form.FindComponent("ZREADONLYQUERY1"), form.Components()[0]);
  EXPECT_EQ(form.FindComponent("gRöße1"), umlaut);  // bytes beyond ASCII compared as they are
  EXPECT_EQ(form.FindComponent("ZReadOnlyQuery"), nullptr);
  EXPECT_EQ(form.FindComponent(""), nullptr);
}

TEST(ComponentTest, AnOwnerBeingFreedSaysSo) {
  // Out of its owner by the time its destructor runs: it keeps the owner
  // it was made with.
  struct Watcher : TComponent {
    Watcher(TComponent* owner, bool* seen) : TComponent(owner), owner(owner), seen(seen) {}
    ~Watcher() override { *seen = owner->Destroying(); }
    TComponent* owner;
    bool* seen;
  };
  Log log;
  bool seen = false;
  {
    Probe form(nullptr, "Form1", log);
    new Watcher(&form, &seen);
    EXPECT_FALSE(form.Destroying());
  }
  EXPECT_TRUE(seen);
}

}  // namespace
