/*
 * Builds the text of a modal error box and runs it to an answer. A message is completed by
 * CompleteSentence, extended with the two choices by ErrorDialogText and shown by RunErrorDialog,
 * which expects finished text and adds nothing to it.
 */
#include "toolkit/ErrorDialog.h"

#include <gtk/gtk.h>

std::string CompleteSentence(const std::string& message) {
  if (message.empty() || message.back() == '.') return message;
  return message + ".";
}

std::string ErrorDialogText(const std::string& completed_message) {
  return completed_message +
         "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
}

ErrorDialogChoice RunErrorDialog(const std::string& title, const std::string& text,
                                 GtkWindow* parent) {
  // "%s" keeps the text literal: no format directives, no markup.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_NONE, "%s", text.c_str());
  if (parent != nullptr) gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_OK, GTK_RESPONSE_OK);
  gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  // gtk_dialog_run leaves the dialog standing after a response, so it is destroyed here on either
  // answer.
  gtk_widget_destroy(dialog);
  // Only the OK button continues: GTK_RESPONSE_DELETE_EVENT, from closing the window, falls to
  // Cancel.
  return response == GTK_RESPONSE_OK ? ErrorDialogChoice::Ok : ErrorDialogChoice::Cancel;
}
