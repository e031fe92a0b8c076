// The grid widget under a real X server (Xvfb), on a real parts database:
// clicks, keys, the editor's refusal, a column resize, the scroll bars, and
// what lands on screen. Events are synthesized GDK events delivered through
// GTK's own dispatch.
//
// With PARTSVIEW_SCREENSHOT_DIR set, the screen tests also write PNG files
// there for a person to look at.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/gui/grid_window_fixture.h"

namespace {

// Every column kind, a NULL in each, text that is not valid UTF-8, and a
// text longer than its column.
const char* const kEveryKind =
    "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(12) NOT NULL, qty SMALLINT, "
    "big BIGINT, price REAL, amount DECIMAL(10,2), ok BOOLEAN, day DATE, clock TIME, "
    "stamp DATETIME, note TEXT, picture BLOB, code BINARY(4));"
    "INSERT INTO bauteil VALUES(1, 'Widerstand 10k', 200, 3000000000, 3.14159, 1234.5, 1, "
    "'2013-05-17', '14:03:09', '2013-05-17 14:03:09', 'long note', X'0102', 'AB%0C');"
    "INSERT INTO bauteil VALUES(2, 'Größe ÄÖÜ', -5, -1, 0.5, 0.25, 0, '2005-01-02', "
    "'00:00:01', '2013-05-17 00:00:00', NULL, NULL, NULL);"
    "INSERT INTO bauteil VALUES(3, CAST(X'41FF42C328' AS TEXT), NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL, NULL, 'x', X'00', 'x');";

class DBGridTest : public gridtest::GridWindowTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }

  DBGridTest() { grid->SetColor("clWindow"); }

  // Rows of "resistor N" with a number each.
  void OpenParts(int count) {
    std::string sql = "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20), qty INT);";
    for (int i = 1; i <= count; ++i)
      sql += "INSERT INTO bauteil VALUES(" + std::to_string(i) + ", 'resistor " +
             std::to_string(i) + "', " + std::to_string(i * 10) + ");";
    Open(sql);
  }

  // On the cell area.
  void CellButton(GdkEventType type, int x, int y, guint state = 0) {
    Button(CellWindow(), type, x, y, state);
  }
  void CellMotion(int x, int y) { Motion(CellWindow(), x, y, GDK_BUTTON1_MASK); }
  void CellClick(int x, int y) { Click(CellWindow(), x, y); }
  // On the vertical scroll bar.
  void BarButton(GdkEventType type, int x, int y, guint state) {
    Button(ScrollBarWindow(), type, x, y, state);
  }
  void BarMotion(int x, int y) { Motion(ScrollBarWindow(), x, y, GDK_BUTTON1_MASK); }

  // The cell area as it is on screen now.
  GdkPixbuf* Snapshot() {
    Pump();
    return gdk_pixbuf_get_from_drawable(nullptr, cells()->window, nullptr, 0, 0, 0, 0,
                                        cells()->allocation.width, cells()->allocation.height);
  }
  // The whole window (frame and scroll bars included), for a person to see.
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
  static guint32 Pixel(GdkPixbuf* pixbuf, int x, int y) {
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) +
                      x * gdk_pixbuf_get_n_channels(pixbuf);
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
  static guint32 Rgb(const GdkColor& c) {
    return ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8);
  }
  // Whether any pixel in the rectangle is black (the indicator triangle).
  static bool HasBlack(GdkPixbuf* pixbuf, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Pixel(pixbuf, x, y) == 0) return true;
    return false;
  }
  // Whether a pixel is `colour` or within anti-aliasing of it.
  static bool Near(guint32 pixel, guint32 colour) {
    for (int shift : {0, 8, 16}) {
      const int a = (pixel >> shift) & 0xFF;
      const int b = (colour >> shift) & 0xFF;
      if (a - b > 0x30 || b - a > 0x30) return false;
    }
    return true;
  }
  // Whether every pixel from x0 to x1 on line y has `colour`.
  static bool LineIsAll(GdkPixbuf* pixbuf, int x0, int x1, int y, guint32 colour) {
    for (int x = x0; x <= x1; ++x)
      if (Pixel(pixbuf, x, y) != colour) return false;
    return true;
  }
  double VValue() const {
    return gtk_adjustment_get_value(gtk_range_get_adjustment(GTK_RANGE(grid->VerticalScrollBar())));
  }
  double Upper(GtkWidget* bar) const { return gtk_range_get_adjustment(GTK_RANGE(bar))->upper; }
};

TEST_F(DBGridTest, ClickMakesACellCurrentAndPaintsIt) {
  OpenParts(30);
  FocusWindow();
  const auto [x, y] = CellCentre(3, 1);
  CellClick(x, y);
  EXPECT_EQ(logic().CurrentRecord(), 3);
  EXPECT_EQ(logic().CurrentColumn(), 1);
  EXPECT_EQ(query->CurrentIndex(), 3);
  EXPECT_EQ(VValue(), 3);
  EXPECT_TRUE(gtk_widget_has_focus(cells()));

  // On screen: the triangle in row 3's indicator cell only, and the current
  // cell in the selection colour.
  GdkPixbuf* shot = Snapshot();
  const GridGeometry g = logic().Geometry();
  const int row_height = g.Metrics().row_height;
  EXPECT_TRUE(HasBlack(shot, 0, g.RowTop(3), 12, g.RowTop(3) + row_height));
  EXPECT_FALSE(HasBlack(shot, 0, g.RowTop(0), 12, g.RowTop(0) + row_height));
  const guint32 selection = Rgb(gtk_widget_get_style(cells())->base[GTK_STATE_SELECTED]);
  EXPECT_EQ(Pixel(shot, static_cast<int>(g.ColumnX(1)) + 3, g.RowTop(3) + 3), selection);
  EXPECT_NE(Pixel(shot, static_cast<int>(g.ColumnX(1)) + 3, g.RowTop(4) + 3), selection);
  // The grid has the focus: a dotted frame just inside the current cell.
  const int left = static_cast<int>(g.ColumnX(1));
  EXPECT_FALSE(LineIsAll(shot, left + 2, left + g.ColumnWidth(1) - 3, g.RowTop(3) + 1, selection));
  g_object_unref(shot);

  // A double-click is two clicks: the second opens the editor on the cell
  // that is now current, with its whole text selected.
  CellButton(GDK_BUTTON_PRESS, x, y);
  CellButton(GDK_2BUTTON_PRESS, x, y);
  CellButton(GDK_BUTTON_RELEASE, x, y, GDK_BUTTON1_MASK);
  ASSERT_TRUE(gtk_widget_get_visible(grid->Editor()));
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(grid->Editor())), "resistor 4");
  int start = 0, end = 0;
  EXPECT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(grid->Editor()), &start, &end));
  EXPECT_EQ(end - start, 10);
  EXPECT_EQ(logic().CurrentRecord(), 3);
}

TEST_F(DBGridTest, KeysAndScrollBarMoveThroughTheRecords) {
  OpenParts(50);
  FocusWindow();
  gtk_widget_grab_focus(cells());
  Pump();
  ASSERT_TRUE(gtk_widget_has_focus(cells()));
  Key(GDK_Down);
  Key(GDK_Down);
  EXPECT_EQ(query->CurrentIndex(), 2);
  Key(GDK_End, GDK_CONTROL_MASK);
  EXPECT_EQ(query->CurrentIndex(), 49);
  EXPECT_EQ(VValue(), 49);
  Key(GDK_Down);  // stays on the last record
  EXPECT_EQ(query->CurrentIndex(), 49);
  const int rows = logic().Geometry().VisibleRows();
  Key(GDK_Page_Up);
  EXPECT_EQ(query->CurrentIndex(), 49 - rows);
  Key(GDK_Home, GDK_CONTROL_MASK);
  Key(GDK_Tab);
  EXPECT_EQ(logic().CurrentColumn(), 1);
  Key(GDK_ISO_Left_Tab, GDK_SHIFT_MASK);
  EXPECT_EQ(logic().CurrentColumn(), 0);
  EXPECT_EQ(query->CurrentIndex(), 0);

  // The vertical scroll bar stands for the records: its lower arrow moves
  // one record, its trough a page, and its thumb moves the record only when
  // it is let go.
  GtkWidget* bar = grid->VerticalScrollBar();
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar));
  EXPECT_EQ(adjustment->upper - adjustment->page_size, 49);
  const int middle = bar->allocation.width / 2;
  const int bottom = bar->allocation.height;
  BarButton(GDK_BUTTON_PRESS, middle, bottom - 3, 0);
  BarButton(GDK_BUTTON_RELEASE, middle, bottom - 3, GDK_BUTTON1_MASK);
  EXPECT_EQ(query->CurrentIndex(), 1);
  BarButton(GDK_BUTTON_PRESS, middle, bottom - 30, 0);
  BarButton(GDK_BUTTON_RELEASE, middle, bottom - 30, GDK_BUTTON1_MASK);
  EXPECT_EQ(query->CurrentIndex(), 1 + rows);
  int slider_start = 0, slider_end = 0;
  gtk_range_get_slider_range(GTK_RANGE(bar), &slider_start, &slider_end);
  const int grab = (slider_start + slider_end) / 2;
  BarButton(GDK_BUTTON_PRESS, middle, grab, 0);
  BarMotion(middle, grab + 60);
  BarMotion(middle, grab + 120);
  EXPECT_EQ(query->CurrentIndex(), 1 + rows);  // not yet
  const double dropped = VValue();
  EXPECT_GT(dropped, 2 + rows);
  BarButton(GDK_BUTTON_RELEASE, middle, grab + 120, GDK_BUTTON1_MASK);
  EXPECT_EQ(query->CurrentIndex(), std::llround(dropped));
  EXPECT_EQ(VValue(), std::llround(dropped));
  // Dragged past the end: the last record.
  gtk_range_get_slider_range(GTK_RANGE(bar), &slider_start, &slider_end);
  BarButton(GDK_BUTTON_PRESS, middle, (slider_start + slider_end) / 2, 0);
  BarMotion(middle, bottom + 200);
  BarButton(GDK_BUTTON_RELEASE, middle, bottom + 200, GDK_BUTTON1_MASK);
  EXPECT_EQ(query->CurrentIndex(), 49);
}

TEST_F(DBGridTest, EditorShowsTheTextAndRefusesTyping) {
  OpenParts(5);
  FocusWindow();
  gtk_widget_grab_focus(cells());
  Key(GDK_Down);
  Key(GDK_Right);
  Key(GDK_Return);
  GtkWidget* editor = grid->Editor();
  ASSERT_TRUE(gtk_widget_get_visible(editor));
  EXPECT_TRUE(gtk_widget_has_focus(editor));
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(editor)), "resistor 2");
  for (guint key : {GDK_x, GDK_BackSpace, GDK_Delete, GDK_space, GDK_Insert}) Key(key);
  Key(GDK_v, GDK_CONTROL_MASK);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(editor)), "resistor 2");
  EXPECT_TRUE(gtk_widget_get_visible(editor));
  Key(GDK_Escape);
  EXPECT_FALSE(gtk_widget_get_visible(editor));
  EXPECT_TRUE(gtk_widget_has_focus(cells()));
  EXPECT_EQ(query->FieldByName("name")->AsStringAt(1), "resistor 2");
  EXPECT_EQ(query->State(), dsBrowse);
  // Enter inside the editor moves on like Tab.
  Key(GDK_F2);
  ASSERT_TRUE(gtk_widget_get_visible(editor));
  Key(GDK_Return);
  EXPECT_FALSE(gtk_widget_get_visible(editor));
  EXPECT_EQ(logic().CurrentColumn(), 2);
  // Typing on the grid itself is dropped too.
  Key(GDK_a);
  Key(GDK_Delete, GDK_CONTROL_MASK);
  EXPECT_FALSE(gtk_widget_get_visible(editor));
  EXPECT_EQ(query->RecordCount(), 5);
}

TEST_F(DBGridTest, DraggingATitleBorderResizesTheColumn) {
  OpenParts(3);
  const GridGeometry g = logic().Geometry();
  const int border = static_cast<int>(g.ColumnX(1)) + g.ColumnWidth(1) - 1;
  const int before = g.ColumnWidth(1);
  const int next = g.ColumnWidth(2);
  CellButton(GDK_BUTTON_PRESS, border, 5);
  CellMotion(border + 20, 5);
  CellMotion(border + 45, 5);
  CellButton(GDK_BUTTON_RELEASE, border + 45, 5, GDK_BUTTON1_MASK);
  EXPECT_EQ(logic().Geometry().ColumnWidth(1), before + 45);
  EXPECT_EQ(logic().Geometry().ColumnWidth(2), next);
  EXPECT_EQ(logic().CurrentRecord(), 0);  // a resize moves nothing
  EXPECT_EQ(logic().CurrentColumn(), 0);
  // The horizontal scroll bar knows the new total width.
  EXPECT_EQ(Upper(grid->HorizontalScrollBar()),
            std::max<double>(logic().Columns().TotalWidth(), g.DataWidth()));

  // A drag whose release went to another window (a modal one took the
  // pointer) ends at the next motion without the button held.
  const int moved = border + 45;
  CellButton(GDK_BUTTON_PRESS, moved, 5);
  CellMotion(moved + 10, 5);
  Motion(CellWindow(), moved + 30, 5, 0);
  EXPECT_EQ(logic().Geometry().ColumnWidth(1), before + 75);
  Motion(CellWindow(), moved + 200, 5, 0);
  EXPECT_EQ(logic().Geometry().ColumnWidth(1), before + 75);
}

TEST_F(DBGridTest, EmptyGridOnScreen) {
  EXPECT_EQ(Upper(grid->VerticalScrollBar()), 0);
  EXPECT_EQ(Upper(grid->HorizontalScrollBar()), 0);
  EXPECT_TRUE(gtk_widget_get_visible(grid->VerticalScrollBar()));
  EXPECT_TRUE(gtk_widget_get_visible(grid->HorizontalScrollBar()));
  GdkPixbuf* shot = Snapshot();
  Save("empty_grid.png");
  GtkStyle* style = gtk_widget_get_style(cells());
  const guint32 fixed = Rgb(style->bg[GTK_STATE_NORMAL]);
  const guint32 window_colour = Rgb(style->base[GTK_STATE_NORMAL]);
  const GridGeometry g = logic().Geometry();
  const int row = g.RowTop(0) + 3;
  EXPECT_EQ(Pixel(shot, 5, row), fixed);                      // indicator cell
  EXPECT_EQ(Pixel(shot, 12 + 30, 5), fixed);                  // the blank title
  EXPECT_EQ(Pixel(shot, 12 + 30, row), window_colour);        // blank cell, not highlighted
  EXPECT_EQ(Pixel(shot, 12 + 64 + 5, 5), window_colour);      // nothing right of 64 pixels
  EXPECT_EQ(Pixel(shot, 5, g.RowTop(1) + 3), window_colour);  // one row only
  EXPECT_FALSE(HasBlack(shot, 0, 0, 12, g.RowTop(1)));        // no mark
  g_object_unref(shot);
}

TEST_F(DBGridTest, EveryColumnKindOnScreen) {
  Open(kEveryKind);
  ASSERT_EQ(logic().Columns().Count(), 13);
  const struct {
    int column;
    const char* text;
  } texts[] = {{0, "1"},
               {1, "Widerstand 10k"},
               {2, "200"},
               {3, "3000000000"},
               {4, "3.1"},
               {5, "1234.5"},
               {7, "17-5-13"},
               {8, "14:03:09"},
               {9, "17-5-13 14:03:09"},
               {10, "(MEMO)"},
               {11, "(blob)"}};
  for (const auto& t : texts) EXPECT_EQ(logic().DataCell(0, t.column).text, t.text) << t.column;
  EXPECT_EQ(logic().DataCell(1, 9).text, "17-5-13");
  EXPECT_EQ(logic().DataCell(1, 10).text, "(memo)");
  EXPECT_EQ(logic().DataCell(2, 11).text, "(blob)");
  EXPECT_EQ(logic().DataCell(0, 6).check, CheckState::Ticked);
  EXPECT_EQ(logic().DataCell(1, 6).check, CheckState::Cleared);
  EXPECT_EQ(logic().DataCell(2, 6).check, CheckState::Mixed);
  EXPECT_EQ(logic().DataCell(0, 6).alignment, taCenter);
  EXPECT_EQ(logic().DataCell(0, 2).alignment, taRightJustify);
  Save("every_kind.png");

  // On screen the check boxes sit in the middle of their cells, drawn by
  // the theme as a list's: ticked (a tick in the text colour), cleared
  // (empty inside) and mixed (GTK+'s inconsistent mark, a dash across).
  GtkAdjustment* sideways = gtk_range_get_adjustment(GTK_RANGE(grid->HorizontalScrollBar()));
  gtk_adjustment_set_value(sideways, static_cast<double>(logic().Columns().Left(6)));
  Pump();
  const GridGeometry g = logic().Geometry();
  ASSERT_EQ(g.ColumnX(6), 12);
  GdkPixbuf* shot = Snapshot();
  GtkStyle* style = gtk_widget_get_style(cells());
  const guint32 text = Rgb(style->text[GTK_STATE_NORMAL]);
  const int centre_x = static_cast<int>(g.ColumnX(6)) + (g.ColumnWidth(6) - 1) / 2;
  const auto centre_y = [&](int row) { return g.RowTop(row) + (g.Metrics().row_height - 1) / 2; };
  const auto inside_has = [&](int row, guint32 colour) {
    for (int y = centre_y(row) - 4; y <= centre_y(row) + 4; ++y)
      for (int x = centre_x - 4; x <= centre_x + 4; ++x)
        if (Near(Pixel(shot, x, y), colour)) return true;
    return false;
  };
  const auto dash = [&](int row) {
    for (int y = centre_y(row) - 1; y <= centre_y(row) + 1; ++y) {
      bool across = true;
      for (int x = centre_x - 2; x <= centre_x + 2; ++x)
        across = across && Near(Pixel(shot, x, y), text);
      if (across) return true;
    }
    return false;
  };
  EXPECT_TRUE(inside_has(0, text));
  EXPECT_FALSE(dash(0));
  EXPECT_FALSE(inside_has(1, text));
  EXPECT_TRUE(inside_has(1, Rgb(style->base[GTK_STATE_NORMAL])));
  EXPECT_TRUE(dash(2));
  g_object_unref(shot);

  // The right part of the table, scrolled to.
  gtk_adjustment_set_value(sideways, 1e9);
  Pump();
  EXPECT_EQ(logic().HOffset(), logic().Geometry().MaxHOffset());
  EXPECT_GT(logic().HOffset(), 0);
  Save("every_kind_right.png");
}

TEST_F(DBGridTest, TableWithoutRowsOnScreen) {
  Open("CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20), ok BOOLEAN);");
  EXPECT_EQ(Upper(grid->VerticalScrollBar()), 0);
  GdkPixbuf* shot = Snapshot();
  Save("no_rows.png");
  const GridGeometry g = logic().Geometry();
  EXPECT_TRUE(HasBlack(shot, 0, g.RowTop(0), 12, g.RowTop(1)));  // the mark on the blank row
  const guint32 window_colour = Rgb(gtk_widget_get_style(cells())->base[GTK_STATE_NORMAL]);
  EXPECT_EQ(Pixel(shot, 5, g.RowTop(1) + 3), window_colour);  // one row only
  // The current cell is in the selection colour although the grid has no
  // focus.
  ASSERT_FALSE(gtk_widget_has_focus(cells()));
  const guint32 selection = Rgb(gtk_widget_get_style(cells())->base[GTK_STATE_SELECTED]);
  EXPECT_EQ(Pixel(shot, 12 + 3, g.RowTop(0) + 3), selection);
  // Without the focus, no frame.
  EXPECT_TRUE(LineIsAll(shot, 12 + 2, 12 + g.ColumnWidth(0) - 3, g.RowTop(0) + 1, selection));
  g_object_unref(shot);
  // Closing brings the empty grid back.
  query->Close();
  Pump();
  EXPECT_FALSE(logic().Showing());
  EXPECT_EQ(logic().Geometry().ColumnWidth(0), 64);
}

}  // namespace

namespace {

// The window frees its components most recent first: the query and the data
// source go before the grid. The grid then shows the empty grid and keeps
// no reference to either.
TEST_F(DBGridTest, QueryAndDataSourceGoingAwayLeaveTheEmptyGrid) {
  OpenParts(4);
  ASSERT_TRUE(logic().Showing());
  delete query;
  Pump();
  EXPECT_FALSE(logic().Showing());
  EXPECT_EQ(grid->DataSource(), source);
  delete source;
  Pump();
  EXPECT_EQ(grid->DataSource(), nullptr);
  EXPECT_FALSE(logic().Showing());
  const auto [x, y] = CellCentre(0, 0);
  CellClick(x, y);
  Key(GDK_Down);
  EXPECT_EQ(logic().CurrentRecord(), -1);
}

}  // namespace

namespace {

// A thumb drag ends only with the release of the button that started it:
// another button let go meanwhile moves nothing. When GTK+ gives the drag
// up instead (its pointer grab broken, or a modal window taking the grab),
// the record moves to where the thumb stands, and later clicks on the bar
// act at once.
TEST_F(DBGridTest, ThumbDragEndsOnlyWithItsOwnRelease) {
  OpenParts(50);
  GtkWidget* bar = grid->VerticalScrollBar();
  const int middle = bar->allocation.width / 2;
  const int bottom = bar->allocation.height;
  const auto grab_thumb = [&] {
    int start = 0, end = 0;
    gtk_range_get_slider_range(GTK_RANGE(bar), &start, &end);
    const int y = (start + end) / 2;
    BarButton(GDK_BUTTON_PRESS, middle, y, 0);
    BarMotion(middle, y + 60);
    return y + 60;
  };

  const int y = grab_thumb();
  const double dragged = VValue();
  ASSERT_GT(dragged, 0);
  Button(ScrollBarWindow(), GDK_BUTTON_PRESS, middle, y, GDK_BUTTON1_MASK, 3);
  Button(ScrollBarWindow(), GDK_BUTTON_RELEASE, middle, y, GDK_BUTTON1_MASK | GDK_BUTTON3_MASK, 3);
  EXPECT_EQ(query->CurrentIndex(), 0);  // still dragging
  BarMotion(middle, y + 60);
  EXPECT_GT(VValue(), dragged + 2);  // the thumb still follows the pointer
  const double dropped = VValue();
  BarButton(GDK_BUTTON_RELEASE, middle, y + 60, GDK_BUTTON1_MASK);
  EXPECT_EQ(query->CurrentIndex(), std::llround(dropped));

  // The drag given up: it ends where the thumb stands.
  Key(GDK_Home, GDK_CONTROL_MASK);
  grab_thumb();
  const double stood = VValue();
  GdkEvent* broken = gdk_event_new(GDK_GRAB_BROKEN);
  broken->grab_broken.window = GDK_WINDOW(g_object_ref(ScrollBarWindow()));
  broken->grab_broken.send_event = TRUE;
  gtk_main_do_event(broken);
  gdk_event_free(broken);
  Pump();
  EXPECT_EQ(query->CurrentIndex(), std::llround(stood));
  const int64_t record = query->CurrentIndex();
  BarButton(GDK_BUTTON_PRESS, middle, bottom - 3, 0);
  BarButton(GDK_BUTTON_RELEASE, middle, bottom - 3, GDK_BUTTON1_MASK);
  EXPECT_EQ(query->CurrentIndex(), record + 1);
  EXPECT_EQ(VValue(), record + 1);

  // A modal window taking the grab mid-drag ends it the same way.
  Key(GDK_Home, GDK_CONTROL_MASK);
  grab_thumb();
  const double shadowed = VValue();
  GtkWidget* modal = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_grab_add(modal);
  Pump();
  EXPECT_EQ(query->CurrentIndex(), std::llround(shadowed));
  gtk_grab_remove(modal);
  gtk_widget_destroy(modal);
  BarButton(GDK_BUTTON_PRESS, middle, bottom - 3, 0);
  BarButton(GDK_BUTTON_RELEASE, middle, bottom - 3, GDK_BUTTON1_MASK);
  EXPECT_EQ(query->CurrentIndex(), std::llround(shadowed) + 1);
}

}  // namespace

namespace {

// The current cell's check box reads as plainly as any other: the theme
// draws it in its selected state, so box and mark take the colours it pairs
// with the selection; ticked, cleared and mixed stay apart, focused or not.
TEST_F(DBGridTest, CheckBoxesStayReadableInTheCurrentCell) {
  Open(
      "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, ok BOOLEAN);"
      "INSERT INTO bauteil VALUES(1, 1); INSERT INTO bauteil VALUES(2, 0);"
      "INSERT INTO bauteil VALUES(3, NULL);");
  FocusWindow();
  gtk_widget_grab_focus(cells());
  Key(GDK_Right);
  ASSERT_EQ(logic().CurrentColumn(), 1);
  GtkStyle* style = gtk_widget_get_style(cells());
  const guint32 mark = Rgb(style->text[GTK_STATE_SELECTED]);
  const guint32 selection = Rgb(style->base[GTK_STATE_SELECTED]);
  const char* const names[] = {"true", "false", "null"};
  for (const bool focused : {true, false}) {
    if (!focused) {
      GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
      event->focus_change.window = GDK_WINDOW(g_object_ref(window->window));
      event->focus_change.send_event = TRUE;
      event->focus_change.in = FALSE;
      gtk_main_do_event(event);
      gdk_event_free(event);
      Pump();
    }
    ASSERT_EQ(logic().Focused(), focused);
    for (int record = 0; record < 3; ++record) {
      query->First();
      query->MoveBy(record);
      Pump();
      ASSERT_TRUE(logic().IsCurrentCell(record, 1));
      GdkPixbuf* shot = Snapshot();
      Save((std::string("check_current_") + names[record] + (focused ? "_focused" : "") + ".png")
               .c_str());
      const GridGeometry g = logic().Geometry();
      const int centre_x = static_cast<int>(g.ColumnX(1)) + (g.ColumnWidth(1) - 1) / 2;
      const int centre_y = g.RowTop(record) + (g.Metrics().row_height - 1) / 2;
      const auto inside_has = [&](guint32 colour) {
        for (int y = centre_y - 4; y <= centre_y + 4; ++y)
          for (int x = centre_x - 4; x <= centre_x + 4; ++x)
            if (Near(Pixel(shot, x, y), colour)) return true;
        return false;
      };
      const auto edge_left = [&] {
        for (int x = centre_x - 8; x <= centre_x - 5; ++x)
          if (Pixel(shot, x, centre_y) == mark) return true;
        return false;
      };
      const std::string what = std::string(names[record]) + (focused ? ", focused" : "");
      EXPECT_EQ(Pixel(shot, static_cast<int>(g.ColumnX(1)) + 3, g.RowTop(record) + 3), selection)
          << what;
      EXPECT_EQ(inside_has(mark), record != 1) << what;  // a tick or a dash; false is empty
      EXPECT_TRUE(inside_has(selection)) << what;        // the box's inside
      EXPECT_TRUE(edge_left()) << what << ": the box's edge, in the mark's colour";
      g_object_unref(shot);
    }
  }
}

// Pixels of a cell's inside (its lines left out) differ from another cell's
// of the same size; how many.
int DifferingPixels(GdkPixbuf* shot, const GridGeometry& g, int row, int a, int b) {
  int differing = 0;
  const int ax = static_cast<int>(g.ColumnX(a));
  const int bx = static_cast<int>(g.ColumnX(b));
  for (int y = g.RowTop(row); y < g.RowTop(row) + g.Metrics().row_height - 1; ++y)
    for (int dx = 0; dx < g.ColumnWidth(a) - 1; ++dx) {
      const guchar* pa = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) +
                         (ax + dx) * gdk_pixbuf_get_n_channels(shot);
      const guchar* pb = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) +
                         (bx + dx) * gdk_pixbuf_get_n_channels(shot);
      if (pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2]) ++differing;
    }
  return differing;
}

// A number too wide for its column is drawn from the cell's left edge and
// cut at its right edge, exactly as a text of the same characters is, so its
// leading digits always show; a number that fits stays right-justified. The
// editor opened on it shows its start as well.
TEST_F(DBGridTest, NumbersTooWideShowTheirLeadingDigits) {
  Open(
      "CREATE TABLE bauteil(big BIGINT, txt VARCHAR(10));"
      "INSERT INTO bauteil VALUES(9223372036854775807, '9223372036854775807');"
      "INSERT INTO bauteil VALUES(0, '');"
      "INSERT INTO bauteil VALUES(42, '42');");
  const GridGeometry g = logic().Geometry();
  ASSERT_EQ(g.ColumnWidth(0), g.ColumnWidth(1));
  PangoLayout* layout = gtk_widget_create_pango_layout(cells(), "9223372036854775807");
  int text_width = 0;
  pango_layout_get_pixel_size(layout, &text_width, nullptr);
  g_object_unref(layout);
  ASSERT_GT(text_width, g.ColumnWidth(0));  // the value does not fit
  query->MoveBy(1);                         // the current cell away from rows 0 and 2
  Pump();
  GdkPixbuf* shot = Snapshot();
  Save("bigint_max.png");
  EXPECT_EQ(DifferingPixels(shot, g, 0, 0, 1), 0);
  // 42 fits: on the right in the number column, on the left in the text one.
  EXPECT_GT(DifferingPixels(shot, g, 2, 0, 1), 0);
  const guint32 background = Rgb(gtk_widget_get_style(cells())->base[GTK_STATE_NORMAL]);
  const auto ink_between = [&](int column, int from, int to) {
    const int left = static_cast<int>(g.ColumnX(column));
    for (int y = g.RowTop(2); y < g.RowTop(2) + g.Metrics().row_height - 1; ++y)
      for (int x = left + from; x < left + to; ++x)
        if (Pixel(shot, x, y) != background) return true;
    return false;
  };
  const int half = g.ColumnWidth(0) / 2;
  EXPECT_FALSE(ink_between(0, 0, half));
  EXPECT_TRUE(ink_between(0, half, g.ColumnWidth(0) - 1));
  EXPECT_TRUE(ink_between(1, 0, half));
  g_object_unref(shot);

  // The editor on the wide value shows its first digits.
  FocusWindow();
  gtk_widget_grab_focus(cells());
  Key(GDK_Up);
  Key(GDK_F2);
  GtkWidget* editor = grid->Editor();
  ASSERT_TRUE(gtk_widget_get_visible(editor));
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(editor)), "9223372036854775807");
  EXPECT_EQ(GTK_ENTRY(editor)->scroll_offset, 0);
  int layout_x = 0;
  gtk_entry_get_layout_offsets(GTK_ENTRY(editor), &layout_x, nullptr);
  EXPECT_LE(layout_x, 4);
}

// A value that its column cannot read is drawn exactly as the same text in
// a text column of the same width: from the cell's left edge, in a yes/no
// column in place of the check box.
TEST_F(DBGridTest, UnreadableValuesAreDrawnAsTheirText) {
  Open(
      "CREATE TABLE bauteil(ok BOOLEAN, yn VARCHAR(5), txt VARCHAR(10), code INTEGER_OR_TEXT, "
      "price REAL, day DATE, at TIME, stamp DATETIME);"
      "INSERT INTO bauteil VALUES('EARTH', 'EARTH', 'EARTH', 'EARTH', 'EARTH', 'EARTH', "
      "'EARTH', 'EARTH');"
      "INSERT INTO bauteil VALUES(1, '', '', 0, 0, '2013-05-17', '10:20:30', '2013-05-17');"
      "INSERT INTO bauteil VALUES('ja', '', '', 'WGS60', '1,5', '2013-13-01', '25:00', "
      "1368799389);");
  const GridGeometry g = logic().Geometry();
  // Row 0 against the same text in the text column of the same width (the
  // last column lies partly beyond the grid's edge); row 2 holds other
  // texts, each in its own column.
  const struct {
    int row, column, text_column;
  } cases[] = {
      {0, 0, 1}, {0, 3, 2}, {0, 4, 2}, {0, 5, 2}, {0, 6, 2}, {0, 7, -1},
      {2, 0, 1}, {2, 3, 2}, {2, 4, 2}, {2, 5, 2}, {2, 6, 2}, {2, 7, -1},
  };
  query->MoveBy(1);  // the current cell away from rows 0 and 2
  Pump();
  GdkPixbuf* shot = Snapshot();
  Save("unreadable_values.png");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(logic().DataCell(c.row, c.column).kind, CellContent::Kind::Text);
    EXPECT_EQ(logic().DataCell(c.row, c.column).alignment, taLeftJustify);
    if (c.row == 0 && c.text_column >= 0) {
      ASSERT_EQ(g.ColumnWidth(c.column), g.ColumnWidth(c.text_column));
      EXPECT_EQ(DifferingPixels(shot, g, c.row, c.column, c.text_column), 0);
    }
  }
  EXPECT_EQ(logic().DataCell(1, 0).kind, CellContent::Kind::CheckBox);
  g_object_unref(shot);
}

// The editor shows the text where the cell showed it: right-justified in a
// number column, left-justified in a text column.
TEST_F(DBGridTest, EditorKeepsTheColumnsAlignment) {
  OpenParts(5);
  FocusWindow();
  gtk_widget_grab_focus(cells());
  GtkWidget* editor = grid->Editor();
  const auto text_span = [&] {
    int x = 0;
    gtk_entry_get_layout_offsets(GTK_ENTRY(editor), &x, nullptr);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(gtk_entry_get_layout(GTK_ENTRY(editor)), nullptr, &logical);
    return std::pair{x + logical.x, x + logical.x + logical.width};
  };
  Key(GDK_End);  // qty, a number column
  Key(GDK_Return);
  ASSERT_TRUE(gtk_widget_get_visible(editor));
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(editor)), "10");
  Save("editor_number.png");
  const int width = editor->allocation.width;
  auto [left, right] = text_span();
  EXPECT_GE(right, width - 4);
  EXPECT_GT(left, width / 2);
  Key(GDK_Escape);
  Key(GDK_Left);  // name, a text column
  Key(GDK_Return);
  ASSERT_TRUE(gtk_widget_get_visible(editor));
  std::tie(left, right) = text_span();
  EXPECT_LE(left, 4);
}

// Sideways: the horizontal wheel (and Shift with the vertical one) scrolls
// the columns; the bar's arrows step a few characters, its trough a view.
TEST_F(DBGridTest, SidewaysWheelAndUsefulSteps) {
  Open(
      "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, note VARCHAR, qty INT);"
      "INSERT INTO bauteil VALUES(1, 'a', 1); INSERT INTO bauteil VALUES(2, 'b', 2);");
  ASSERT_GT(logic().Geometry().MaxHOffset(), 1000);
  PangoLayout* layout = gtk_widget_create_pango_layout(cells(), "MX");
  int mx = 0;
  pango_layout_get_pixel_size(layout, &mx, nullptr);
  g_object_unref(layout);
  const int step = 4 * (mx / 2);
  const int view = logic().Geometry().DataWidth();
  GtkWidget* bar = grid->HorizontalScrollBar();
  GtkAdjustment* sideways = gtk_range_get_adjustment(GTK_RANGE(bar));
  EXPECT_EQ(sideways->step_increment, step);
  EXPECT_EQ(sideways->page_increment, view);

  GdkWindow* bar_window = GTK_RANGE(bar)->event_window;
  const int middle = bar->allocation.height / 2;
  Button(bar_window, GDK_BUTTON_PRESS, bar->allocation.width - 3, middle, 0);  // right arrow
  Button(bar_window, GDK_BUTTON_RELEASE, bar->allocation.width - 3, middle, GDK_BUTTON1_MASK);
  EXPECT_EQ(logic().HOffset(), step);
  const int trough = bar->allocation.width * 3 / 4;  // right of the thumb
  Button(bar_window, GDK_BUTTON_PRESS, trough, middle, 0);
  Button(bar_window, GDK_BUTTON_RELEASE, trough, middle, GDK_BUTTON1_MASK);
  EXPECT_EQ(logic().HOffset(), step + view);
  gtk_adjustment_set_value(sideways, 0);
  Pump();

  Wheel(GDK_SCROLL_RIGHT);
  EXPECT_EQ(logic().HOffset(), 3 * step);
  Wheel(GDK_SCROLL_LEFT);
  EXPECT_EQ(logic().HOffset(), 0);
  Wheel(GDK_SCROLL_DOWN, GDK_SHIFT_MASK);
  EXPECT_EQ(logic().HOffset(), 3 * step);
  EXPECT_EQ(query->CurrentIndex(), 0);  // no record moved
  EXPECT_EQ(sideways->value, 3 * step);
  Wheel(GDK_SCROLL_UP, GDK_SHIFT_MASK);
  EXPECT_EQ(logic().HOffset(), 0);
  // The plain wheel still moves through the records.
  Wheel(GDK_SCROLL_DOWN);
  EXPECT_EQ(query->CurrentIndex(), 1);
  EXPECT_EQ(logic().HOffset(), 0);
}

// While a title is dragged a marker between the titles shows where the
// column will land; it goes with the drop.
TEST_F(DBGridTest, TitleDragShowsWhereTheColumnLands) {
  OpenParts(3);  // id, name, qty
  const GridGeometry g = logic().Geometry();
  const guint32 marker = Rgb(gtk_widget_get_style(cells())->base[GTK_STATE_SELECTED]);
  const int title_middle = g.Metrics().title_height / 2;
  const auto marked = [&](GdkPixbuf* shot, int boundary) {
    return Pixel(shot, boundary - 1, 2) == marker &&
           Pixel(shot, boundary - 1, title_middle) == marker &&
           Pixel(shot, boundary - 1, g.Metrics().title_height - 3) == marker;
  };
  const int boundary_1_2 = static_cast<int>(g.ColumnX(2));
  const int boundary_end = static_cast<int>(g.ColumnX(2)) + g.ColumnWidth(2);
  const int from = CellCentre(0, 0).first;
  CellButton(GDK_BUTTON_PRESS, from, 5);
  CellMotion(from + 20, 5);
  CellMotion(CellCentre(0, 1).first, 5);  // over name: lands right of it
  GdkPixbuf* shot = Snapshot();
  EXPECT_TRUE(marked(shot, boundary_1_2));
  EXPECT_FALSE(marked(shot, boundary_end));
  g_object_unref(shot);
  CellMotion(CellCentre(0, 2).first, 5);  // over qty: lands right of it
  shot = Snapshot();
  Save("column_drag.png");
  EXPECT_TRUE(marked(shot, boundary_end));
  EXPECT_FALSE(marked(shot, boundary_1_2));
  g_object_unref(shot);
  CellMotion(from, 5);  // back over itself: it would stay, no marker
  shot = Snapshot();
  EXPECT_FALSE(marked(shot, boundary_1_2));
  EXPECT_FALSE(marked(shot, boundary_end));
  EXPECT_FALSE(marked(shot, static_cast<int>(g.ColumnX(1))));
  g_object_unref(shot);
  CellMotion(CellCentre(0, 2).first, 5);
  CellButton(GDK_BUTTON_RELEASE, CellCentre(0, 2).first, 5, GDK_BUTTON1_MASK);
  EXPECT_EQ(logic().TitleCell(2).text, "id");
  shot = Snapshot();
  EXPECT_FALSE(marked(shot, boundary_end));
  EXPECT_FALSE(marked(shot, boundary_1_2));
  g_object_unref(shot);
}

}  // namespace

namespace {

// Carriage returns, line feeds and tabs inside a value are drawn as one blank
// each: the cell looks exactly like one holding blanks there, and the editor
// shows the same text. The value itself keeps its characters.
TEST_F(DBGridTest, ControlCharactersShowAsBlanks) {
  Open(
      "CREATE TABLE bauteil(raw VARCHAR(12), plain VARCHAR(12));"
      "INSERT INTO bauteil VALUES('A' || char(13) || char(10) || 'B' || char(9) || 'C' || "
      "char(27), 'A  B C ');"
      "INSERT INTO bauteil VALUES('x', 'x');");
  query->MoveBy(1);  // the current cell away from row 0
  Pump();
  const GridGeometry g = logic().Geometry();
  ASSERT_EQ(g.ColumnWidth(0), g.ColumnWidth(1));
  GdkPixbuf* shot = Snapshot();
  Save("control_characters.png");
  EXPECT_EQ(DifferingPixels(shot, g, 0, 0, 1), 0);
  g_object_unref(shot);
  EXPECT_EQ(query->FieldByName("raw")->AsStringAt(0), "A\r\nB\tC\x1B");

  FocusWindow();
  gtk_widget_grab_focus(cells());
  Key(GDK_Up);
  Key(GDK_F2);
  ASSERT_TRUE(gtk_widget_get_visible(grid->Editor()));
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(grid->Editor())), "A  B C ");
}

}  // namespace
