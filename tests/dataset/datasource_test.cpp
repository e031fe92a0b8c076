/*
 * Drives a TDataSource from a MemoryDataSet on one side and reads the result from RecordingLink
 * objects on the other: the set signals an event, the source hands it to its links, and each link
 * notes it for comparison through EventNames. Links are registered by raw pointer and belong to
 * the test, so a link that dies before its source has to be removed first. The tests also cover
 * relinking, either side being freed first, disabling, and Edit, which travels the other way, from
 * the source to the set.
 */
#include "dataset/DataSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "memory_data_set.h"

namespace {

using Names = std::vector<std::string>;

TEST(DataSourceTest, PassesTheSetsNewsToEveryLink) {
  MemoryDataSet set;
  set.FillIds(3);
  TDataSource source(nullptr);
  RecordingLink a, b;
  source.AddLink(&a);
  source.AddLink(&b);
  source.AddLink(&a);  // registered once
  source.SetDataSet(&set);
  EXPECT_EQ(source.DataSet(), &set);
  EXPECT_STREQ(source.ClassName(), "TDatasource");

  set.Open();
  set.Last();
  set.SignalChanged();
  set.Close();
  // SetDataSet adds nothing here because the set was still closed. Then each of the four calls
  // yields one event; Last counts as Scrolled since it moves from record 1 to 3.
  const Names expected = {"Opened", "Scrolled", "Changed", "Closed"};
  EXPECT_EQ(EventNames(a.events), expected);
  EXPECT_EQ(EventNames(b.events), expected);
  EXPECT_EQ(a.sources, std::vector<TDataSource*>(4, &source));
  // The links are declared after the source and so are destroyed before it. Left registered, they
  // would be told of the source's end when they no longer exist.
  source.RemoveLink(&a);
  source.RemoveLink(&b);
}

TEST(DataSourceTest, RelinkingTellsClosedForTheOldSetAndOpenedForTheNew) {
  MemoryDataSet open_a(nullptr, "A"), open_b(nullptr, "B"), closed(nullptr, "C");
  for (MemoryDataSet* s : {&open_a, &open_b, &closed}) s->FillIds(2);
  open_a.Open();
  open_b.Open();
  TDataSource source(nullptr);
  RecordingLink link;
  source.AddLink(&link);

  struct Step {
    TDataSet* set;
    // What the link hears in this step alone, since the events are cleared before each one.
    Names told;
  };
  // The state of both sets decides the events: from open B to the closed set gives only Closed,
  // from the closed set to nullptr gives none, and back to open A gives only Opened.
  const Step steps[] = {
      {&open_a, {"Opened"}},           {&open_a, {}},  // the same set again
      {&open_b, {"Closed", "Opened"}}, {&closed, {"Closed"}}, {nullptr, {}}, {&closed, {}},
      {&open_a, {"Opened"}},           {nullptr, {"Closed"}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    link.events.clear();
    source.SetDataSet(steps[i].set);
    EXPECT_EQ(source.DataSet(), steps[i].set) << "step " << i;
    EXPECT_EQ(EventNames(link.events), steps[i].told) << "step " << i;
  }

  // Only the linked set is heard.
  source.SetDataSet(&open_b);
  // Drops the Closed or Opened caused by the relinking itself, so that only the two moves below
  // are counted.
  link.events.clear();
  open_a.Next();
  open_b.Next();
  EXPECT_EQ(EventNames(link.events), Names{"Scrolled"});
  source.RemoveLink(&link);
}

TEST(DataSourceTest, TheWindowsTeardownTellsTheGridAndLeavesNoLinkBehind) {
  RecordingLink link;
  // Copies taken between the two deletes, to tell what the query's end caused from what the
  // source's end caused.
  Names told_before_source_went;
  std::vector<TDataSource*> removed_before_source_went;
  // Kept for its address only; it is compared after the source is gone and must not be
  // dereferenced.
  TDataSource* freed_source = nullptr;
  {
    // Created in the main window's order: grid (its link), source, query.
    TComponent form(nullptr);
    auto* source = new TDataSource(&form);
    auto* query = new MemoryDataSet(&form, "ZReadOnlyQuery1");
    query->FillIds(2);
    source->AddLink(&link);
    source->SetDataSet(query);
    query->Open();

    // Freed most recent first: the query goes while source and link are whole.
    delete query;
    EXPECT_EQ(source->DataSet(), nullptr);
    // The deleted query has also left its owner's list, so the form will not free it a second
    // time.
    EXPECT_EQ(form.Components().size(), 1u);
    told_before_source_went = EventNames(link.events);
    removed_before_source_went = link.removed_sources;
    freed_source = source;
    delete source;
  }
  // Told once that the set went away: freed, it tells its sources while it
  // is whole, before its destructor closes it.
  EXPECT_EQ(told_before_source_went, (Names{"Opened", "Closed"}));
  EXPECT_TRUE(removed_before_source_went.empty());
  // The source's end reached the link once, and no event came with it.
  EXPECT_EQ(link.removed_sources, std::vector<TDataSource*>{freed_source});
  EXPECT_EQ(link.events.size(), 2u);

  // The same, all freed by the owner.
  link.events.clear();
  link.removed_sources.clear();
  {
    // Nothing is deleted by hand this time: the form's destructor frees both components, and the
    // link must hear the same as before.
    TComponent form(nullptr);
    auto* source = new TDataSource(&form);
    auto* query = new MemoryDataSet(&form, "ZReadOnlyQuery1");
    query->FillIds(1);
    source->AddLink(&link);
    source->SetDataSet(query);
    query->Open();
  }
  EXPECT_EQ(EventNames(link.events), (Names{"Opened", "Closed"}));
  EXPECT_EQ(link.removed_sources.size(), 1u);
}

TEST(DataSourceTest, ASourceFreedFirstIsForgottenByItsSet) {
  MemoryDataSet set;
  set.FillIds(2);
  RecordingLink link;
  auto* source = new TDataSource(nullptr);
  source->AddLink(&link);
  source->SetDataSet(&set);
  set.Open();
  delete source;  // tells its links it is gone, and no event
  // The set would call into a freed source here if it still had it registered.
  set.Next();
  set.Close();
  EXPECT_EQ(EventNames(link.events), Names{"Opened"});
  EXPECT_EQ(link.removed_sources, std::vector<TDataSource*>{source});
}

TEST(DataSourceTest, EditReachesTheSetOnlyWithAutoEditWhileBrowsing) {
  struct Case {
    bool auto_edit;
    bool open;
    // Whether Edit is expected to throw. That takes both AutoEdit and an open set; in the other
    // three cases Edit returns quietly.
    bool refused;
  };
  const Case cases[] = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    MemoryDataSet set(nullptr, "ZReadOnlyQuery1");
    set.FillIds(2);
    TDataSource source(nullptr);
    EXPECT_TRUE(source.AutoEdit());  // the default
    source.SetAutoEdit(c.auto_edit);
    source.SetDataSet(&set);
    if (c.open) set.Open();
    if (c.refused) {
      try {
        source.Edit();
        ADD_FAILURE() << "not refused";
      } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "ZReadOnlyQuery1 : Dataset is read-only.");
      }
      // The refused edit must leave the set browsing, not half way into editing.
      EXPECT_EQ(set.State(), dsBrowse);
    } else {
      EXPECT_NO_THROW(source.Edit()) << c.auto_edit << c.open;
    }
  }
  TDataSource unlinked(nullptr);
  EXPECT_NO_THROW(unlinked.Edit());
}

TEST(DataSourceTest, LinksMayComeAndGoWhileAnEventIsDelivered) {
  MemoryDataSet set;
  set.FillIds(3);
  TDataSource source(nullptr);
  source.SetDataSet(&set);
  RecordingLink first, second, late;
  source.AddLink(&first);
  source.AddLink(&second);
  // Runs in the middle of a delivery. Second is removed before its turn and so misses this
  // Scrolled, although it was registered when the event began.
  first.on_event = [&](TDataEvent event) {
    if (event != TDataEvent::Scrolled) return;
    source.RemoveLink(&first);
    source.RemoveLink(&second);
    source.AddLink(&late);  // joins from the next event on
  };
  set.Open();
  set.Next();
  // By now late is the only link left, so this second move is its single event.
  set.Next();
  EXPECT_EQ(EventNames(first.events), (Names{"Opened", "Scrolled"}));
  EXPECT_EQ(EventNames(second.events), Names{"Opened"});
  EXPECT_EQ(EventNames(late.events), Names{"Scrolled"});
  source.RemoveLink(&late);
}

TEST(DataSourceTest, ADisabledSourcePassesNothingOn) {
  MemoryDataSet set;
  set.FillIds(3);
  TDataSource source(nullptr);
  RecordingLink link;
  source.AddLink(&link);
  source.SetDataSet(&set);
  set.Open();
  // To the link, disabling looks like the set closing and enabling like it opening again, though
  // the set stays open throughout.
  source.SetEnabled(false);
  EXPECT_FALSE(source.Enabled());
  set.Next();
  // Already disabled, so no second Closed is sent.
  source.SetEnabled(false);
  source.SetEnabled(true);
  set.Next();
  EXPECT_EQ(EventNames(link.events), (Names{"Opened", "Closed", "Opened", "Scrolled"}));
  source.RemoveLink(&link);
}

}  // namespace
