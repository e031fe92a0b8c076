// Draws the real main window on the parts database in the current folder,
// under whatever locale the environment names, and saves two pictures of
// it: the window with its grid filled (`<prefix>grid.png`) and the same with
// the cell editor open on the first cell (`<prefix>editor.png`). Prints the
// direction GTK+ took from the locale ("rtl" or "ltr") on standard output.
// grid_locale_test runs it once per locale and compares the pictures.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "tests/gui/gui_test_support.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Toolkit.h"
#include "ui/Unit1.h"

namespace {

using guitest::PumpUntil;

// Lets everything pending be drawn.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_flush();
    g_usleep(20000);
  }
}

bool SaveWindow(GtkWidget* window, const std::string& path) {
  Settle();
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_drawable(nullptr, window->window, nullptr, 0, 0, 0, 0,
                                   window->allocation.width, window->allocation.height);
  if (pixbuf == nullptr) return false;
  const bool saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(pixbuf);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_PREFIX\n", argv[0]);
    return 2;
  }
  const std::string prefix = argv[1];
  int gtk_argc = 1;
  InitializeToolkit(gtk_argc, argv);
  // A caret that blinks would make two pictures differ by the moment taken.
  g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
  std::printf("%s\n", gtk_widget_get_default_direction() == GTK_TEXT_DIR_RTL ? "rtl" : "ltr");
  std::fflush(stdout);

  RequireDerivedFormResource = true;
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  GtkWidget* window = Form1->Handle();
  if (!PumpUntil([&] { return gtk_widget_get_mapped(window); })) return 3;
  gtk_button_clicked(GTK_BUTTON(Form1->Button1->Handle()));
  if (!PumpUntil([] { return Form1->ZReadOnlyQuery1->Active(); })) return 4;
  if (!SaveWindow(window, prefix + "grid.png")) return 5;

  gtk_widget_grab_focus(Form1->DBGrid1->CellArea());
  Form1->DBGrid1->Grid().KeyPress(GridKey::F2);
  if (!PumpUntil([] { return gtk_widget_get_mapped(Form1->DBGrid1->Editor()); })) return 6;
  if (!SaveWindow(window, prefix + "editor.png")) return 7;

  Application->DestroyComponents();
  Form1 = nullptr;
  return 0;
}
