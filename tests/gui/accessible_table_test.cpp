// The grid as screen readers see it, asked through ATK in-process under a
// real X server (Xvfb), on real parts databases opened by the real query:
// counts, headers, cell names, roles and states, the signals on moves and on
// opening and closing, the editor, places on screen, and questions out of
// range. GTK+'s accessibility module (gail) is loaded, as with a reader.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/grid_window_fixture.h"

namespace {

// One column of every kind; row 2 holds NULL wherever it can, and a name
// that is not valid UTF-8.
const char* const kEveryKind =
    "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(12), price REAL, ok BOOLEAN, "
    "day DATE, clock TIME, stamp DATETIME, note TEXT, picture BLOB, code BINARY(4));"
    "INSERT INTO bauteil VALUES(1, 'Widerstand', 3.14159, 1, '2013-05-17', '14:03:09', "
    "'2013-05-17 00:00:00', 'long note', X'0102', 'AB');"
    "INSERT INTO bauteil VALUES(2, 'Größe', 0.25, 0, '2005-01-02', '00:00:01', "
    "'2013-05-17 14:03:09', NULL, NULL, NULL);"
    "INSERT INTO bauteil VALUES(3, CAST(X'41FF42' AS TEXT), NULL, NULL, NULL, NULL, NULL, NULL, "
    "X'00', 'x');";

// These stand in the order of the columns in kEveryKind, so the position in the vector is the
// column number in the grid: title 7 is "note". A column added to the table there needs its title
// here at the same place.
const std::vector<std::string> kEveryKindTitles = {"id",    "name",  "price", "ok",      "day",
                                                   "clock", "stamp", "note",  "picture", "code"};

// A missing name becomes "(null)", which keeps it apart from an empty one: a cell expected to be
// named "" fails if it has no name at all. The text belongs to the object, so it is copied out
// before the object can change or go.
std::string NameOf(AtkObject* object) {
  const gchar* name = atk_object_get_name(object);
  return name != nullptr ? name : "(null)";
}

// Each call asks for a new state set, so the answer is the state at that moment. The set comes
// with a reference of its own, which has to be dropped once the answer has been read from it.
bool HasState(AtkObject* object, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool has = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return has;
}

// Index questions that ATK marks deprecated, yet the AT-SPI bridge still
// asks them for every table.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
gint IndexAt(AtkTable* table, gint row, gint column) {
  return atk_table_get_index_at(table, row, column);
}
// Gives the data row, with headers counting as row -1. With ten columns, index 37 is 37 / 10 - 1 =
// row 2, and index 4 is 4 / 10 - 1 = row -1.
gint RowAtIndex(AtkTable* table, gint index) {
  return atk_table_get_row_at_index(table, index);
}
// With ten columns, index 37 gives 37 % 10 = column 7.
gint ColumnAtIndex(AtkTable* table, gint index) {
  return atk_table_get_column_at_index(table, index);
}
G_GNUC_END_IGNORE_DEPRECATIONS

// An AtkObject reference that is dropped with the holder.
struct Ref {
  // Takes over the caller's reference and adds none. It therefore suits what the "ref" functions
  // return, but not borrowed objects such as a column header or a widget's accessible: the
  // destructor would drop a reference that belongs to someone else.
  explicit Ref(AtkObject* o = nullptr) : object(o) {}
  ~Ref() {
    if (object != nullptr) g_object_unref(object);
  }
  // Two holders of one object would drop its single reference twice. A function can still return a
  // Ref by value, because the object is built directly in the caller's place and no copy is made.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  AtkObject* get() const { return object; }
  AtkObject* object;
};

// Records what the table tells its readers, in order: "row-inserted 0 3",
// "active 1,0", "focus-event in", "children-changed::add 30 name" ...
class SignalLog {
 public:
  // Hears what is sent after its construction, so where a test creates the log decides what can
  // appear in it: before Open() to hear the opening, after it to leave that out. It holds no
  // reference to the table, which has to be alive when the log disconnects.
  explicit SignalLog(AtkObject* table) : table_(table) {
    // Each lambda must have exactly the parameters of its signal, with the Hook last, because
    // G_CALLBACK casts the type away and the compiler can't check it. The plus sign turns the
    // lambda into the plain function pointer that this cast needs, so it can capture nothing and
    // gets its state through the Hook.
    for (const char* name : {"row-inserted", "row-deleted", "column-inserted", "column-deleted"})
      Connect(name, G_CALLBACK(+[](AtkObject*, gint first, gint count, Hook* hook) {
                hook->Add(std::to_string(first) + " " + std::to_string(count));
              }));
    // These are logged without any detail, so the entry is the bare signal name and says that
    // something changed, not what.
    for (const char* name : {"model-changed", "column-reordered", "selection-changed"})
      Connect(name, G_CALLBACK(+[](AtkObject*, Hook* hook) { hook->Add(""); }));
    // The cell arrives as a borrowed pointer and is asked for its place while the signal is being
    // sent. The entry goes straight into the log, as "active 1,0", instead of through Add(), which
    // would put the long signal name in front. An object that gives no place would show up as
    // "active -1,-1".
    Connect("active-descendant-changed", G_CALLBACK(+[](AtkObject*, gpointer cell, Hook* hook) {
              gint row = -1;
              gint column = -1;
              atk_table_cell_get_position(ATK_TABLE_CELL(cell), &row, &column);
              hook->log->entries_.push_back("active " + std::to_string(row) + "," +
                                            std::to_string(column));
            }));
    Connect("focus-event",
            G_CALLBACK(+[](AtkObject*, gboolean in, Hook* hook) { hook->Add(in ? "in" : "out"); }));
    // The detail after the colons lets through changes of the focused state alone, so the state
    // name passed to the callback needs no check.
    Connect("state-change::focused", G_CALLBACK(+[](AtkObject*, gchar*, gboolean on, Hook* hook) {
              hook->Add(on ? "on" : "off");
            }));
    // The child's name is read while the signal is being sent. For a removal this means that the
    // child must still have its name at that moment, which the editor test relies on when it
    // expects "children-changed::remove 40 name".
    for (const char* name : {"children-changed::add", "children-changed::remove"})
      Connect(name, G_CALLBACK(+[](AtkObject*, guint index, gpointer child, Hook* hook) {
                hook->Add(std::to_string(index) + " " + NameOf(ATK_OBJECT(child)));
              }));
  }
  // The handlers hold bare pointers to the hooks. Disconnecting in the destructor's body comes
  // before the members are destroyed, so no signal can reach a hook that is gone.
  ~SignalLog() {
    for (gulong id : ids_) g_signal_handler_disconnect(table_, id);
  }
  SignalLog(const SignalLog&) = delete;
  SignalLog& operator=(const SignalLog&) = delete;

  const std::vector<std::string>& Entries() const { return entries_; }
  // Compares whole entries, so the detail has to match too: "row-inserted" alone does not find
  // "row-inserted 0 3". Neither the order of the entries nor how often one occurs plays a part.
  bool Saw(const std::string& entry) const {
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
  }
  void Clear() { entries_.clear(); }

 private:
  // The user data of one connection. Several signals share a callback, so the hook carries the
  // name it was connected under, including a detail such as "::add", and that name begins the
  // entry.
  struct Hook {
    SignalLog* log;
    std::string name;
    void Add(const std::string& detail) {
      log->entries_.push_back(detail.empty() ? name : name + " " + detail);
    }
  };
  void Connect(const char* name, GCallback callback) {
    // The signal keeps the hook's address, so each hook is allocated on its own: the vector may
    // move its pointers when it grows, but the hooks stay where they are.
    hooks_.push_back(std::make_unique<Hook>(Hook{this, name}));
    ids_.push_back(g_signal_connect(table_, name, callback, hooks_.back().get()));
  }

  AtkObject* table_;
  std::vector<std::unique_ptr<Hook>> hooks_;
  std::vector<gulong> ids_;
  std::vector<std::string> entries_;
};

class AccessibleTableTest : public gridtest::GridWindowTest {
 protected:
  // Runs once before the tests of this suite. The variable has to be set before gtk_init_check(),
  // since GTK+ reads its list of modules while it initialises; set later, it would load nothing.
  static void SetUpTestSuite() {
    // GTK+'s own accessibility module, as a desktop with a reader loads it.
    setenv("GTK_MODULES", "gail", 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  }

  // The base class has created the grid by the time this body runs. The accessible is borrowed
  // from the widget, so the pointer is good for as long as the grid lives; a test that goes on
  // using it after that must take a reference first.
  AccessibleTableTest() : GridWindowTest(740, 380) {
    table = gtk_widget_get_accessible(grid->Handle());
  }

  AtkTable* Table() const { return ATK_TABLE(table); }

  // The window has the keyboard focus, and the grid has it inside.
  void FocusGrid() {
    // A widget counts as focused only while its window has the keyboard focus too, so the window
    // comes first. The events are then pumped so that the focus signals have arrived when this
    // returns.
    FocusWindow();
    gtk_widget_grab_focus(cells());
    Pump();
  }
  // The lower arrow of the vertical scroll bar.
  void ScrollBarLineDown() {
    // The point is half way across and 3 pixels above the lower edge: on a bar 15 wide and 300
    // high, that is (7, 297).
    GtkWidget* bar = grid->VerticalScrollBar();
    Click(ScrollBarWindow(), bar->allocation.width / 2, bar->allocation.height - 3);
  }

  AtkObject* table = nullptr;
};

// The grid's outer widget and the inner one that takes the keyboard answer with the same object.
// Were they two, a reader following the focus would land on an object that is not the table.
TEST_F(AccessibleTableTest, IsOneTableForTheGridAndTheWidgetThatTakesTheFocus) {
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(atk_object_get_role(table), ATK_ROLE_TABLE);
  EXPECT_TRUE(ATK_IS_TABLE(table));
  EXPECT_TRUE(ATK_IS_COMPONENT(table));
  EXPECT_TRUE(ATK_IS_SELECTION(table));
  EXPECT_EQ(gtk_widget_get_accessible(cells()), table);
  // It stands in the window's tree like any widget.
  AtkObject* parent = atk_object_get_parent(table);
  // Goes up to the parent and back down by the index the table gives for itself. The two agree
  // only if the table is really listed among its parent's children.
  ASSERT_NE(parent, nullptr);
  const int index = atk_object_get_index_in_parent(table);
  ASSERT_GE(index, 0);
  Ref same(atk_object_ref_accessible_child(parent, index));
  EXPECT_EQ(same.get(), table);
  // MANAGES_DESCENDANTS tells a reader that the children come and go, so it should follow
  // active-descendant-changed instead of keeping all the cells.
  for (AtkStateType s : {ATK_STATE_ENABLED, ATK_STATE_FOCUSABLE, ATK_STATE_VISIBLE,
                         ATK_STATE_SHOWING, ATK_STATE_MANAGES_DESCENDANTS})
    EXPECT_TRUE(HasState(table, s)) << atk_state_type_get_name(s);
}

// Nothing has been opened here, so this is how a reader finds the grid before its first query:
// there are no headers either, and the lookups give null.
TEST_F(AccessibleTableTest, ClosedGridIsAnEmptyTable) {
  EXPECT_EQ(atk_table_get_n_rows(Table()), 0);
  EXPECT_EQ(atk_table_get_n_columns(Table()), 0);
  EXPECT_EQ(atk_object_get_n_accessible_children(table), 0);
  EXPECT_EQ(atk_table_ref_at(Table(), 0, 0), nullptr);
  EXPECT_EQ(atk_object_ref_accessible_child(table, 0), nullptr);
  EXPECT_EQ(atk_table_get_column_header(Table(), 0), nullptr);
  EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(table)), 0);
}

TEST_F(AccessibleTableTest, RowsAreRecordsAndColumnsHaveTheirTitles) {
  Open(kEveryKind);
  ASSERT_EQ(atk_table_get_n_rows(Table()), 3);
  ASSERT_EQ(atk_table_get_n_columns(Table()), 10);
  // Headers, then the cells row by row.
  EXPECT_EQ(atk_object_get_n_accessible_children(table), 10 * 4);
  // The headers are the first children, so child c is the header of column c. The header from
  // atk_table_get_column_header() is borrowed and goes into a plain pointer, while the same object
  // fetched as a child comes with a reference and goes into a Ref.
  for (int c = 0; c < 10; ++c) {
    SCOPED_TRACE(c);
    AtkObject* header = atk_table_get_column_header(Table(), c);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(NameOf(header), kEveryKindTitles[c]);
    EXPECT_EQ(atk_object_get_role(header), ATK_ROLE_TABLE_COLUMN_HEADER);
    EXPECT_EQ(atk_table_get_column_description(Table(), c), kEveryKindTitles[c]);
    Ref child(atk_object_ref_accessible_child(table, c));
    EXPECT_EQ(child.get(), header);
    EXPECT_EQ(atk_object_get_parent(header), table);
  }
  // Index arithmetic both ways.
  EXPECT_EQ(IndexAt(Table(), 2, 7), 3 * 10 + 7);
  // The way back from index 37: the row of headers takes the first ten places, so 37 lies in the
  // fourth group of ten, which is data row 2, at column 7.
  EXPECT_EQ(RowAtIndex(Table(), 37), 2);
  EXPECT_EQ(ColumnAtIndex(Table(), 37), 7);
  EXPECT_EQ(RowAtIndex(Table(), 4), -1);  // a header
  Ref cell(atk_table_ref_at(Table(), 2, 7));
  Ref child(atk_object_ref_accessible_child(table, 37));
  // Both references are held while the addresses are compared. If the first were dropped before
  // the second was asked for, a new object might happen to get the old address.
  EXPECT_EQ(cell.get(), child.get());
  EXPECT_EQ(atk_object_get_index_in_parent(cell.get()), 37);
}

TEST_F(AccessibleTableTest, CellNamesAreTheTextsShownRolesAndStatesFollowTheKind) {
  Open(kEveryKind);
  struct Case {
    int row;
    int column;
    const char* name;
    AtkRole role;
    bool checked;
    bool indeterminate;
  };
  // The two digits of a REAL are significant digits, not decimals: 3.14159 shows as 3.1, while
  // 0.25 keeps both of its own. The name with the invalid byte expects U+FFFD in its place,
  // written as EF BF BD. That string is split before the B because B is a hex digit, which the
  // escape before it would otherwise swallow.
  const Case cases[] = {
      {0, 0, "1", ATK_ROLE_TABLE_CELL, false, false},
      {0, 1, "Widerstand", ATK_ROLE_TABLE_CELL, false, false},
      {0, 2, "3.1", ATK_ROLE_TABLE_CELL, false, false},       // REAL: 2 digits
      {0, 3, "", ATK_ROLE_TABLE_CELL, true, false},           // true
      {0, 4, "17-5-13", ATK_ROLE_TABLE_CELL, false, false},   // d/m/y
      {0, 5, "14:03:09", ATK_ROLE_TABLE_CELL, false, false},  // hh:nn:ss
      {0, 6, "17-5-13", ATK_ROLE_TABLE_CELL, false, false},   // midnight: no time
      {0, 7, "(MEMO)", ATK_ROLE_TABLE_CELL, false, false},    // never the content
      {0, 8, "(blob)", ATK_ROLE_TABLE_CELL, false, false},    //
      {0, 9, "AB", ATK_ROLE_TABLE_CELL, false, false},        // bytes as characters
      {1, 1, "Größe", ATK_ROLE_TABLE_CELL, false, false},     //
      {1, 2, "0.25", ATK_ROLE_TABLE_CELL, false, false},      //
      {1, 3, "", ATK_ROLE_TABLE_CELL, false, false},          // false
      {1, 4, "2-1-05", ATK_ROLE_TABLE_CELL, false, false},    //
      {1, 6, "17-5-13 14:03:09", ATK_ROLE_TABLE_CELL, false, false},
      {1, 7, "(memo)", ATK_ROLE_TABLE_CELL, false, false},  // NULL memo
      {1, 8, "(blob)", ATK_ROLE_TABLE_CELL, false, false},  // NULL blob
      {2, 1,
       "A\xEF\xBF\xBD"
       "B",
       ATK_ROLE_TABLE_CELL, false, false},            // invalid byte
      {2, 2, "", ATK_ROLE_TABLE_CELL, false, false},  // NULL: blank
      {2, 3, "", ATK_ROLE_TABLE_CELL, false, true},   // NULL: mixed
      {2, 5, "", ATK_ROLE_TABLE_CELL, false, false},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    Ref cell(atk_table_ref_at(Table(), c.row, c.column));
    ASSERT_NE(cell.get(), nullptr);
    EXPECT_EQ(NameOf(cell.get()), c.name);
    // A length of -1 means up to the terminating zero. The check matters for row 2, whose stored
    // name holds the byte FF, which cannot occur in UTF-8.
    EXPECT_TRUE(g_utf8_validate(atk_object_get_name(cell.get()), -1, nullptr));
    EXPECT_EQ(atk_object_get_role(cell.get()), c.role);
    EXPECT_EQ(HasState(cell.get(), ATK_STATE_CHECKED), c.checked);
    EXPECT_EQ(HasState(cell.get(), ATK_STATE_INDETERMINATE), c.indeterminate);
    EXPECT_FALSE(HasState(cell.get(), ATK_STATE_EDITABLE));
    EXPECT_FALSE(HasState(cell.get(), ATK_STATE_DEFUNCT));
    EXPECT_EQ(atk_object_get_parent(cell.get()), table);
    // Starting from -1, which is no valid place, makes a call that returns true without filling
    // them in fail the comparison.
    gint row = -1, column = -1;
    EXPECT_TRUE(atk_table_cell_get_position(ATK_TABLE_CELL(cell.get()), &row, &column));
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
  }
  // Asking twice gives the same object.
  Ref a(atk_table_ref_at(Table(), 1, 1));
  // The first reference is still held here, and that is what obliges the table to hand out the
  // same object again. A cell that nobody holds may be made anew, as the test of the large table
  // shows.
  Ref b(atk_table_ref_at(Table(), 1, 1));
  EXPECT_EQ(a.get(), b.get());
}

// Check-box cells read as table cells that a reader can place, with the
// states and the actions of a list's check-box cells; the actions change
// nothing. Other cells and headers offer no action.
TEST_F(AccessibleTableTest, CheckBoxCellsAreCheckableTableCellsWhoseActionsChangeNothing) {
  Open(kEveryKind);
  // One entry for each row of kEveryKind: its "ok" column holds 1, 0 and NULL.
  const CheckState shown[] = {CheckState::Ticked, CheckState::Cleared, CheckState::Mixed};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    Ref cell(atk_table_ref_at(Table(), row, 3));
    ASSERT_TRUE(ATK_IS_ACTION(cell.get()));
    EXPECT_EQ(atk_object_get_role(cell.get()), ATK_ROLE_TABLE_CELL);
    EXPECT_TRUE(HasState(cell.get(), ATK_STATE_CHECKABLE));
    AtkAction* action = ATK_ACTION(cell.get());
    ASSERT_EQ(atk_action_get_n_actions(action), 2);
    EXPECT_STREQ(atk_action_get_name(action, 0), "toggle");
    EXPECT_STREQ(atk_action_get_name(action, 1), "activate");
    EXPECT_EQ(atk_action_get_name(action, 2), nullptr);
    EXPECT_EQ(atk_action_get_name(action, -1), nullptr);
    // The current record is remembered because an action could do harm in two ways, by changing
    // the value or by moving to the row it was asked on. Both are compared after the events have
    // been pumped, so a change put off until later would be seen as well.
    const int64_t record = query->CurrentIndex();
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(atk_action_do_action(action, i));
    Pump();
    EXPECT_EQ(logic().DataCell(row, 3).check, shown[row]);
    EXPECT_EQ(query->CurrentIndex(), record);
    EXPECT_EQ(HasState(cell.get(), ATK_STATE_CHECKED), row == 0);
    EXPECT_EQ(HasState(cell.get(), ATK_STATE_INDETERMINATE), row == 2);
    gint at_row = -1, at_column = -1;
    EXPECT_TRUE(atk_table_cell_get_position(ATK_TABLE_CELL(cell.get()), &at_row, &at_column));
    EXPECT_EQ(at_row, row);
    EXPECT_EQ(at_column, 3);
  }
  Ref text(atk_table_ref_at(Table(), 0, 1));
  // The interface belongs to the object's type, so a text cell does not merely offer zero actions:
  // a reader finds nothing there to ask for actions.
  EXPECT_FALSE(ATK_IS_ACTION(text.get()));
  EXPECT_FALSE(HasState(text.get(), ATK_STATE_CHECKABLE));
  EXPECT_FALSE(ATK_IS_ACTION(atk_table_get_column_header(Table(), 3)));
}

TEST_F(AccessibleTableTest, QuestionsOutOfRangeGiveNothing) {
  Open(kEveryKind);
  // Straight to the table's own answers: ATK's wrappers turn some of these
  // away before they arrive.
  AtkTableIface* questions = ATK_TABLE_GET_IFACE(table);
  // Rows run from 0 to 2 and columns from 0 to 9, so the first four pairs lie just past one edge
  // each. With 1 << 30 for both, the child index would come to more than ten times 2^30, far
  // beyond a 32-bit integer, so the range has to be checked before the index is worked out.
  for (auto [row, column] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 10}, {1 << 30, 1 << 30}}) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    EXPECT_EQ(questions->ref_at(Table(), row, column), nullptr);
    EXPECT_EQ(questions->get_index_at(Table(), row, column), -1);
    EXPECT_FALSE(questions->is_selected(Table(), row, column));
  }
  // The children are numbered 0 to 39. Index 40 is the place an open editor would take, and none
  // is open here.
  for (int index : {-1, 40, 41, 1 << 30}) {
    EXPECT_EQ(atk_object_ref_accessible_child(table, index), nullptr) << index;
    EXPECT_EQ(questions->get_row_at_index(Table(), index), -1) << index;
    EXPECT_EQ(questions->get_column_at_index(Table(), index), -1) << index;
  }
  for (int column : {-1, 10}) {
    EXPECT_EQ(questions->get_column_header(Table(), column), nullptr);
    EXPECT_EQ(questions->get_column_description(Table(), column), nullptr);
  }
  // Selection number 0 is the current cell, and there is no second one.
  EXPECT_EQ(atk_selection_ref_selection(ATK_SELECTION(table), 1), nullptr);
  // Changing the selection through the reader is refused: it would edit
  // nothing, but the current cell moves only by the grid's own gestures.
  EXPECT_FALSE(atk_selection_add_selection(ATK_SELECTION(table), 15));
  EXPECT_FALSE(atk_table_add_row_selection(Table(), 1));
}

// A cell spans one row and one column, lies on the widget layer like its
// table, and names its column's header; a header names none, and no row
// has a header.
TEST_F(AccessibleTableTest, CellsSpanOneAndNameTheHeaderOfTheirColumn) {
  Open(kEveryKind);
  EXPECT_EQ(atk_component_get_layer(ATK_COMPONENT(table)), ATK_LAYER_WIDGET);
  for (auto [row, column] : {std::pair{0, 0}, {1, 2}, {2, 9}}) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    Ref ref(atk_table_ref_at(Table(), row, column));
    ASSERT_NE(ref.get(), nullptr);
    AtkTableCell* cell = ATK_TABLE_CELL(ref.get());
    EXPECT_EQ(atk_table_cell_get_column_span(cell), 1);
    EXPECT_EQ(atk_table_cell_get_row_span(cell), 1);
    // The places start at -1 and the spans at 0, values a right answer can't have, so an output
    // left untouched is noticed.
    gint r = -1, c = -1, row_span = 0, column_span = 0;
    EXPECT_TRUE(atk_table_cell_get_row_column_span(cell, &r, &c, &row_span, &column_span));
    EXPECT_EQ(std::pair(r, c), std::pair(row, column));
    EXPECT_EQ(std::pair(row_span, column_span), std::pair(1, 1));
    EXPECT_EQ(atk_component_get_layer(ATK_COMPONENT(ref.get())), ATK_LAYER_WIDGET);
    // The table comes back with a reference for the caller, unlike the borrowed header below, so a
    // Ref has to drop it.
    Ref owner_table(atk_table_cell_get_table(cell));
    EXPECT_EQ(owner_table.get(), table);

    // The array belongs to the caller and is released after use. Its length is asserted, not
    // merely expected, because the next check reads element 0.
    GPtrArray* headers = atk_table_cell_get_column_header_cells(cell);
    ASSERT_EQ(headers->len, 1u);
    EXPECT_EQ(g_ptr_array_index(headers, 0), atk_table_get_column_header(Table(), column));
    g_ptr_array_unref(headers);
    GPtrArray* row_headers = atk_table_cell_get_row_header_cells(cell);
    EXPECT_EQ(row_headers->len, 0u);
    g_ptr_array_unref(row_headers);
  }
  // A header answers the same questions as a cell, so it can be asked for its own column header;
  // the answer is an empty array, not null.
  AtkObject* header = atk_table_get_column_header(Table(), 3);
  GPtrArray* of_header = atk_table_cell_get_column_header_cells(ATK_TABLE_CELL(header));
  EXPECT_EQ(of_header->len, 0u);
  g_ptr_array_unref(of_header);

  // Once the grid is gone, a held cell has no place and no header.
  Ref held(atk_table_ref_at(Table(), 1, 2));
  // The Ref keeps the cell object alive past the grid, so the questions below reach an object
  // whose table is gone.
  owner.reset();
  Pump();
  gint r = -1, c = -1;
  EXPECT_FALSE(atk_table_cell_get_position(ATK_TABLE_CELL(held.get()), &r, &c));
  GPtrArray* gone = atk_table_cell_get_column_header_cells(ATK_TABLE_CELL(held.get()));
  EXPECT_EQ(gone->len, 0u);
  g_ptr_array_unref(gone);
}

// A reader asking what lies under a point of the open editor gets the
// editor, up to its last pixel; next to it, the cells.
TEST_F(AccessibleTableTest, PointInsideTheOpenEditorIsTheEditor) {
  Open(kEveryKind);
  FocusGrid();
  Key(GDK_Down);
  Key(GDK_Right);  // "name" of the second record
  Key(GDK_Return);
  ASSERT_TRUE(logic().EditorOpen());
  AtkObject* editor = gtk_widget_get_accessible(grid->Editor());
  gint ex, ey, ew, eh;
  atk_component_get_extents(ATK_COMPONENT(editor), &ex, &ey, &ew, &eh, ATK_XY_SCREEN);
  // An editor more than 2 pixels wide and high makes its first pixel, its centre and its last
  // pixel three different points.
  ASSERT_GT(ew, 2);
  ASSERT_GT(eh, 2);
  // Returns the holder and not the bare pointer, so that the object found stays referenced until
  // the comparison using it is over.
  const auto at = [&](gint x, gint y) {
    return Ref(atk_component_ref_accessible_at_point(ATK_COMPONENT(table), x, y, ATK_XY_SCREEN));
  };
  // The right and lower edges are not part of the editor: one at x 100 and 50 wide covers 100 to
  // 149, so its last pixel is ex + ew - 1.
  for (auto [x, y] : {std::pair{ex, ey}, {ex + ew / 2, ey + eh / 2}, {ex + ew - 1, ey + eh - 1}}) {
    SCOPED_TRACE(std::to_string(x - ex) + "," + std::to_string(y - ey));
    EXPECT_EQ(at(x, y).get(), editor);
  }
  // One point just outside each side: left, right, above and below. What lies there may be a
  // neighbouring cell or nothing at all, so the check is merely that it is not the editor.
  for (auto [x, y] :
       {std::pair{ex - 1, ey + 1}, {ex + ew, ey + 1}, {ex + 1, ey - 1}, {ex + 1, ey + eh}}) {
    SCOPED_TRACE(std::to_string(x - ex) + "," + std::to_string(y - ey));
    Ref found = at(x, y);
    EXPECT_NE(found.get(), editor);
  }
  // Closed, the same point is the cell again.
  Key(GDK_Escape);
  Ref cell(atk_table_ref_at(Table(), 1, 1));
  // The numbers were taken while the editor was open and still serve after it has closed. Its
  // centre lies inside the cell it covered, row 1 and column 1.
  EXPECT_EQ(at(ex + ew / 2, ey + eh / 2).get(), cell.get());
}

// A reader may move the focus to the grid only when the grid could take it
// itself: this one stands on no window control of the program, and is
// refused, whether sensitive or not, and the focus stays where it was.
TEST_F(AccessibleTableTest, GrabFocusIsRefusedWhileTheGridCannotTakeTheFocus) {
  Open(kEveryKind);
  FocusWindow();
  // Insensitive comes first, so the second round also shows that making the grid sensitive again
  // is not enough for it to take the focus, and the grid is left sensitive.
  for (const bool sensitive : {false, true}) {
    SCOPED_TRACE(sensitive);
    gtk_widget_set_sensitive(grid->Handle(), sensitive);
    EXPECT_FALSE(atk_component_grab_focus(ATK_COMPONENT(table)));
    Pump();
    EXPECT_FALSE(gtk_widget_has_focus(cells()));
    EXPECT_FALSE(HasState(table, ATK_STATE_FOCUSED));
  }
}

// The current cell moves only by the grid's own gestures: every way a
// reader could change the selection is refused and changes nothing, and no
// whole row or column is ever selected.
TEST_F(AccessibleTableTest, SelectionCannotBeChangedByAReader) {
  Open(kEveryKind);
  FocusGrid();
  Key(GDK_Down);
  Key(GDK_Right);
  // Row 1, column 1 of ten columns is child (1 + 1) * 10 + 1 = 21, so current + 1 is the cell to
  // its right.
  const gint current = IndexAt(Table(), 1, 1);
  AtkSelection* selection = ATK_SELECTION(table);
  // Each entry is a call kept for later, so that the loop can check after every single one that
  // nothing has changed. The last two ask rather than change: they are about the row and the
  // column of the current cell, where a yes would be most likely.
  const std::vector<std::pair<const char*, std::function<gboolean()>>> refusals = {
      {"add", [&] { return atk_selection_add_selection(selection, current + 1); }},
      {"remove", [&] { return atk_selection_remove_selection(selection, 0); }},
      {"clear", [&] { return atk_selection_clear_selection(selection); }},
      {"all", [&] { return atk_selection_select_all_selection(selection); }},
      {"add row", [&] { return atk_table_add_row_selection(Table(), 0); }},
      {"remove row", [&] { return atk_table_remove_row_selection(Table(), 1); }},
      {"add column", [&] { return atk_table_add_column_selection(Table(), 0); }},
      {"remove column", [&] { return atk_table_remove_column_selection(Table(), 1); }},
      {"row selected", [&] { return atk_table_is_row_selected(Table(), 1); }},
      {"column selected", [&] { return atk_table_is_column_selected(Table(), 1); }},
  };
  for (const auto& [what, refusal] : refusals) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(refusal());
    EXPECT_EQ(atk_selection_get_selection_count(selection), 1);
    EXPECT_TRUE(atk_selection_is_child_selected(selection, current));
    EXPECT_FALSE(atk_selection_is_child_selected(selection, current + 1));
    // The record number is an int64_t, and two pairs compare only if their types are the same,
    // hence the typed 1.
    EXPECT_EQ(std::pair(logic().CurrentRecord(), logic().CurrentColumn()),
              std::pair(int64_t{1}, 1));
  }
  gint some = 0;
  // Points at something to begin with, so that the null found afterwards must have been written by
  // the call. It is set again before the second question because the first has cleared it.
  gint* lines = &some;
  EXPECT_EQ(atk_table_get_selected_rows(Table(), &lines), 0);
  EXPECT_EQ(lines, nullptr);
  lines = &some;
  EXPECT_EQ(atk_table_get_selected_columns(Table(), &lines), 0);
  EXPECT_EQ(lines, nullptr);
}

TEST_F(AccessibleTableTest, TableWithoutRowsHasHeadersAndNoCells) {
  Open("CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20), ok BOOLEAN);");
  EXPECT_EQ(atk_table_get_n_rows(Table()), 0);
  ASSERT_EQ(atk_table_get_n_columns(Table()), 3);
  EXPECT_EQ(NameOf(atk_table_get_column_header(Table(), 2)), "ok");
  // Three headers and no cells: 3 * (0 + 1).
  EXPECT_EQ(atk_object_get_n_accessible_children(table), 3);
  // The blank row on screen is no record.
  EXPECT_EQ(atk_table_ref_at(Table(), 0, 0), nullptr);
  EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(table)), 0);
}

TEST_F(AccessibleTableTest, CurrentCellIsSelectedFocusedWithTheGridAndFollowsEveryGesture) {
  std::string sql = "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20), qty INT);";
  for (int i = 1; i <= 60; ++i)
    sql += "INSERT INTO bauteil VALUES(" + std::to_string(i) + ", 'part " + std::to_string(i) +
           "', " + std::to_string(i * 10) + ");";
  Open(sql);
  Ref first(atk_table_ref_at(Table(), 0, 0));
  Ref other(atk_table_ref_at(Table(), 0, 1));
  // Drawn selected even without the focus, but not focused.
  EXPECT_TRUE(HasState(first.get(), ATK_STATE_SELECTED));
  EXPECT_FALSE(HasState(first.get(), ATK_STATE_FOCUSED));
  EXPECT_FALSE(HasState(table, ATK_STATE_FOCUSED));

  // Created after the opening and before the focus moves, so the focus entries in it come from
  // FocusGrid() alone.
  SignalLog log(table);
  FocusGrid();
  EXPECT_TRUE(log.Saw("focus-event in"));
  EXPECT_TRUE(log.Saw("state-change::focused on"));
  EXPECT_TRUE(HasState(table, ATK_STATE_FOCUSED));
  EXPECT_TRUE(HasState(first.get(), ATK_STATE_FOCUSED));
  EXPECT_TRUE(HasState(first.get(), ATK_STATE_SELECTED));
  EXPECT_FALSE(HasState(other.get(), ATK_STATE_FOCUSED));
  EXPECT_FALSE(HasState(other.get(), ATK_STATE_SELECTED));
  EXPECT_TRUE(atk_table_is_selected(Table(), 0, 0));

  // The text in "active" is compared twice, with the signal the reader hears and with the grid's
  // own current record and column, so the two can't drift apart unnoticed.
  struct Gesture {
    const char* what;
    std::function<void()> act;
    const char* active;
  };
  // The gestures build on one another: each starts where the one before it ended, and the first
  // starts at 0,0. The wheel gives 4,1 only because the click before it went to 3,1. Inserting,
  // removing or moving one changes what those after it must expect.
  const std::vector<Gesture> gestures = {
      {"Down", [&] { Key(GDK_Down); }, "active 1,0"},
      {"Right", [&] { Key(GDK_Right); }, "active 1,1"},
      {"Tab", [&] { Key(GDK_Tab); }, "active 1,2"},
      {"Ctrl+End", [&] { Key(GDK_End, GDK_CONTROL_MASK); }, "active 59,2"},
      {"Ctrl+Home", [&] { Key(GDK_Home, GDK_CONTROL_MASK); }, "active 0,2"},
      {"click",
       [&] {
         const auto [x, y] = CellCentre(3, 1);
         Click(CellWindow(), x, y);
       },
       "active 3,1"},
      {"wheel", [&] { Wheel(GDK_SCROLL_DOWN); }, "active 4,1"},
      {"scroll bar arrow", [&] { ScrollBarLineDown(); }, "active 5,1"},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.what);
    // Without this, an entry left by an earlier gesture could stand in for one that is missing
    // now.
    log.Clear();
    g.act();
    EXPECT_TRUE(log.Saw(g.active)) << ::testing::PrintToString(log.Entries());
    EXPECT_TRUE(log.Saw("selection-changed"));
    Ref selected(atk_selection_ref_selection(ATK_SELECTION(table), 0));
    ASSERT_NE(selected.get(), nullptr);
    EXPECT_EQ("active " + std::to_string(logic().CurrentRecord()) + "," +
                  std::to_string(logic().CurrentColumn()),
              g.active);
    EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(table)), 1);
    EXPECT_TRUE(HasState(selected.get(), ATK_STATE_FOCUSED));
    EXPECT_TRUE(HasState(selected.get(), ATK_STATE_SELECTED));
    EXPECT_TRUE(atk_selection_is_child_selected(ATK_SELECTION(table),
                                                atk_object_get_index_in_parent(selected.get())));
  }
  EXPECT_FALSE(HasState(first.get(), ATK_STATE_SELECTED));
  EXPECT_FALSE(HasState(first.get(), ATK_STATE_FOCUSED));

  // A move that goes nowhere says nothing.
  Key(GDK_Home, GDK_CONTROL_MASK);
  // Going back to the first record is a real move and is logged, so the log is emptied before the
  // Up that has nowhere to go.
  log.Clear();
  Key(GDK_Up);
  EXPECT_FALSE(log.Saw("selection-changed")) << ::testing::PrintToString(log.Entries());
}

TEST_F(AccessibleTableTest, OpeningAndClosingTellReadersToDropTheirCells) {
  SignalLog log(table);
  Open(kEveryKind);
  EXPECT_TRUE(log.Saw("column-inserted 0 10")) << ::testing::PrintToString(log.Entries());
  EXPECT_TRUE(log.Saw("row-inserted 0 3"));
  EXPECT_TRUE(log.Saw("model-changed"));
  EXPECT_TRUE(log.Saw("active 0,0"));

  Ref cell(atk_table_ref_at(Table(), 1, 1));
  AtkObject* header = atk_table_get_column_header(Table(), 1);
  // The header is borrowed from the table, which lets go of it on closing. The extra reference
  // keeps it alive so that its state can still be asked for, and is dropped again below.
  g_object_ref(header);
  log.Clear();
  query->Close();
  Pump();
  EXPECT_TRUE(log.Saw("row-deleted 0 3")) << ::testing::PrintToString(log.Entries());
  EXPECT_TRUE(log.Saw("column-deleted 0 10"));
  EXPECT_TRUE(log.Saw("model-changed"));
  EXPECT_EQ(atk_table_get_n_rows(Table()), 0);
  // What a reader still holds is defunct, never stale.
  EXPECT_TRUE(HasState(cell.get(), ATK_STATE_DEFUNCT));
  EXPECT_EQ(NameOf(cell.get()), "");
  EXPECT_EQ(atk_object_get_index_in_parent(cell.get()), -1);
  EXPECT_TRUE(HasState(header, ATK_STATE_DEFUNCT));
  g_object_unref(header);

  log.Clear();
  query->Open();
  Pump();
  EXPECT_TRUE(log.Saw("row-inserted 0 3")) << ::testing::PrintToString(log.Entries());
  EXPECT_TRUE(log.Saw("model-changed"));
  Ref fresh(atk_table_ref_at(Table(), 1, 1));
  // The old cell is still held, so its address can't have been used again: a different address
  // does mean a new object.
  EXPECT_NE(fresh.get(), cell.get());
  EXPECT_EQ(NameOf(fresh.get()), "Größe");
}

TEST_F(AccessibleTableTest, MovingAColumnOnScreenReordersTheTableColumns) {
  Open(kEveryKind);
  SignalLog log(table);
  Ref before(atk_table_ref_at(Table(), 0, 0));
  // Drag the title of "id" to the place of "price".
  const GridGeometry g = logic().Geometry();
  const int y = g.Metrics().title_height / 2;
  // The drag runs from the middle of the first title to the middle of the third, both worked out
  // from the geometry before anything moves. A column at x 12 that is 60 wide gives 12 + 30 = 42.
  const int from = static_cast<int>(g.ColumnX(0)) + g.ColumnWidth(0) / 2;
  const int to = static_cast<int>(g.ColumnX(2)) + g.ColumnWidth(2) / 2;
  // The last argument is the state of the buttons just before the event, as GDK reports it: none
  // yet for the press, and button 1 held for the moves and for the release.
  Button(CellWindow(), GDK_BUTTON_PRESS, from, y, 0);
  Motion(CellWindow(), from + 20, y, GDK_BUTTON1_MASK);
  Motion(CellWindow(), to, y, GDK_BUTTON1_MASK);
  Button(CellWindow(), GDK_BUTTON_RELEASE, to, y, GDK_BUTTON1_MASK);
  EXPECT_TRUE(log.Saw("column-reordered")) << ::testing::PrintToString(log.Entries());
  // The order id, name, price has become name, price, id: the columns passed over each move one
  // place to the left.
  EXPECT_EQ(NameOf(atk_table_get_column_header(Table(), 0)), "name");
  EXPECT_EQ(NameOf(atk_table_get_column_header(Table(), 2)), "id");
  EXPECT_EQ(atk_table_get_column_description(Table(), 2), std::string("id"));
  Ref moved(atk_table_ref_at(Table(), 0, 2));
  EXPECT_EQ(NameOf(moved.get()), "1");
  // The record and its value still exist, but place 0,0 now belongs to another column, so the old
  // object is given up and not moved along.
  EXPECT_TRUE(HasState(before.get(), ATK_STATE_DEFUNCT));
}

TEST_F(AccessibleTableTest, EditorIsANamedTextEntryThatCannotBeEdited) {
  Open(kEveryKind);
  FocusGrid();
  Key(GDK_Right);  // "name"
  SignalLog log(table);
  // Ten headers and thirty cells take the indices 0 to 39, so this count is also the index of the
  // editor, which comes after them as child 40.
  const int cells_and_headers = 10 * 4;
  Key(GDK_Return);
  ASSERT_TRUE(logic().EditorOpen());
  EXPECT_TRUE(log.Saw("children-changed::add " + std::to_string(cells_and_headers) + " name"))
      << ::testing::PrintToString(log.Entries());
  ASSERT_EQ(atk_object_get_n_accessible_children(table), cells_and_headers + 1);
  Ref editor(atk_object_ref_accessible_child(table, cells_and_headers));
  ASSERT_NE(editor.get(), nullptr);
  EXPECT_EQ(editor.get(), gtk_widget_get_accessible(grid->Editor()));
  EXPECT_EQ(atk_object_get_role(editor.get()), ATK_ROLE_TEXT);
  EXPECT_EQ(NameOf(editor.get()), "name");
  EXPECT_FALSE(HasState(editor.get(), ATK_STATE_EDITABLE));
  EXPECT_EQ(atk_object_get_parent(editor.get()), table);
  // Asks from the first character to the end, which is what -1 stands for. The text is a copy that
  // the caller has to free.
  gchar* text = atk_text_get_text(ATK_TEXT(editor.get()), 0, -1);
  EXPECT_STREQ(text, "Widerstand");
  g_free(text);
  // Typing into it through the reader changes nothing either.
  atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(editor.get()), "changed");
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(grid->Editor())), "Widerstand");

  log.Clear();
  Key(GDK_Escape);
  EXPECT_FALSE(logic().EditorOpen());
  EXPECT_TRUE(log.Saw("children-changed::remove " + std::to_string(cells_and_headers) + " name"))
      << ::testing::PrintToString(log.Entries());
  EXPECT_EQ(atk_object_get_n_accessible_children(table), cells_and_headers);
}

// A reader hears a value's control characters as the blanks the cell and
// its editor show.
TEST_F(AccessibleTableTest, ControlCharactersReadAsTheBlanksShown) {
  Open(
      "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, note VARCHAR(20));"
      "INSERT INTO bauteil VALUES(1, 'A' || char(13) || char(10) || 'B' || char(9) || 'C');");
  Ref cell(atk_table_ref_at(Table(), 0, 1));
  ASSERT_NE(cell.get(), nullptr);
  // Every control character becomes a blank of its own: carriage return and line feed give two
  // between A and B, the tab gives one between B and C.
  EXPECT_EQ(NameOf(cell.get()), "A  B C");
  FocusGrid();
  Key(GDK_Right);
  Key(GDK_Return);
  ASSERT_TRUE(logic().EditorOpen());
  gchar* text = atk_text_get_text(ATK_TEXT(gtk_widget_get_accessible(grid->Editor())), 0, -1);
  EXPECT_STREQ(text, "A  B C");
  g_free(text);
}

// A value its column cannot read is named by the text shown, a yes/no
// among them without a checked state or any of a check box's, and the
// editor gives a reader the same text; a value that reads keeps its check
// box.
TEST_F(AccessibleTableTest, UnreadableValuesReadAsTheTextShown) {
  Open(
      "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, code INTEGER_OR_TEXT, price REAL, "
      "day DATE, at TIME, stamp DATETIME, ok BOOLEAN);"
      "INSERT INTO bauteil VALUES(1, 'EARTH', 'abc', 2456430.5, '25:00:00', 1368799389, 'ja');"
      "INSERT INTO bauteil VALUES(2, 4326, 1.5, '2013-05-17', '10:20:30', "
      "'2013-05-17 14:03:09', 'yes');");
  // Row 0 holds a value in each column from 1 to 6 that is shown as stored, row 1 has ones that
  // can be read. The flag stands for the check box as a whole, with its checkable state, its tick
  // and its actions; a single flag is enough because the one readable value, "yes", is ticked.
  const struct {
    int row, column;
    const char* name;
    bool check_box;
  } cases[] = {
      {0, 1, "EARTH", false},      {0, 2, "abc", false},
      {0, 3, "2456430.5", false},  {0, 4, "25:00:00", false},
      {0, 5, "1368799389", false}, {0, 6, "ja", false},
      {1, 3, "17-5-13", false},    {1, 6, "", true},  // a check box has no name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    Ref cell(atk_table_ref_at(Table(), c.row, c.column));
    ASSERT_NE(cell.get(), nullptr);
    EXPECT_EQ(NameOf(cell.get()), c.name);
    EXPECT_EQ(HasState(cell.get(), ATK_STATE_CHECKABLE), c.check_box);
    EXPECT_EQ(HasState(cell.get(), ATK_STATE_CHECKED), c.check_box);
    EXPECT_FALSE(HasState(cell.get(), ATK_STATE_INDETERMINATE));
    EXPECT_EQ(ATK_IS_ACTION(cell.get()), c.check_box);
  }
  FocusGrid();
  Key(GDK_Right);
  // The texts follow the columns from 1 to 6, one step to the right for each. The editor is closed
  // before the step, so that Right moves the current cell and not the cursor inside the entry.
  for (const char* shown : {"EARTH", "abc", "2456430.5", "25:00:00", "1368799389", "ja"}) {
    SCOPED_TRACE(shown);
    Key(GDK_Return);
    ASSERT_TRUE(logic().EditorOpen());
    gchar* text = atk_text_get_text(ATK_TEXT(gtk_widget_get_accessible(grid->Editor())), 0, -1);
    EXPECT_STREQ(text, shown);
    g_free(text);
    Key(GDK_Escape);
    Key(GDK_Right);
  }
}

TEST_F(AccessibleTableTest, CellsLieWhereTheyAreDrawn) {
  Open(kEveryKind);
  gint tx, ty, tw, th;
  atk_component_get_extents(ATK_COMPONENT(table), &tx, &ty, &tw, &th, ATK_XY_SCREEN);
  EXPECT_EQ(tw, grid->Handle()->allocation.width);
  EXPECT_EQ(th, grid->Handle()->allocation.height);
  const GridGeometry g = logic().Geometry();
  for (auto [row, column] : {std::pair{0, 0}, {2, 1}, {1, 3}}) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    Ref cell(atk_table_ref_at(Table(), row, column));
    gint x, y, w, h;
    atk_component_get_extents(ATK_COMPONENT(cell.get()), &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_EQ(w, g.ColumnWidth(column));
    EXPECT_EQ(h, g.Metrics().row_height);
    EXPECT_GE(x, tx);
    EXPECT_GE(y, ty);
    EXPECT_LE(x + w, tx + tw);
    EXPECT_TRUE(HasState(cell.get(), ATK_STATE_SHOWING));
    // The table finds the same cell at its centre; window coordinates too.
    Ref found(atk_component_ref_accessible_at_point(ATK_COMPONENT(table), x + w / 2, y + h / 2,
                                                    ATK_XY_SCREEN));
    EXPECT_EQ(found.get(), cell.get());
    // The same cell in the window's coordinates, with the answer fed back one pixel inside the
    // corner. It finds the cell again only if extents and lookup measure from the same origin.
    gint wx, wy, ww, wh;
    atk_component_get_extents(ATK_COMPONENT(cell.get()), &wx, &wy, &ww, &wh, ATK_XY_WINDOW);
    Ref again(
        atk_component_ref_accessible_at_point(ATK_COMPONENT(table), wx + 1, wy + 1, ATK_XY_WINDOW));
    EXPECT_EQ(again.get(), cell.get());
  }
  // On the title row: the header; on the indicator column: nothing.
  gint hx, hy, hw, hh;
  AtkObject* header = atk_table_get_column_header(Table(), 1);
  atk_component_get_extents(ATK_COMPONENT(header), &hx, &hy, &hw, &hh, ATK_XY_SCREEN);
  EXPECT_EQ(hh, g.Metrics().title_height);
  Ref at_title(
      atk_component_ref_accessible_at_point(ATK_COMPONENT(table), hx + 2, hy + 2, ATK_XY_SCREEN));
  EXPECT_EQ(at_title.get(), header);
  Ref first(atk_table_ref_at(Table(), 0, 0));
  gint fx, fy, fw, fh;
  atk_component_get_extents(ATK_COMPONENT(first.get()), &fx, &fy, &fw, &fh, ATK_XY_SCREEN);
  // Four pixels left of the first column lies the indicator column, which belongs to no cell. Null
  // is expected, so there is no reference to hold.
  EXPECT_EQ(
      atk_component_ref_accessible_at_point(ATK_COMPONENT(table), fx - 4, fy + 2, ATK_XY_SCREEN),
      nullptr);
}

TEST_F(AccessibleTableTest, LargeTableAnswersForAnyRecord) {
  Open(
      "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20));"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
      "INSERT INTO bauteil SELECT i, 'part ' || i FROM n;");
  ASSERT_EQ(atk_table_get_n_rows(Table()), 200000);
  // One row of headers on top of 200000 records, with two columns each, makes 400002 children.
  EXPECT_EQ(atk_object_get_n_accessible_children(table), 2 * 200001);
  Ref last(atk_table_ref_at(Table(), 199999, 1));
  ASSERT_NE(last.get(), nullptr);
  EXPECT_EQ(NameOf(last.get()), "part 200000");
  // Off screen: there, but not showing.
  EXPECT_FALSE(HasState(last.get(), ATK_STATE_SHOWING));
  EXPECT_TRUE(HasState(last.get(), ATK_STATE_VISIBLE));
  // This is 400001, the last of the 400002 children.
  EXPECT_EQ(atk_object_get_index_in_parent(last.get()), 200000 * 2 + 1);
  // A reader walking far more cells than are kept gets the same object
  // back for one it still holds.
  for (int row = 1000; row < 1600; ++row) Ref(atk_table_ref_at(Table(), row, 0));
  // This cell has been held in "last" since before the walk, so the table must still know it,
  // however many cells it has handed out in the meantime.
  Ref again(atk_table_ref_at(Table(), 199999, 1));
  EXPECT_EQ(again.get(), last.get());
  // One that nobody holds any more is made anew, for the same place.
  Ref first(atk_table_ref_at(Table(), 1000, 0));
  ASSERT_NE(first.get(), nullptr);
  // Rows count from 0 and the ids from 1, so row 1000 is the record with id 1001.
  EXPECT_EQ(NameOf(first.get()), "1001");
  EXPECT_FALSE(HasState(first.get(), ATK_STATE_DEFUNCT));
}

TEST_F(AccessibleTableTest, HeldObjectsOutliveTheGridAsDefunct) {
  Open(kEveryKind);
  // The fixture's pointer is borrowed from the widget. Without a reference of its own, the table
  // object could be freed together with the grid, and the questions below would reach freed
  // memory.
  g_object_ref(table);
  Ref cell(atk_table_ref_at(Table(), 0, 1));
  owner.reset();  // the grid and its data components go
  Pump();
  EXPECT_TRUE(HasState(table, ATK_STATE_DEFUNCT));
  EXPECT_EQ(atk_table_get_n_rows(Table()), 0);
  EXPECT_EQ(atk_table_get_n_columns(Table()), 0);
  EXPECT_EQ(atk_table_ref_at(Table(), 0, 1), nullptr);
  EXPECT_EQ(atk_object_get_n_accessible_children(table), 0);
  EXPECT_TRUE(HasState(cell.get(), ATK_STATE_DEFUNCT));
  EXPECT_EQ(NameOf(cell.get()), "");
  // Starting from 1 shows that the call really writes a width of 0 for a cell that has no place
  // any more.
  gint x = 1, y = 1, w = 1, h = 1;
  atk_component_get_extents(ATK_COMPONENT(cell.get()), &x, &y, &w, &h, ATK_XY_SCREEN);
  EXPECT_EQ(w, 0);
  g_object_unref(table);
}

}  // namespace
