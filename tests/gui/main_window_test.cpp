// The real main window TForm1, built from the compiled-in description TFORM1
// and icon MAINICON, under a real X server: its components and settings,
// where it stands on screen, focus, resizing, the button's handler with a
// real click on a real database, and the order of shut-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data/sqlite_test_support.h"
#include "tests/gui/gui_test_support.h"
#include "toolkit/Form.h"
#include "ui/Unit1.h"

namespace {

using guitest::Pump;
using guitest::PumpFor;
using guitest::PumpUntil;
using guitest::RealClick;

struct Allocation {
  int x, y, width, height;
  bool operator==(const Allocation& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};
std::ostream& operator<<(std::ostream& out, const Allocation& a) {
  return out << a.x << "," << a.y << " " << a.width << "x" << a.height;
}

Allocation AllocationOf(TControl* control) {
  GtkAllocation a;
  gtk_widget_get_allocation(control->Handle(), &a);
  return {a.x, a.y, a.width, a.height};
}

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    guitest::EnsureToolkit();
    RequireDerivedFormResource = true;
    Application->Initialize();
    Application->CreateForm(Form1);
  }
  void TearDown() override {
    Application->DestroyComponents();
    Form1 = nullptr;
    Pump();
  }

  void ShowAndWait() {
    Form1->Show();
    PumpUntil([] { return gtk_widget_get_mapped(Form1->Handle()); });
    PumpUntil([] { return AllocationOf(Form1->DBGrid1).width == 728; });
  }
};

TEST_F(MainWindowTest, DescriptionMakesTheFiveComponentsWithTheirSettings) {
  ASSERT_NE(Form1, nullptr);
  EXPECT_EQ(Form1->Name(), "Form1");
  EXPECT_EQ(Form1->Owner(), Application);
  EXPECT_EQ(Application->MainForm(), Form1);
  std::vector<std::string> names;
  for (TComponent* c : Form1->Components()) names.push_back(c->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Button1", "DBGrid1", "Datasource1", "ZReadOnlyQuery1",
                                             "ZConnection1"}));
  ASSERT_NE(Form1->Button1, nullptr);
  ASSERT_NE(Form1->DBGrid1, nullptr);
  ASSERT_NE(Form1->Datasource1, nullptr);
  ASSERT_NE(Form1->ZReadOnlyQuery1, nullptr);
  ASSERT_NE(Form1->ZConnection1, nullptr);
  EXPECT_STREQ(Form1->Datasource1->ClassName(), "TDatasource");

  EXPECT_EQ(Form1->Caption(), "Form1");
  EXPECT_EQ((Allocation{Form1->Left(), Form1->Top(), Form1->Width(), Form1->Height()}),
            (Allocation{250, 250, 739, 421}));
  EXPECT_EQ(Form1->ClientWidth(), 739);
  EXPECT_EQ(Form1->ClientHeight(), 421);

  TButton* b = Form1->Button1;
  EXPECT_EQ((Allocation{b->Left(), b->Top(), b->Width(), b->Height()}),
            (Allocation{16, 12, 101, 28}));
  EXPECT_EQ(b->Caption(), "Button1");
  EXPECT_EQ(b->TabOrder(), 0);
  EXPECT_TRUE(b->TabStop());
  EXPECT_FALSE(b->Default());
  EXPECT_FALSE(b->Cancel());
  EXPECT_EQ(b->Anchors(), akLeft | akTop);
  EXPECT_TRUE(static_cast<bool>(b->OnClick));

  TDBGrid* g = Form1->DBGrid1;
  EXPECT_EQ((Allocation{g->Left(), g->Top(), g->Width(), g->Height()}),
            (Allocation{8, 48, 728, 368}));
  EXPECT_EQ(g->TabOrder(), 1);
  EXPECT_EQ(g->Color(), "clWindow");
  EXPECT_EQ(g->DataSource(), Form1->Datasource1);
  EXPECT_EQ(g->Parent(), Form1);

  EXPECT_EQ(Form1->Datasource1->DataSet(), Form1->ZReadOnlyQuery1);
  EXPECT_TRUE(Form1->Datasource1->AutoEdit());
  EXPECT_EQ(Form1->ZReadOnlyQuery1->Connection(), Form1->ZConnection1);
  EXPECT_EQ(Form1->ZReadOnlyQuery1->SQL(), std::vector<std::string>{"SELECT * FROM bauteil"});
  EXPECT_TRUE(Form1->ZReadOnlyQuery1->Params().empty());
  EXPECT_EQ(Form1->ZConnection1->Protocol(), "sqlite-3");
  EXPECT_EQ(Form1->ZConnection1->Database(), "./Kivra.sq3");
  EXPECT_FALSE(Form1->ZConnection1->UTF8StringsAsWideField());

  // Nothing is active and nothing is shown yet.
  EXPECT_FALSE(Form1->ZReadOnlyQuery1->Active());
  EXPECT_FALSE(Form1->ZConnection1->Connected());
  EXPECT_TRUE(Form1->HandleAllocated());
  EXPECT_FALSE(gtk_widget_get_visible(Form1->Handle()));
}

// The icon as the window manager reads it from the window: the 16 and 32
// pixel images, each as width, height and ARGB pixels row by row, still
// there after GTK+'s own realize has cleared the property.
TEST_F(MainWindowTest, WindowTakesTheBestFittingIconImages) {
  ASSERT_EQ(Application->Icon().Images().size(), 6u);
  std::vector<int> sizes;
  for (const IconImage& image : Application->Icon().Images()) sizes.push_back(image.width);
  EXPECT_EQ(sizes, (std::vector<int>{256, 128, 64, 48, 32, 16}));

  gtk_widget_realize(Form1->Handle());
  GdkAtom type = GDK_NONE;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  ASSERT_TRUE(gdk_property_get(gtk_widget_get_window(Form1->Handle()),
                               gdk_atom_intern_static_string("_NET_WM_ICON"), GDK_NONE, 0,
                               G_MAXLONG, FALSE, &type, &format, &length, &data));
  // Format 32 comes as one long per value, sign-extended where a long is
  // wider.
  std::vector<unsigned long> values;
  for (gint i = 0; i < length / static_cast<gint>(sizeof(long)); ++i)
    values.push_back(reinterpret_cast<const unsigned long*>(data)[i] & 0xffffffffUL);
  g_free(data);
  EXPECT_EQ(format, 32);
  std::vector<unsigned long> expected;
  for (int size : {16, 32}) {
    const IconImage* image = Application->Icon().BestFit(size);
    ASSERT_EQ(image->width, size);
    GdkPixbuf* pixbuf = image->pixbuf.get();
    ASSERT_EQ(gdk_pixbuf_get_n_channels(pixbuf), 4);
    expected.push_back(static_cast<unsigned long>(size));
    expected.push_back(static_cast<unsigned long>(size));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const guchar* p =
            gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) + x * 4;
        expected.push_back(static_cast<unsigned long>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
      }
  }
  EXPECT_EQ(values, expected);
}

TEST_F(MainWindowTest, ShownAtStoredPlaceAndSizeWithFocusOnButton) {
  ShowAndWait();
  gint x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(Form1->Handle()), &x, &y);
  // No window manager runs under the test server, so the request stands.
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, 250);
  EXPECT_EQ(AllocationOf(Form1), (Allocation{0, 0, 739, 421}));
  EXPECT_EQ(AllocationOf(Form1->Button1), (Allocation{16, 12, 101, 28}));
  EXPECT_EQ(AllocationOf(Form1->DBGrid1), (Allocation{8, 48, 728, 368}));
  EXPECT_STREQ(gtk_window_get_title(Form1->Window()), "Form1");

  // The first time the window gets the keyboard focus, Button1 takes it.
  gdk_window_focus(gtk_widget_get_window(Form1->Handle()), GDK_CURRENT_TIME);
  EXPECT_TRUE(PumpUntil([] { return Form1->Button1->Focused(); }));
  EXPECT_FALSE(Form1->DBGrid1->Focused());
}

TEST_F(MainWindowTest, ResizingTheWindowMovesAndSizesNothing) {
  ShowAndWait();
  for (auto [w, h] : {std::pair{1000, 700}, std::pair{400, 200}}) {
    gtk_window_resize(Form1->Window(), w, h);
    EXPECT_TRUE(PumpUntil([w = w] { return AllocationOf(Form1).width == w; })) << w;
    EXPECT_EQ(AllocationOf(Form1->Button1), (Allocation{16, 12, 101, 28})) << w;
    EXPECT_EQ(AllocationOf(Form1->DBGrid1), (Allocation{8, 48, 728, 368})) << w;
  }
}

TEST_F(MainWindowTest, ButtonOpensTheQueryAndShutDownClosesQueryBeforeDatabase) {
  testsupport::TempDir dir;
  // Forty parts, with a note column wider than the grid.
  testsupport::MakeDatabase(
      dir.file("Kivra.sq3"),
      "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20), note VARCHAR(200));"
      "INSERT INTO bauteil VALUES(1, 'Widerstand', NULL), (2, 'Schraube', NULL);"
      "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
      "INSERT INTO bauteil SELECT i, 'Mutter M' || i, 'DIN 934' FROM n;");
  testsupport::WorkingDirectory cwd(dir.path());
  // The same engine behind a recording stand-in, to see the order of calls.
  Form1->ZConnection1->SetLibraryLocation(PV_TRACE_SHIM);
  const auto& shim = testsupport::Shim::Get(PV_TRACE_SHIM);
  shim.reset();
  ShowAndWait();
  RealClick(Form1->Button1->Handle());
  ASSERT_TRUE(PumpUntil([] { return Form1->ZReadOnlyQuery1->Active(); }));
  EXPECT_EQ(Form1->ZReadOnlyQuery1->RecordCount(), 40);
  EXPECT_TRUE(Form1->ZConnection1->Connected());

  // A second press runs no engine call and leaves the grid as it was: the
  // same current record and column, the same rows and columns in view.
  GridController& grid = Form1->DBGrid1->Grid();
  grid.KeyPress(GridKey::End, {false, true});
  grid.KeyPress(GridKey::End);
  const int64_t record = grid.CurrentRecord();
  const int64_t top = grid.TopRecord();
  const int64_t offset = grid.HOffset();
  ASSERT_EQ(record, 39);
  ASSERT_GT(top, 0);
  ASSERT_GT(offset, 0);
  const long calls = shim.call_count();
  RealClick(Form1->Button1->Handle());
  PumpFor(200);
  EXPECT_EQ(shim.call_count(), calls);
  EXPECT_EQ(grid.CurrentRecord(), record);
  EXPECT_EQ(grid.CurrentColumn(), 2);
  EXPECT_EQ(grid.TopRecord(), top);
  EXPECT_EQ(grid.HOffset(), offset);

  shim.reset();
  Application->DestroyComponents();  // the exit path's first step
  Form1 = nullptr;
  EXPECT_EQ(std::string(shim.log()), "finalize SELECT * FROM bauteil\nclose -> 0\n");
}

// What the engine hands over never ends the program: a text at an address
// that may not be read (a faulty library), in the result or in the table
// description read after it, and no text for a value (out of memory) each
// reach the button's error dialog; OK keeps the window, and the next press
// with a sound engine opens the query.
TEST_F(MainWindowTest, AFaultyEngineGivesTheErrorDialogAndOkKeepsTheWindow) {
  testsupport::TempDir dir;
  testsupport::MakeDatabase(dir.file("Kivra.sq3"),
                            "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20), "
                            "shape POINT, note TEXT);"
                            "INSERT INTO bauteil VALUES(1, 'Widerstand', x'0001', 'n');");
  testsupport::WorkingDirectory cwd(dir.path());
  Form1->ZConnection1->SetLibraryLocation(PV_TRACE_SHIM);
  const auto& shim = testsupport::Shim::Get(PV_TRACE_SHIM);
  const char* const describe = "PRAGMA  table_info('bauteil')";
  const char* const select = "SELECT * FROM bauteil";
  const int kNone = -1;  // no text at all
  const struct {
    const char* sql;
    int column;
    int readable;  // bytes that can be read before the fault, or kNone
    const char* message;
  } cases[] = {
      // The description: its column of declared types, read as text checked
      // for zero bytes, and its column of names; faults in the program's
      // own code (at the first byte) and in the C library's count.
      {describe, 2, 0, "Access violation."},
      {describe, 2, 8, "Access violation."},
      {describe, 1, 8, "Access violation."},
      // The result: a whole number, a sized text, a column checked for zero
      // bytes, a memo.
      {select, 0, 0, "Access violation."},
      {select, 0, 8, "Access violation."},
      {select, 1, 8, "Access violation."},
      {select, 2, 8, "Access violation."},
      {select, 3, 8, "Access violation."},
      {select, 1, kNone, "Out of memory."},
      {describe, 2, kNone, "Out of memory."},
  };
  ShowAndWait();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sql) + " column " + std::to_string(c.column) + " readable " +
                 std::to_string(c.readable));
    shim.reset();
    if (c.readable == kNone)
      shim.fail_text(c.sql, c.column);
    else
      shim.unreadable_text(c.sql, c.column, c.readable);
    std::string text;
    guitest::DialogWatcher watcher([&](GtkWidget* dialog) {
      text = guitest::DialogText(dialog);
      RealClick(guitest::DialogButton(dialog, GTK_RESPONSE_OK));
    });
    guitest::CapturedStdout out;
    RealClick(Form1->Button1->Handle());
    EXPECT_TRUE(
        PumpUntil([&] { return watcher.Handled() && guitest::FindMessageDialog() == nullptr; }));
    const std::string output = out.Stop();
    EXPECT_EQ(text.substr(0, text.find('\r')), c.message);
    const std::string line = std::string("TApplication.HandleException ") + c.message;
    EXPECT_NE(output.find(line.substr(0, line.size() - 1) + "\n"), std::string::npos) << output;
    EXPECT_FALSE(Form1->ZReadOnlyQuery1->Active());
    EXPECT_TRUE(gtk_widget_get_mapped(Form1->Handle()));
  }
  shim.reset();
  RealClick(Form1->Button1->Handle());
  ASSERT_TRUE(PumpUntil([] { return Form1->ZReadOnlyQuery1->Active(); }));
  EXPECT_EQ(Form1->ZReadOnlyQuery1->RecordCount(), 1);
  EXPECT_EQ(Form1->ZReadOnlyQuery1->FieldByName("shape")->DisplayText(), "(blob)");
}

}  // namespace
