/*
 * Drives a data set held in memory through opening, moving, refused edits, closing and
 * destruction, and checks both its state and the events its data sources pass on. Events travel
 * from the set to each attached TDataSource and on to the RecordingLink added there, which logs
 * them and can run a callback in the middle of delivery. Most tests use Watched, which wires up
 * one such chain; those about destruction and detaching build their own, because they need control
 * over lifetimes.
 */
#include "dataset/DataSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "dataset/DataSource.h"
#include "memory_data_set.h"

namespace {

using Names = std::vector<std::string>;

// A data set with `records` records, watched through a data source.
struct Watched {
  explicit Watched(int64_t records, std::string name = "ZReadOnlyQuery1")
      : set(nullptr, std::move(name)), source(nullptr) {
    set.FillIds(records);
    source.SetDataSet(&set);
    source.AddLink(&link);
  }
  // The link is the last member and so is destroyed first. It has to leave the source before that,
  // or the source would hold a pointer to a dead link.
  ~Watched() { source.RemoveLink(&link); }
  MemoryDataSet set;
  TDataSource source;
  RecordingLink link;
};

TEST(DataSetTest, OpenMakesFieldsAndTheFirstRecordCurrent) {
  Watched w(3);
  EXPECT_FALSE(w.set.Active());
  EXPECT_EQ(w.set.State(), dsInactive);
  EXPECT_EQ(w.set.RecordCount(), 0);
  EXPECT_EQ(w.set.CurrentIndex(), -1);
  EXPECT_EQ(w.set.FieldCount(), 0);

  w.set.Open();
  EXPECT_TRUE(w.set.Active());
  EXPECT_EQ(w.set.State(), dsBrowse);
  ASSERT_EQ(w.set.FieldCount(), 1);
  EXPECT_EQ(w.set.Fields()[0]->FieldName(), "id");
  EXPECT_EQ(w.set.Fields()[0]->Index(), 0);
  EXPECT_EQ(w.set.RecordCount(), 3);
  EXPECT_EQ(w.set.CurrentIndex(), 0);
  EXPECT_TRUE(w.set.Bof());
  EXPECT_FALSE(w.set.Eof());
  // Landing on the first record is part of opening and brings no Scrolled event of its own.
  EXPECT_EQ(EventNames(w.link.events), Names{"Opened"});
}

TEST(DataSetTest, OpeningAnOpenSetDoesNothing) {
  Watched w(3);
  w.set.Open();
  // Moves off the first record, so that a second Open that reset the position would be noticed.
  w.set.Last();
  w.set.Open();
  w.set.SetActive(true);
  EXPECT_EQ(w.set.open_calls, 1);
  EXPECT_EQ(w.set.CurrentIndex(), 2);
  EXPECT_EQ(EventNames(w.link.events), (Names{"Opened", "Scrolled"}));
}

// Whatever the type of exception, a failed open must undo what it had set up and let the error
// through to the caller. The set stays usable: a later open without the failure succeeds.
TEST(DataSetTest, AFailedOpenLeavesTheSetInactiveWithoutFields) {
  Watched w(3);
  const std::function<void()> failures[] = {
      [] { throw EDatabaseError("Invalid field size : 0"); },
      [] { throw std::bad_alloc(); },
  };
  for (const auto& failure : failures) {
    w.set.on_open = failure;
    EXPECT_ANY_THROW(w.set.Open());
    EXPECT_FALSE(w.set.Active());
    EXPECT_EQ(w.set.FieldCount(), 0);
    EXPECT_EQ(w.set.RecordCount(), 0);
    EXPECT_EQ(w.set.CurrentIndex(), -1);
  }
  w.set.on_open = [] { throw EDatabaseError("Invalid field size : 0"); };
  try {
    w.set.Open();
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Invalid field size : 0");  // the error itself, unchanged
  }
  // After three failed opens the sources have heard nothing, neither Opened nor Closed, and the
  // close hook has not run, since the set never became active.
  EXPECT_TRUE(w.link.events.empty());
  EXPECT_EQ(w.set.close_calls, 0);

  // The next open tries again.
  w.set.on_open = nullptr;
  w.set.Open();
  EXPECT_TRUE(w.set.Active());
  EXPECT_EQ(w.set.FieldCount(), 1);
  EXPECT_EQ(w.set.CurrentIndex(), 0);
  EXPECT_EQ(EventNames(w.link.events), Names{"Opened"});
}

TEST(DataSetTest, CloseDropsTheFieldsAndTellsTheSources) {
  Watched w(3);
  w.set.Open();
  w.set.Next();
  // A listener told of Closed must already see the finished state: inactive and without fields.
  // The checks run inside the callback because afterwards the order could no longer be told.
  w.link.on_event = [&](TDataEvent event) {
    if (event == TDataEvent::Closed) {
      EXPECT_FALSE(w.set.Active());
      EXPECT_EQ(w.set.FieldCount(), 0);
    }
  };
  w.set.Close();
  w.set.Close();
  w.set.SetActive(false);
  EXPECT_EQ(w.set.close_calls, 1);
  EXPECT_FALSE(w.set.Active());
  EXPECT_EQ(w.set.FieldCount(), 0);
  EXPECT_EQ(w.set.CurrentIndex(), -1);
  EXPECT_TRUE(w.set.Bof());
  EXPECT_TRUE(w.set.Eof());
  EXPECT_EQ(EventNames(w.link.events), (Names{"Opened", "Scrolled", "Closed"}));

  // Reopening starts at the first record again.
  w.set.Open();
  EXPECT_EQ(w.set.CurrentIndex(), 0);
}

// One step of the walk and the state expected after it. The steps share one data set, so each
// starts from the record and flags the step before it left behind.
struct MoveCase {
  const char* move;
  std::function<int64_t(TDataSet&)> run;  // gives the distance moved, where there is one
  // The signed distance really covered, which is shorter than the one asked for when an end is in
  // the way.
  int64_t moved;
  int64_t index;  // of the current record afterwards
  // An event is expected exactly when the index changes. MoveBy(1) on the last record sets Eof but
  // stays at index 4, so nothing is sent.
  bool bof, eof, scrolled;
};

// Bof and Eof mean that a move tried to pass an end, or that First or Last was called; merely
// arriving on an end record sets neither. From index 3 of 5 records, MoveBy(10) covers 1, stops at
// index 4 and sets Eof, while MoveBy(1) from the same place also reaches index 4 but leaves Eof
// clear.
TEST(DataSetTest, MovesStopAtTheEnds) {
  // The extreme distances catch overflow: the minimum has no positive counterpart in int64_t, so
  // code that negated it to get a count would go wrong.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  auto by = [](int64_t d) { return [d](TDataSet& s) { return s.MoveBy(d); }; };
  // First, Last and Next give no distance, so the comma operator runs the move and then yields 0
  // to fit the signature of run.
  auto first = [](TDataSet& s) { return s.First(), int64_t{0}; };
  auto last = [](TDataSet& s) { return s.Last(), int64_t{0}; };
  auto next = [](TDataSet& s) { return s.Next(), int64_t{0}; };
  // One walk over 5 records, from the first record with Bof set.
  const MoveCase steps[] = {
      {"MoveBy(-1) at Bof", by(-1), 0, 0, true, false, false},
      {"MoveBy(0)", by(0), 0, 0, true, false, false},
      {"Next", next, 0, 1, false, false, true},
      {"MoveBy(2)", by(2), 2, 3, false, false, true},
      {"MoveBy(10)", by(10), 1, 4, false, true, true},
      {"MoveBy(1) at Eof", by(1), 0, 4, false, true, false},
      {"MoveBy(-1) off the last", by(-1), -1, 3, false, false, true},
      {"MoveBy(1) onto the last", by(1), 1, 4, false, false, true},
      {"MoveBy(1) on the last", by(1), 0, 4, false, true, false},
      {"MoveBy(min)", by(kMin), -4, 0, true, false, true},
      {"MoveBy(max)", by(kMax), 4, 4, false, true, true},
      {"First", first, 0, 0, true, false, true},
      {"First again", first, 0, 0, true, false, false},
      {"MoveBy(2) off Bof", by(2), 2, 2, false, false, true},
      {"MoveBy(-2) onto the first", by(-2), -2, 0, false, false, true},
      {"MoveBy(-1) on the first", by(-1), 0, 0, true, false, false},
      {"Last", last, 0, 4, false, true, true},
      {"Last again", last, 0, 4, false, true, false},
  };
  Watched w(5);
  w.set.Open();
  for (const MoveCase& step : steps) {
    // Each step is judged only on the events it causes itself.
    w.link.events.clear();
    EXPECT_EQ(step.run(w.set), step.moved) << step.move;
    EXPECT_EQ(w.set.CurrentIndex(), step.index) << step.move;
    EXPECT_EQ(w.set.Bof(), step.bof) << step.move;
    EXPECT_EQ(w.set.Eof(), step.eof) << step.move;
    EXPECT_EQ(EventNames(w.link.events), step.scrolled ? Names{"Scrolled"} : Names{}) << step.move;
  }
}

// With no records both flags are set at once and the index stays at -1, yet opening still makes
// the field. Moves cover no distance and send no event.
TEST(DataSetTest, AnEmptySetHasNoCurrentRecord) {
  Watched w(0);
  w.set.Open();
  w.link.events.clear();
  EXPECT_EQ(w.set.FieldCount(), 1);
  EXPECT_EQ(w.set.RecordCount(), 0);
  EXPECT_EQ(w.set.CurrentIndex(), -1);
  EXPECT_EQ(w.set.MoveBy(1), 0);
  EXPECT_EQ(w.set.MoveBy(-1), 0);
  w.set.First();
  w.set.Last();
  EXPECT_TRUE(w.set.Bof());
  EXPECT_TRUE(w.set.Eof());
  EXPECT_EQ(w.set.CurrentIndex(), -1);
  EXPECT_TRUE(w.link.events.empty());
}

TEST(DataSetTest, AnInactiveSetIgnoresMoves) {
  Watched w(5);
  EXPECT_EQ(w.set.MoveBy(3), 0);
  // A move made before opening is not remembered: Open still starts at index 0, not at the last
  // record.
  w.set.Last();
  EXPECT_EQ(w.set.CurrentIndex(), -1);
  w.set.Open();
  EXPECT_EQ(w.set.CurrentIndex(), 0);
  EXPECT_EQ(EventNames(w.link.events), Names{"Opened"});
}

TEST(DataSetTest, EditingIsRefused) {
  const std::pair<const char*, std::function<void(TDataSet&)>> requests[] = {
      {"Edit", [](TDataSet& s) { s.Edit(); }},
      {"Insert", [](TDataSet& s) { s.Insert(); }},
      {"Append", [](TDataSet& s) { s.Append(); }},
      {"Delete", [](TDataSet& s) { s.Delete(); }},
  };
  Watched w(3);
  // The requests are tried on the closed set first and then on the open one. Next puts it on index
  // 1 beforehand, so a refused request that had jumped to either end would be caught.
  for (bool open : {false, true}) {
    if (open) {
      w.set.Open();
      w.set.Next();
    }
    w.link.events.clear();
    for (const auto& [what, request] : requests) {
      try {
        request(w.set);
        // This records the failure without throwing, so the checks on state and index below still
        // run.
        ADD_FAILURE() << what << " was not refused";
      } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "ZReadOnlyQuery1 : Dataset is read-only.") << what;
        EXPECT_STREQ(e.ClassName(), "EDatabaseError");
      }
      EXPECT_EQ(w.set.State(), open ? dsBrowse : dsInactive) << what;
      EXPECT_EQ(w.set.CurrentIndex(), open ? 1 : -1) << what;
    }
    EXPECT_TRUE(w.link.events.empty());
  }
  EXPECT_FALSE(w.set.CanModify());
}

// The two lookups differ in how they treat an unknown name: FindField returns null, while
// FieldByName throws an error naming the set and the field.
TEST(DataSetTest, FieldsAreFoundByNameIgnoringCase) {
  MemoryDataSet set(nullptr, "ZReadOnlyQuery1");
  set.FillIds(1);
  set.AddColumn("Bezeichnung", ftString, ValueColumn(StorageKind::Text));
  set.Open();
  EXPECT_EQ(set.FindField("ID"), set.Fields()[0].get());
  EXPECT_EQ(set.FindField("bezeichnung"), set.Fields()[1].get());
  EXPECT_EQ(set.Fields()[1]->Index(), 1);
  EXPECT_EQ(set.FindField("wert"), nullptr);
  EXPECT_EQ(set.FieldByName("BEZEICHNUNG"), set.Fields()[1].get());
  try {
    set.FieldByName("wert");
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "ZReadOnlyQuery1 : Field \"wert\" not found.");
  }
}

TEST(DataSetTest, DestroyingTheSetClosesItAndDetachesItsSources) {
  TDataSource source(nullptr);
  RecordingLink link;
  source.AddLink(&link);
  // Made on the heap so that the test can destroy it while the source and link are still alive to
  // record the events.
  auto* set = new MemoryDataSet(nullptr, "ZReadOnlyQuery1");
  set->FillIds(2);
  source.SetDataSet(set);
  set->Open();
  link.on_event = [&](TDataEvent event) {
    if (event == TDataEvent::Closed) {
      EXPECT_EQ(source.DataSet(), nullptr);  // told after it was unlinked
    }
  };
  delete set;
  // Told once that it is gone, as its destruction begins (with an owner or
  // without); the derived destructor's close then reaches no source.
  EXPECT_EQ(EventNames(link.events), (Names{"Opened", "Closed"}));
  EXPECT_EQ(source.DataSet(), nullptr);
  // Had the source still passed the request to a set, the refusal seen in EditingIsRefused would
  // throw here and fail the test.
  source.Edit();  // nothing left to reach
  source.RemoveLink(&link);
}

// A source may be destroyed while the set is still going through its sources. The second source is
// attached when Next begins, but the first one's callback deletes it before its turn, so its link
// never sees Scrolled.
TEST(DataSetTest, SourcesAttachOnceAndMayLeaveWhileNewsAreDelivered) {
  MemoryDataSet set;
  set.FillIds(3);
  TDataSource first(nullptr);
  auto* second = new TDataSource(nullptr);
  RecordingLink first_link, second_link;
  first.AddLink(&first_link);
  second->AddLink(&second_link);
  first.SetDataSet(&set);
  second->SetDataSet(&set);
  set.AttachDataSource(&first);  // again: still told once
  set.Open();
  first_link.on_event = [&](TDataEvent event) {
    if (event == TDataEvent::Scrolled && second != nullptr) {
      // The link outlives this source but is unhooked before the delete, in keeping with the other
      // tests.
      second->RemoveLink(&second_link);
      delete second;  // detaches itself from the set mid-delivery
      second = nullptr;
    }
  };
  set.Next();
  // One more event after the removal shows that the set still reaches the remaining source, and
  // only once.
  set.SignalChanged();
  EXPECT_EQ(EventNames(first_link.events), (Names{"Opened", "Scrolled", "Changed"}));
  EXPECT_EQ(EventNames(second_link.events), Names{"Opened"});
  first.RemoveLink(&first_link);
}

}  // namespace
