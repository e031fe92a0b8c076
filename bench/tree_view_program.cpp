// The yardstick for the grid's X traffic (bench/x_traffic.py): a plain
// GTK+ 2 program with partsview's window (same size, a button at the same
// place above a list of the same size) whose list is a GtkTreeView. Its
// button reads the table `bauteil` of ./Kivra.sq3 through the same query
// and shows every cell's display text, each column a text column; nothing
// of partsview's grid is used.
#include <gtk/gtk.h>

#include <cstdio>
#include <exception>
#include <vector>

#include "core/Component.h"
#include "data/QueryOnDatabase.h"
#include "dataset/Field.h"

namespace {

struct Program {
  TComponent owner{nullptr};
  TZReadOnlyQuery* query = nullptr;
  GtkWidget* view = nullptr;
};

void Load(GtkButton*, Program* program) {
  if (program->query != nullptr) return;  // read once, as partsview does
  try {
    program->query = &MakeQueryOnDatabase(program->owner, "./Kivra.sq3", {"SELECT * FROM bauteil"});
    program->query->Open();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return;
  }
  const auto& fields = program->query->Fields();
  const int columns = static_cast<int>(fields.size());
  std::vector<GType> types(columns, G_TYPE_STRING);
  GtkListStore* store = gtk_list_store_newv(columns, types.data());
  const int64_t records = program->query->RecordCount();
  std::vector<int> indexes(columns);
  std::vector<GValue> values(columns);
  for (int c = 0; c < columns; ++c) {
    indexes[c] = c;
    g_value_init(&values[c], G_TYPE_STRING);
  }
  for (int64_t r = 0; r < records; ++r) {
    for (int c = 0; c < columns; ++c)
      g_value_take_string(&values[c], g_strdup(fields[c]->DisplayTextAt(r).c_str()));
    gtk_list_store_insert_with_valuesv(store, nullptr, -1, indexes.data(), values.data(), columns);
  }
  for (GValue& value : values) g_value_unset(&value);
  for (int c = 0; c < columns; ++c) {
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(
        fields[c]->FieldName().c_str(), gtk_cell_renderer_text_new(), "text", c, nullptr);
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(column, 100);
    gtk_tree_view_append_column(GTK_TREE_VIEW(program->view), column);
  }
  gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(program->view), TRUE);
  gtk_tree_view_set_model(GTK_TREE_VIEW(program->view), GTK_TREE_MODEL(store));
  g_object_unref(store);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  Program program;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "TreeView");
  gtk_window_set_default_size(GTK_WINDOW(window), 739, 421);
  gtk_window_move(GTK_WINDOW(window), 250, 250);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  GtkWidget* place = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window), place);
  GtkWidget* button = gtk_button_new_with_label("Button1");
  gtk_widget_set_size_request(button, 101, 28);
  gtk_fixed_put(GTK_FIXED(place), button, 16, 12);
  g_signal_connect(button, "clicked", G_CALLBACK(Load), &program);

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_ALWAYS,
                                 GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_widget_set_size_request(scrolled, 728, 368);
  gtk_fixed_put(GTK_FIXED(place), scrolled, 8, 48);
  program.view = gtk_tree_view_new();
  gtk_tree_view_set_grid_lines(GTK_TREE_VIEW(program.view), GTK_TREE_VIEW_GRID_LINES_BOTH);
  gtk_container_add(GTK_CONTAINER(scrolled), program.view);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
