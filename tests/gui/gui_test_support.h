// Helpers for the toolkit's tests under a real X server: bring-up, event
// pumping, captured standard output, and the standard error dialog found
// among the top-level windows and answered with real (XTest) clicks.
#pragma once

#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "toolkit/Application.h"
#include "toolkit/Toolkit.h"

namespace guitest {

// Brings the toolkit up once per process (the application object and GTK+).
inline void EnsureToolkit() {
  if (Application != nullptr) return;
  static char name[] = "gui_test";
  static char* args[] = {name, nullptr};
  int argc = 1;
  char** argv = args;
  InitializeToolkit(argc, argv);
}

inline void Pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  gdk_flush();
}

// Dispatches events until `done` holds or `ms` milliseconds have passed.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(2000);
  }
  Pump();
  return true;
}

inline void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

// The visible message dialog, if any.
inline GtkWidget* FindMessageDialog() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next)
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
      found = GTK_WIDGET(w->data);
  g_list_free(windows);
  return found;
}

inline std::string DialogText(GtkWidget* dialog) {
  gchar* text = nullptr;
  g_object_get(dialog, "text", &text, nullptr);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// A press of a widget with the pointer, through the X server.
inline void RealClick(GtkWidget* widget) {
  PumpUntil([widget] { return gtk_widget_get_mapped(widget); });
  gdk_window_process_all_updates();
  gtk_test_widget_click(widget, 1, static_cast<GdkModifierType>(0));
}

// Runs `answer` on the message dialog once it shows (from inside the
// dialog's own event loop). Poll with Handled().
class DialogWatcher {
 public:
  explicit DialogWatcher(std::function<void(GtkWidget* dialog)> answer)
      : answer_(std::move(answer)) {
    source_ = g_timeout_add(20, &DialogWatcher::Poll, this);
  }
  ~DialogWatcher() {
    if (source_ != 0) g_source_remove(source_);
  }
  bool Handled() const { return handled_; }

 private:
  static gboolean Poll(gpointer self) {
    auto* watcher = static_cast<DialogWatcher*>(self);
    GtkWidget* dialog = FindMessageDialog();
    if (dialog == nullptr || !gtk_widget_get_mapped(dialog)) return TRUE;
    watcher->source_ = 0;
    watcher->handled_ = true;
    watcher->answer_(dialog);
    return FALSE;
  }

  std::function<void(GtkWidget*)> answer_;
  guint source_ = 0;
  bool handled_ = false;
};

inline GtkWidget* DialogButton(GtkWidget* dialog, gint response) {
  return gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
}

// Collects what the process writes to standard output meanwhile.
class CapturedStdout {
 public:
  CapturedStdout() {
    std::fflush(stdout);
    char path[] = "/tmp/pv-stdout-XXXXXX";
    fd_ = mkstemp(path);
    path_ = path;
    saved_ = dup(1);
    dup2(fd_, 1);
  }
  ~CapturedStdout() {
    Stop();
    close(fd_);
    unlink(path_.c_str());
  }
  std::string Stop() {
    if (saved_ >= 0) {
      std::fflush(stdout);
      dup2(saved_, 1);
      close(saved_);
      saved_ = -1;
      std::ifstream in(path_);
      text_.assign(std::istreambuf_iterator<char>(in), {});
    }
    return text_;
  }

 private:
  int fd_ = -1;
  int saved_ = -1;
  std::string path_;
  std::string text_;
};

}  // namespace guitest
