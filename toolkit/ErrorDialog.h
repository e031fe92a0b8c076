// The standard error dialog: the message, an empty line and the two
// choices, in a modal GTK message dialog of the error type with stock OK
// (the default) and Cancel buttons.
#pragma once

#include <gtk/gtk.h>

#include <string>

// The message with "." appended unless it is empty or already ends in one.
std::string CompleteSentence(const std::string& message);

// The dialog text for an already completed message: the message, two
// carriage returns, the OK line, one carriage return, the Cancel line.
std::string ErrorDialogText(const std::string& completed_message);

enum class ErrorDialogChoice { Ok, Cancel };

// Runs the dialog (its own nested event loop; other windows keep getting
// their events) and returns the choice; closing the dialog counts as Cancel.
// With a `parent` (the main window, while it exists) the dialog is transient
// for it and centred over it; without one it stands alone.
ErrorDialogChoice RunErrorDialog(const std::string& title, const std::string& text,
                                 GtkWindow* parent = nullptr);
