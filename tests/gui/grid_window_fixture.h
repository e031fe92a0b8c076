// A data grid in a top-level window of its own under a real X server, on a
// real parts database: the connection, query and data source that the main
// window owns, the grid linked to them, and GDK events synthesized and
// delivered through GTK's own dispatch (clicks, drags, the wheel, keys,
// focus).
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>

#include "data/ZConnection.h"
#include "data/ZReadOnlyQuery.h"
#include "dataset/DataSource.h"
#include "tests/data/sqlite_test_support.h"
#include "toolkit/DBGrid.h"

namespace gridtest {

class GridWindowTest : public ::testing::Test {
 protected:
  // The grid is laid out at 728x368; the window around it asks for
  // `window_width` x `window_height` and the grid fills it.
  explicit GridWindowTest(int window_width = 728, int window_height = 368) {
    connection = new TZConnection(owner.get());
    connection->SetName("ZConnection1");
    connection->SetProtocol("sqlite-3");
    connection->SetDatabase(dir.file("Kivra.sq3"));
    query = new TZReadOnlyQuery(owner.get());
    query->SetName("ZReadOnlyQuery1");
    query->SetConnection(connection);
    query->SetSQL({"SELECT * FROM bauteil"});
    source = new TDataSource(owner.get());
    source->SetName("Datasource1");
    source->SetDataSet(query);
    grid = new TDBGrid(owner.get());
    grid->SetName("DBGrid1");
    grid->SetBounds(0, 0, 728, 368);
    grid->SetDataSource(source);

    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), window_width, window_height);
    gtk_container_add(GTK_CONTAINER(window), grid->Handle());
    gtk_widget_show(grid->Handle());
    // With no window manager the keyboard focus follows the pointer, which
    // an earlier test may have left where this window maps: the far corner
    // keeps the window without the focus until a test gives it.
    GdkScreen* screen = gdk_screen_get_default();
    gdk_display_warp_pointer(gdk_display_get_default(), screen, gdk_screen_get_width(screen) - 1,
                             gdk_screen_get_height(screen) - 1);
    gtk_widget_show(window);
    Pump();
  }

  ~GridWindowTest() override {
    owner.reset();  // the grid first lets go of its widget
    gtk_widget_destroy(window);
    Pump();
  }

  // Dispatches what is pending and paints what is due.
  static void Pump() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_flush();
  }

  // Makes the database from `sql` and opens the query on it.
  void Open(const std::string& sql) {
    testsupport::MakeDatabase(dir.file("Kivra.sq3"), sql);
    query->Open();
    Pump();
  }

  GtkWidget* cells() const { return grid->CellArea(); }
  GdkWindow* CellWindow() const { return cells()->window; }
  // The vertical scroll bar's own input window.
  GdkWindow* ScrollBarWindow() const { return GTK_RANGE(grid->VerticalScrollBar())->event_window; }
  const GridController& logic() const { return grid->Grid(); }

  // Centre of a data cell, in cell-area coordinates.
  std::pair<int, int> CellCentre(int row, int column) const {
    const GridGeometry g = logic().Geometry();
    return {static_cast<int>(g.ColumnX(column)) + g.ColumnWidth(column) / 2,
            g.RowTop(row) + g.Metrics().row_height / 2};
  }

  void Button(GdkWindow* target, GdkEventType type, int x, int y, guint state, guint button = 1) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(target));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = button;
    event->button.state = state;
    event->button.device = gdk_device_get_core_pointer();
    Deliver(event);
  }
  void Click(GdkWindow* target, int x, int y) {
    Button(target, GDK_BUTTON_PRESS, x, y, 0);
    Button(target, GDK_BUTTON_RELEASE, x, y, GDK_BUTTON1_MASK);
  }
  void Motion(GdkWindow* target, int x, int y, guint state) {
    GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
    event->motion.window = GDK_WINDOW(g_object_ref(target));
    event->motion.send_event = TRUE;
    event->motion.time = GDK_CURRENT_TIME;
    event->motion.x = x;
    event->motion.y = y;
    event->motion.state = state;
    event->motion.device = gdk_device_get_core_pointer();
    Deliver(event);
  }
  void Wheel(GdkScrollDirection direction, guint state = 0) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(CellWindow()));
    event->scroll.send_event = TRUE;
    event->scroll.time = GDK_CURRENT_TIME;
    event->scroll.direction = direction;
    event->scroll.state = state;
    event->scroll.device = gdk_device_get_core_pointer();
    Deliver(event);
  }
  void Key(guint keyval, guint state = 0) {
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->key.window = GDK_WINDOW(g_object_ref(window->window));
      event->key.send_event = TRUE;
      event->key.time = GDK_CURRENT_TIME;
      event->key.keyval = keyval;
      event->key.state = state;
      GdkKeymapKey* keys = nullptr;
      gint n = 0;
      if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n) && n > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      g_free(keys);
      gtk_main_do_event(event);
      gdk_event_free(event);
    }
    Pump();
  }
  // The window has the keyboard focus, as after the user activated it.
  void FocusWindow() {
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(window->window));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = TRUE;
    Deliver(event);
  }

  testsupport::TempDir dir;
  std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
  TZConnection* connection;
  TZReadOnlyQuery* query;
  TDataSource* source;
  TDBGrid* grid;
  GtkWidget* window;

 private:
  static void Deliver(GdkEvent* event) {
    gtk_main_do_event(event);
    gdk_event_free(event);
    Pump();
  }
};

}  // namespace gridtest
