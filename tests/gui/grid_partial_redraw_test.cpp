// The grid draws again only what an action changed (GridRepaint), and the
// screen after each action under a real X server is pixel for pixel what a
// whole repaint of the same state draws: after keys, the wheel, clicks, a
// resize of the window, a column dragged and the view scrolled sideways.
// Events are synthesized GDK events delivered through GTK's own dispatch.
//
// With PARTSVIEW_SCREENSHOT_DIR set, the window after a few partial
// redraws is written there for a person to look at.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/gui/grid_window_fixture.h"

namespace {

class PartialRedrawTest : public gridtest::GridWindowTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }

  PartialRedrawTest() {
    g_signal_connect(cells(), "expose-event", G_CALLBACK(&PartialRedrawTest::Exposed), this);
  }

  // `count` parts with a check box, a number and a note; every fifth note
  // is missing.
  void OpenParts(int count) {
    std::string sql =
        "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20), ok BOOLEAN, "
        "qty INT, note TEXT);";
    for (int i = 1; i <= count; ++i)
      sql += "INSERT INTO bauteil VALUES(" + std::to_string(i) + ", 'resistor " +
             std::to_string(i) + "', " + std::to_string(i % 2) + ", " + std::to_string(i * 10) +
             ", " + (i % 5 == 0 ? std::string("NULL") : "'note " + std::to_string(i) + "'") + ");";
    Open(sql);
  }

  // The cell area as it is on screen now, its child (the editor) included.
  std::vector<guchar> Screen() {
    Pump();
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_drawable(nullptr, CellWindow(), nullptr, 0, 0, 0, 0,
                                     cells()->allocation.width, cells()->allocation.height);
    const int rowstride = gdk_pixbuf_get_rowstride(shot);
    const int row_bytes = gdk_pixbuf_get_width(shot) * gdk_pixbuf_get_n_channels(shot);
    std::vector<guchar> pixels;
    for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y) {
      const guchar* line = gdk_pixbuf_get_pixels(shot) + y * rowstride;
      pixels.insert(pixels.end(), line, line + row_bytes);
    }
    g_object_unref(shot);
    return pixels;
  }

  // The pixels that differ between the screen now and a whole repaint of
  // the same state.
  int DifferingFromWholeRepaint() {
    const std::vector<guchar> partial = Screen();
    gtk_widget_queue_draw(cells());
    const std::vector<guchar> whole = Screen();
    if (partial.size() != whole.size()) return -1;
    int differing = 0;
    for (size_t i = 0; i < partial.size(); i += 3)
      if (std::memcmp(&partial[i], &whole[i], 3) != 0) ++differing;
    return differing;
  }

  struct Step {
    const char* what;
    std::function<void()> act;
    // The most the step may draw, as a share of the cell area (several
    // exposes may add up to more than 1): 0 for nothing at all.
    double most_drawn;
  };

  void Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      Pump();
      drawn_ = 0;
      exposes_ = 0;
      step.act();
      Pump();
      const double area = double(cells()->allocation.width) * cells()->allocation.height;
      if (step.most_drawn == 0)
        EXPECT_EQ(exposes_, 0) << step.what;
      else
        EXPECT_LE(drawn_ / area, step.most_drawn) << step.what;
      EXPECT_EQ(DifferingFromWholeRepaint(), 0) << step.what;
    }
  }

  void Save(const char* name) {
    const char* dir = std::getenv("PARTSVIEW_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    Pump();
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_drawable(nullptr, window->window, nullptr, 0, 0, 0, 0,
                                     window->allocation.width, window->allocation.height);
    const std::string path = std::string(dir) + "/" + name;
    EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr)) << path;
    g_object_unref(pixbuf);
  }

  std::function<void()> Press(guint keyval, guint state = 0) {
    return [this, keyval, state] { Key(keyval, state); };
  }
  std::function<void()> Turn(GdkScrollDirection direction) {
    return [this, direction] { Wheel(direction); };
  }
  std::function<void()> ClickCell(int row, int column) {
    return [this, row, column] {
      const auto [x, y] = CellCentre(row, column);
      Click(CellWindow(), x, y);
    };
  }
  static constexpr double kAnything = 1e9;
  int RowsInView() const { return logic().Geometry().VisibleRows(); }

  double drawn_ = 0;  // pixels exposed since the step began
  int exposes_ = 0;

 private:
  static gboolean Exposed(GtkWidget*, GdkEventExpose* event, PartialRedrawTest* self) {
    GdkRectangle* parts = nullptr;
    gint count = 0;
    gdk_region_get_rectangles(event->region, &parts, &count);
    for (gint i = 0; i < count; ++i) self->drawn_ += double(parts[i].width) * parts[i].height;
    g_free(parts);
    ++self->exposes_;
    return FALSE;
  }
};

TEST_F(PartialRedrawTest, KeysWheelAndClicksDrawOnlyWhatChanged) {
  OpenParts(300);
  FocusWindow();
  const int rows = RowsInView();
  ASSERT_GT(rows, 5);
  // A cell move: two cells and two indicator cells of a row or two.
  const double cells = 0.25;
  // A scroll by a row: the rows that came into view, the current cells.
  const double row = 0.4;
  Run({
      {"Down", Press(GDK_Down), cells},
      {"Down again", Press(GDK_Down), cells},
      {"Right onto the check boxes", Press(GDK_Right), cells},
      {"Down on the check boxes", Press(GDK_Down), cells},
      {"Up", Press(GDK_Up), cells},
      {"Left", Press(GDK_Left), cells},
      {"a click on another cell", ClickCell(4, 3), cells},
      {"a click on the current row's indicator",
       [this] { Click(CellWindow(), 3, CellCentre(4, 0).second); }, 0},
      {"Page Down", Press(GDK_Page_Down), kAnything},
      {"Down that scrolls", Press(GDK_Down), row},
      {"Down that scrolls again", Press(GDK_Down), row},
      {"a wheel notch down", Turn(GDK_SCROLL_DOWN), row},
      {"a wheel notch up", Turn(GDK_SCROLL_UP), cells},
      {"Page Up", Press(GDK_Page_Up), kAnything},
      {"a click on the current cell opens the editor", ClickCell(0, 3), cells},
      {"Escape closes it", Press(GDK_Escape), cells},
      {"Tab", Press(GDK_Tab), cells},
      {"Ctrl+End", Press(GDK_End, GDK_CONTROL_MASK), kAnything},
      {"Down on the last record", Press(GDK_Down), 0},
      {"a wheel notch at the end", Turn(GDK_SCROLL_DOWN), 0},
      {"Ctrl+Home", Press(GDK_Home, GDK_CONTROL_MASK), kAnything},
      {"a wheel notch up at the top", Turn(GDK_SCROLL_UP), 0},
      {"Up on the first record", Press(GDK_Up), 0},
  });
  Key(GDK_Down);
  Key(GDK_Right);
  Key(GDK_Right);
  Save("partial-redraw-keys.png");
}

TEST_F(PartialRedrawTest, ResizeColumnDragAndSidewaysScrollMatchAWholeRepaint) {
  OpenParts(120);
  FocusWindow();
  const GridGeometry g = logic().Geometry();
  const int title_y = g.Metrics().title_height / 2;
  const int from_x = CellCentre(0, 0).first;
  const int to_x = CellCentre(0, 2).first;
  // The right border of the second column, where it is at the time.
  auto border = [this] {
    const GridGeometry now = logic().Geometry();
    return static_cast<int>(now.ColumnX(1) + now.ColumnWidth(1)) - 1;
  };
  Run({
      {"Down", Press(GDK_Down), 0.25},
      {"a title dragged onto another",
       [&] {
         Button(CellWindow(), GDK_BUTTON_PRESS, from_x, title_y, 0);
         Motion(CellWindow(), from_x + 20, title_y, GDK_BUTTON1_MASK);
         Motion(CellWindow(), to_x, title_y, GDK_BUTTON1_MASK);
       },
       kAnything},
      {"and dropped",
       [&] { Button(CellWindow(), GDK_BUTTON_RELEASE, to_x, title_y, GDK_BUTTON1_MASK); },
       kAnything},
      {"a column widened by its border",
       [&] {
         const int x = border();
         Button(CellWindow(), GDK_BUTTON_PRESS, x, title_y, 0);
         Motion(CellWindow(), x + 300, title_y, GDK_BUTTON1_MASK);
         Button(CellWindow(), GDK_BUTTON_RELEASE, x + 500, title_y, GDK_BUTTON1_MASK);
       },
       kAnything},
      {"Home", Press(GDK_Home), 0.25},
      {"End to the last column scrolls sideways", Press(GDK_End), kAnything},
      {"the sideways wheel back", Turn(GDK_SCROLL_LEFT), 0.5},
      {"Down after scrolling sideways", Press(GDK_Down), 0.25},
      {"the window made smaller",
       [this] {
         gtk_window_resize(GTK_WINDOW(window), 500, 250);
         for (int i = 0; i < 100 && cells()->allocation.height > 250; ++i) {
           Pump();
           g_usleep(10000);
         }
       },
       kAnything},
      {"Down that scrolls in the smaller window",
       [this] {
         for (int i = logic().CurrentRow(); i < RowsInView(); ++i) Key(GDK_Down);
       },
       kAnything},
      {"the window made larger",
       [this] {
         gtk_window_resize(GTK_WINDOW(window), 728, 368);
         for (int i = 0; i < 100 && cells()->allocation.height < 250; ++i) {
           Pump();
           g_usleep(10000);
         }
       },
       kAnything},
      {"Down once more", Press(GDK_Down), 0.25},
  });
  Save("partial-redraw-columns.png");
}

}  // namespace
