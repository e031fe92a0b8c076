// How often the grid's accessibility objects hear that the grid went away,
// per way of going: the table object a screen reader holds, a data cell and
// a column header, counted through the defunct state each reports. Each
// end must be heard exactly once, whether the grid or its widget goes
// first; the data components' side is counted in
// tests/data/object_end_news_test.cpp.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/gui/grid_window_fixture.h"

namespace {

const char* const kParts =
    "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(12), ok BOOLEAN);"
    "INSERT INTO bauteil VALUES(1, 'Widerstand', 1), (2, 'Diode', NULL);";

// A reader's hold on an accessible object (it takes over the reference it
// is given), counting the times it is told that the object went defunct.
class HeldObject {
 public:
  explicit HeldObject(AtkObject* reference) : object_(reference) {
    handler_ = g_signal_connect(object_, "state-change::defunct",
                                G_CALLBACK(+[](AtkObject*, gchar*, gboolean on, int* count) {
                                  if (on) ++*count;
                                }),
                                &defunct_);
  }
  ~HeldObject() {
    g_signal_handler_disconnect(object_, handler_);
    g_object_unref(object_);
  }
  HeldObject(const HeldObject&) = delete;
  HeldObject& operator=(const HeldObject&) = delete;

  AtkObject* get() const { return object_; }
  int DefunctNews() const { return defunct_; }
  bool Defunct() const {
    AtkStateSet* states = atk_object_ref_state_set(object_);
    const bool defunct = atk_state_set_contains_state(states, ATK_STATE_DEFUNCT);
    g_object_unref(states);
    return defunct;
  }

 private:
  AtkObject* object_;
  gulong handler_ = 0;
  int defunct_ = 0;
};

AtkObject* Ref(AtkObject* object) {
  return ATK_OBJECT(g_object_ref(object));
}

// The ways the grid can go.
enum class End { OwnerFreesIt, DeleteIt, WidgetGoesFirst };

const char* NameOf(End end) {
  switch (end) {
    case End::OwnerFreesIt:
      return "OwnerFreesIt";
    case End::DeleteIt:
      return "DeleteIt";
    case End::WidgetGoesFirst:
      return "WidgetGoesFirst";
  }
  return "?";
}

void PrintTo(End end, std::ostream* out) {
  *out << NameOf(end);
}

class GridEndNewsTest : public gridtest::GridWindowTest {
 protected:
  static void SetUpTestSuite() {
    setenv("GTK_MODULES", "gail", 1);  // as a desktop with a reader loads it
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  }

  GridEndNewsTest() { Open(kParts); }

  AtkObject* Table() { return gtk_widget_get_accessible(grid->Handle()); }

  void Go(End end) {
    switch (end) {
      case End::OwnerFreesIt:
        owner->DestroyComponents();
        break;
      case End::DeleteIt:
        delete grid;
        break;
      case End::WidgetGoesFirst:
        gtk_widget_destroy(grid->Handle());  // the grid lives on
        break;
    }
    Pump();
  }
};

class EachWayOfGoing : public GridEndNewsTest, public ::testing::WithParamInterface<End> {};

TEST_P(EachWayOfGoing, IsHeardOnceByTheTableACellAndAHeader) {
  HeldObject table(Ref(Table()));
  HeldObject cell(atk_table_ref_at(ATK_TABLE(table.get()), 1, 1));
  HeldObject header(Ref(atk_table_get_column_header(ATK_TABLE(table.get()), 2)));
  ASSERT_FALSE(table.Defunct());
  ASSERT_FALSE(cell.Defunct());

  Go(GetParam());
  EXPECT_EQ(table.DefunctNews(), 1);
  EXPECT_EQ(cell.DefunctNews(), 1);
  EXPECT_EQ(header.DefunctNews(), 1);
  EXPECT_TRUE(table.Defunct());
  EXPECT_TRUE(cell.Defunct());
  EXPECT_EQ(atk_table_get_n_rows(ATK_TABLE(table.get())), 0);

  // Whatever follows tells nothing more.
  owner.reset();
  Pump();
  EXPECT_EQ(table.DefunctNews(), 1);
  EXPECT_EQ(cell.DefunctNews(), 1);
  EXPECT_EQ(header.DefunctNews(), 1);
}

INSTANTIATE_TEST_SUITE_P(GridEnds, EachWayOfGoing,
                         ::testing::Values(End::OwnerFreesIt, End::DeleteIt, End::WidgetGoesFirst),
                         [](const ::testing::TestParamInfo<End>& info) -> std::string {
                           return NameOf(info.param);
                         });

// The grid outlives its widget: it forgets the widget's parts, and a new
// widget gets a table object of its own, which hears the grid's end once.
TEST_F(GridEndNewsTest, AGridWhoseWidgetWentGetsANewTableWithItsNextWidget) {
  HeldObject old_table(Ref(Table()));
  Go(End::WidgetGoesFirst);
  EXPECT_EQ(old_table.DefunctNews(), 1);
  EXPECT_FALSE(grid->HandleAllocated());
  EXPECT_EQ(grid->CellArea(), nullptr);
  EXPECT_EQ(grid->Editor(), nullptr);

  GtkWidget* second = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(second), grid->Handle());
  gtk_widget_show_all(second);
  Pump();
  HeldObject table(Ref(Table()));
  EXPECT_NE(table.get(), old_table.get());
  EXPECT_FALSE(table.Defunct());
  EXPECT_EQ(atk_table_get_n_rows(ATK_TABLE(table.get())), 2);
  EXPECT_EQ(gtk_widget_get_accessible(grid->CellArea()), table.get());

  owner.reset();
  Pump();
  EXPECT_EQ(table.DefunctNews(), 1);
  EXPECT_EQ(old_table.DefunctNews(), 1);
  gtk_widget_destroy(second);
  Pump();
}

// Cells cut off earlier (the set closed) were told then, and the grid's end
// does not tell them again; the table hears it once.
TEST_F(GridEndNewsTest, ACellCutOffEarlierIsNotToldAgain) {
  HeldObject table(Ref(Table()));
  HeldObject cell(atk_table_ref_at(ATK_TABLE(table.get()), 0, 1));
  query->Close();
  Pump();
  EXPECT_EQ(cell.DefunctNews(), 1);
  EXPECT_EQ(table.DefunctNews(), 0);
  owner.reset();
  Pump();
  EXPECT_EQ(cell.DefunctNews(), 1);
  EXPECT_EQ(table.DefunctNews(), 1);
}

}  // namespace
