/*
 * Creates the application object unless one exists, then starts GTK+.
 */
#include "toolkit/Toolkit.h"

#include <gtk/gtk.h>

#include "toolkit/Application.h"

void InitializeToolkit(int& argc, char**& argv) {
  if (Application == nullptr) new TApplication();
  gtk_init(&argc, &argv);
}
