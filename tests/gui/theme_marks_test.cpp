// What a user reading the screen sees under four themes (tests/gui/themes:
// GTK+'s default, a dark one, high contrast white on black and black on
// white), at the default font, at Sans 20 and at 192 dpi told through
// XSETTINGS: every check-box state carries a mark that stands out from the
// inside of its box, the triangle, the boxes' edges and the grid lines stand
// out from what is behind them (3:1), every text does (4.5:1), and the marks
// keep their size relative to the row. Contrast is WCAG 2's, taken from the
// pixels on screen.
//
// A theme's colours stay for the life of the process, so each theme runs in
// a process of its own (as CTest runs every case); a case whose process
// already took another theme is skipped.
//
// With PARTSVIEW_SCREENSHOT_DIR set, each case writes its window there.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "grid/ColourContrast.h"
#include "tests/gui/grid_window_fixture.h"

namespace {

// Three records: true, false and NULL, with text beside them.
const char* const kTable =
    "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(12), ok BOOLEAN);"
    "INSERT INTO bauteil VALUES(1, 'Il1 resistor', 1);"
    "INSERT INTO bauteil VALUES(2, 'Il1 resistor', 0);"
    "INSERT INTO bauteil VALUES(3, 'Il1 resistor', NULL);";
constexpr int kCheckColumn = 2;
const char* const kStates[] = {"true", "false", "NULL"};

// At the default font (Sans 10 at 96 dpi) a row is 23 pixels high, its check
// box 13 and the triangle 9; larger fonts keep these proportions.
constexpr double kBoxShare = 13.0 / 23.0;
constexpr double kTriangleShare = 9.0 / 23.0;
constexpr double kSizeTolerance = 0.15;

enum class Setting { DefaultFont, LargeFont, HighDpi };

struct Look {
  const char* theme;
  Setting setting;
};

std::string Name(const Look& look) {
  static const char* const names[] = {"default_font", "sans20", "dpi192"};
  return std::string(look.theme) + "_" + names[static_cast<int>(look.setting)];
}

void PrintTo(const Look& look, std::ostream* out) {
  *out << Name(look);
}

using Shot = GdkPixbuf*;

GridRgb At(Shot shot, int x, int y) {
  const guchar* p = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) +
                    x * gdk_pixbuf_get_n_channels(shot);
  return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}

bool Equal(const GridRgb& a, const GridRgb& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
  bool Empty() const { return x1 < x0; }
  int Height() const { return y1 - y0 + 1; }
};

// The smallest box around the pixels of `area` that differ from `background`.
Box Differing(Shot shot, const Box& area, const GridRgb& background) {
  Box found{area.x1 + 1, area.y1 + 1, area.x0 - 1, area.y0 - 1};
  for (int y = area.y0; y <= area.y1; ++y)
    for (int x = area.x0; x <= area.x1; ++x)
      if (!Equal(At(shot, x, y), background)) {
        found.x0 = std::min(found.x0, x);
        found.y0 = std::min(found.y0, y);
        found.x1 = std::max(found.x1, x);
        found.y1 = std::max(found.y1, y);
      }
  return found;
}

// The strongest contrast of any pixel in `area` against `background`.
double StrongestContrast(Shot shot, const Box& area, const GridRgb& background) {
  double best = 1;
  for (int y = area.y0; y <= area.y1; ++y)
    for (int x = area.x0; x <= area.x1; ++x)
      best = std::max(best, ContrastRatio(At(shot, x, y), background));
  return best;
}

// A check box as drawn: its outline, what fills it and the mark inside.
struct BoxReading {
  Box box;
  double weakest_edge = 1;             // edge pixels against the cell
  std::set<std::pair<int, int>> mark;  // pixels 3:1 from the fill, from the box's corner
};

BoxReading ReadCheckBox(Shot shot, const Box& inside_cell, const GridRgb& cell) {
  BoxReading reading;
  reading.box = Differing(shot, inside_cell, cell);
  const Box& b = reading.box;
  if (b.Empty()) return reading;
  reading.weakest_edge = 21;
  for (int x = b.x0; x <= b.x1; ++x)
    for (int y : {b.y0, b.y1})
      reading.weakest_edge = std::min(reading.weakest_edge, ContrastRatio(At(shot, x, y), cell));
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x : {b.x0, b.x1})
      reading.weakest_edge = std::min(reading.weakest_edge, ContrastRatio(At(shot, x, y), cell));
  // The fill: the commonest colour inside the outline.
  std::map<std::tuple<double, double, double>, int> counts;
  for (int y = b.y0 + 1; y < b.y1; ++y)
    for (int x = b.x0 + 1; x < b.x1; ++x) {
      const GridRgb c = At(shot, x, y);
      ++counts[{c.r, c.g, c.b}];
    }
  if (counts.empty()) return reading;
  const auto fill = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& c) {
                      return a.second < c.second;
                    })->first;
  const GridRgb fill_colour{std::get<0>(fill), std::get<1>(fill), std::get<2>(fill)};
  for (int y = b.y0 + 1; y < b.y1; ++y)
    for (int x = b.x0 + 1; x < b.x1; ++x)
      if (ContrastRatio(At(shot, x, y), fill_colour) >= kMarkContrast)
        reading.mark.insert({x - b.x0, y - b.y0});
  return reading;
}

// How many pixels two marks do not share.
size_t Apart(const std::set<std::pair<int, int>>& a, const std::set<std::pair<int, int>>& b) {
  std::vector<std::pair<int, int>> difference;
  std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(),
                                std::back_inserter(difference));
  return difference.size();
}

class ThemeMarksTest : public gridtest::GridWindowTest, public ::testing::WithParamInterface<Look> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }

  ~ThemeMarksTest() override {
    if (xsettings_ > 0) {
      kill(xsettings_, SIGTERM);
      waitpid(xsettings_, nullptr, 0);
    }
  }

  // The theme from its gtkrc file; false when this process took another.
  bool TakeTheme(const std::string& theme) {
    static std::string taken;
    if (!taken.empty() && taken != theme) return false;
    taken = theme;
    gtk_rc_parse((std::string(PV_THEME_DIR) + "/" + theme + ".gtkrc").c_str());
    gtk_rc_reset_styles(gtk_settings_get_default());
    Pump();
    return true;
  }

  // The desktop's resolution, told the way desktops tell it: an XSETTINGS
  // manager (xsettingsd) on the display.
  void TellDpi(int dpi) {
    const std::string config = dir.file("xsettingsd.conf");
    std::ofstream(config) << "Xft/DPI " << dpi * 1024 << "\n";
    xsettings_ = fork();
    if (xsettings_ == 0) {
      execlp("xsettingsd", "xsettingsd", "-c", config.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(xsettings_, 0);
    GtkSettings* settings = gtk_settings_get_default();
    const auto dpi_now = [settings] {
      int value = 0;
      g_object_get(settings, "gtk-xft-dpi", &value, nullptr);
      return value;
    };
    ASSERT_TRUE(WaitFor([&] { return dpi_now() == dpi * 1024; }))
        << "the toolkit did not take the resolution from xsettingsd";
  }

  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2500 && !done(); ++i) {
      while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
      g_usleep(2000);
    }
    Pump();
    return done();
  }

  Shot Snapshot() {
    Pump();
    return gdk_pixbuf_get_from_drawable(nullptr, cells()->window, nullptr, 0, 0, 0, 0,
                                        cells()->allocation.width, cells()->allocation.height);
  }
  void Save(const std::string& name) {
    const char* to = std::getenv("PARTSVIEW_SCREENSHOT_DIR");
    if (to == nullptr) return;
    Pump();
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_drawable(nullptr, window->window, nullptr, 0, 0, 0, 0,
                                     window->allocation.width, window->allocation.height);
    const std::string path = std::string(to) + "/" + name + ".png";
    EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr)) << path;
    g_object_unref(pixbuf);
  }

  // A data cell (row shown, screen column) inside its lines.
  Box Cell(int row, int column) const {
    const GridGeometry g = logic().Geometry();
    const int x = static_cast<int>(g.ColumnX(column));
    const int y = g.RowTop(row);
    return {x, y, x + g.ColumnWidth(column) - 2, y + g.Metrics().row_height - 2};
  }
  // Inside a cell, clear of the focus frame.
  static Box Inner(const Box& cell) { return {cell.x0 + 3, cell.y0 + 3, cell.x1 - 2, cell.y1 - 2}; }
  int RowHeight() const { return logic().Geometry().Metrics().row_height; }

  void MakeCurrent(int record, int column) {
    query->First();
    query->MoveBy(record);
    while (logic().CurrentColumn() < column) Key(GDK_Right);
    while (logic().CurrentColumn() > column) Key(GDK_Left);
    Pump();
    ASSERT_TRUE(logic().IsCurrentCell(record, column));
  }

  // Every text cell's text against the cell's colour.
  void ExpectReadableTexts(Shot shot, const std::string& what) {
    const GridGeometry g = logic().Geometry();
    for (int column = 0; column < kCheckColumn; ++column) {
      const int x = static_cast<int>(g.ColumnX(column));
      const Box title{x + 2, 2, x + g.ColumnWidth(column) - 3, g.Metrics().title_height - 3};
      const GridRgb title_colour = At(shot, x + 1, 1);
      EXPECT_GE(StrongestContrast(shot, title, title_colour), kTextContrast)
          << what << ": title " << column;
      for (int row = 0; row < 3; ++row) {
        const Box cell = Cell(row, column);
        const GridRgb colour = At(shot, cell.x0 + 2, cell.y0 + 2);
        EXPECT_GE(StrongestContrast(shot, Inner(cell), colour), kTextContrast)
            << what << ": row " << row << ", column " << column
            << (logic().IsCurrentCell(row, column) ? " (current)" : "");
      }
    }
  }

  pid_t xsettings_ = 0;
};

TEST_P(ThemeMarksTest, MarksLinesAndTextsStandOut) {
  const Look look = GetParam();
  if (!TakeTheme(look.theme)) GTEST_SKIP() << "this process already took another theme";
  const int classic_row = RowHeight();
  if (look.setting == Setting::LargeFont)
    gtk_settings_set_string_property(gtk_settings_get_default(), "gtk-font-name", "Sans 20",
                                     "theme_marks_test");
  if (look.setting == Setting::HighDpi) TellDpi(192);
  Open(kTable);
  FocusWindow();
  gtk_widget_grab_focus(cells());
  Pump();
  if (look.setting != Setting::DefaultFont) {
    ASSERT_GT(RowHeight(), classic_row * 3 / 2) << "the rows did not grow with the text";
  }
  const int row_height = RowHeight();
  const std::string name = Name(look);
  Save(name);

  // The first cell is current; the check boxes are not.
  Shot shot = Snapshot();
  const GridGeometry g = logic().Geometry();
  ExpectReadableTexts(shot, "first cell current");

  // The theme's own text colours stay wherever they pass; only the white
  // text this inverse theme leaves on its yellow selection gives way, to
  // the theme's own label colour there.
  {
    GtkStyle* style = gtk_widget_get_style(cells());
    const auto rgb = [](const GdkColor& c) {
      return GridRgb{c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0};
    };
    const GridRgb own = rgb(style->text[GTK_STATE_SELECTED]);
    const bool own_passes =
        ContrastRatio(own, rgb(style->base[GTK_STATE_SELECTED])) >= kTextContrast;
    EXPECT_EQ(own_passes, std::string(look.theme) != "contrast_white_on_black");
    const GridRgb wanted = own_passes ? own : rgb(style->fg[GTK_STATE_SELECTED]);
    const auto shows = [&](const Box& area, const GridRgb& colour) {
      for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
          if (ContrastRatio(At(shot, x, y), colour) < 1.05) return true;
      return false;
    };
    EXPECT_TRUE(shows(Inner(Cell(0, 0)), wanted)) << "the current cell's text colour";
    EXPECT_TRUE(shows(Inner(Cell(1, 0)), rgb(style->text[GTK_STATE_NORMAL])))
        << "the theme's text colour";
  }

  // The triangle on the current record's indicator cell.
  {
    const int y = g.RowTop(0);
    const Box indicator{0, y, g.Metrics().indicator_width - 2, y + row_height - 2};
    const GridRgb fixed = At(shot, 0, y);
    const Box mark = Differing(shot, indicator, fixed);
    ASSERT_FALSE(mark.Empty()) << "no triangle";
    EXPECT_GE(StrongestContrast(shot, mark, fixed), kMarkContrast) << "triangle";
    const double share = static_cast<double>(mark.Height()) / row_height;
    EXPECT_NEAR(share, kTriangleShare, kTriangleShare * kSizeTolerance)
        << "triangle " << mark.Height() << " pixels in a row of " << row_height;
  }

  // Grid lines against the cells and titles they divide.
  {
    const Box cell = Cell(1, 1);
    const GridRgb colour = At(shot, cell.x0 + 2, cell.y0 + 2);
    EXPECT_GE(ContrastRatio(At(shot, cell.x1 + 1, (cell.y0 + cell.y1) / 2), colour), kMarkContrast)
        << "line between columns";
    EXPECT_GE(ContrastRatio(At(shot, (cell.x0 + cell.x1) / 2, cell.y1 + 1), colour), kMarkContrast)
        << "line between rows";
    const GridRgb title = At(shot, cell.x0 + 1, 1);
    EXPECT_GE(ContrastRatio(At(shot, cell.x0 + 1, g.Metrics().title_height - 1), title),
              kMarkContrast)
        << "line under the titles";
    EXPECT_GE(ContrastRatio(At(shot, g.Metrics().indicator_width - 1, g.RowTop(1) + 3), title),
              kMarkContrast)
        << "line right of the indicator column";
  }

  // Check boxes, not current, then each one current.
  std::vector<BoxReading> readings[2];
  for (int row = 0; row < 3; ++row) {
    const Box cell = Cell(row, kCheckColumn);
    readings[0].push_back(ReadCheckBox(shot, Inner(cell), At(shot, cell.x0 + 2, cell.y0 + 2)));
  }
  g_object_unref(shot);
  for (int row = 0; row < 3; ++row) {
    MakeCurrent(row, kCheckColumn);
    Save(name + "_current_" + kStates[row]);
    shot = Snapshot();
    const Box cell = Cell(row, kCheckColumn);
    readings[1].push_back(ReadCheckBox(shot, Inner(cell), At(shot, cell.x0 + 2, cell.y0 + 2)));
    if (row == 1) ExpectReadableTexts(shot, "check box current");
    g_object_unref(shot);
  }
  for (int current = 0; current < 2; ++current) {
    const std::vector<BoxReading>& r = readings[current];
    for (int row = 0; row < 3; ++row) {
      const std::string what =
          std::string(kStates[row]) + (current == 1 ? ", current" : ", not current");
      ASSERT_FALSE(r[row].box.Empty()) << what << ": no box";
      EXPECT_GE(r[row].weakest_edge, kMarkContrast) << what << ": the box's edge";
      const double share = static_cast<double>(r[row].box.Height()) / row_height;
      EXPECT_NEAR(share, kBoxShare, kBoxShare * kSizeTolerance)
          << what << ": box " << r[row].box.Height() << " pixels in a row of " << row_height;
    }
    const std::string where = current == 1 ? "current" : "not current";
    // true and NULL each carry a mark of their own (of at least half the
    // box's side in pixels that stand out); false none.
    const size_t least = static_cast<size_t>(r[0].box.Height()) / 2;
    EXPECT_GE(r[0].mark.size(), least) << where << ": true has no mark";
    EXPECT_GE(r[2].mark.size(), least) << where << ": NULL has no mark";
    EXPECT_TRUE(r[1].mark.empty()) << where << ": false has a mark";
    EXPECT_GE(Apart(r[0].mark, r[2].mark), least) << where << ": true and NULL look alike";
  }
}

const Look kLooks[] = {
    {"default", Setting::DefaultFont},
    {"default", Setting::LargeFont},
    {"default", Setting::HighDpi},
    {"dark", Setting::DefaultFont},
    {"dark", Setting::LargeFont},
    {"dark", Setting::HighDpi},
    {"contrast_white_on_black", Setting::DefaultFont},
    {"contrast_white_on_black", Setting::LargeFont},
    {"contrast_white_on_black", Setting::HighDpi},
    {"contrast_black_on_white", Setting::DefaultFont},
    {"contrast_black_on_white", Setting::LargeFont},
    {"contrast_black_on_white", Setting::HighDpi},
};

INSTANTIATE_TEST_SUITE_P(Themes, ThemeMarksTest, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& info) {
                           return Name(info.param);
                         });

}  // namespace
