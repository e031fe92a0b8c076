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

TEST_F(MainWindowTest, WindowTakesTheBestFittingIconImages) {
  ASSERT_EQ(Application->Icon().Images().size(), 6u);
  std::vector<int> sizes;
  for (const IconImage& image : Application->Icon().Images()) sizes.push_back(image.width);
  EXPECT_EQ(sizes, (std::vector<int>{256, 128, 64, 48, 32, 16}));
  GList* icons = gtk_window_get_icon_list(Form1->Window());
  std::vector<int> given;
  for (GList* i = icons; i != nullptr; i = i->next)
    given.push_back(gdk_pixbuf_get_width(GDK_PIXBUF(i->data)));
  g_list_free(icons);
  EXPECT_EQ(given, (std::vector<int>{16, 32}));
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

}  // namespace
