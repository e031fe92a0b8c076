// The application object: owns the windows created through it, runs the
// event loop, and reports every error that escapes an event handler in the
// standard error dialog. One per process, in the global `Application`,
// made by the toolkit bring-up (Toolkit.h).
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Exceptions.h"
#include "core/ProgramError.h"
#include "toolkit/IconGroup.h"

class TForm;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  const char* ClassName() const noexcept override { return "TApplication"; }

  // Clears the terminated flag, marks the application initialised (errors
  // are shown in dialogs from now on) and loads the icon MAINICON.
  void Initialize();

  // Allocates a `T`, stores it into `reference` before constructing it
  // (construction may already use the reference), constructs it owned by
  // the application, and clears `reference` again if construction fails.
  // The first window created becomes the main window; its native window is
  // made at once and stays hidden.
  template <class T>
  void CreateForm(T*& reference);

  // Shows the main window (when ShowMainForm), then dispatches events until
  // the terminated flag is set, doing the idle work whenever none are left.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Initialized() const { return initialized_; }

  // Empty unless set; the application title falls back to the executable's
  // file name without directory and without its last extension.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  std::string ApplicationTitle() const;

  bool ShowMainForm() const { return show_main_form_; }
  void SetShowMainForm(bool show) { show_main_form_ = show; }
  // When false, an error escaping an event handler is not reported here but
  // ends the program through the handler of last resort.
  bool CaptureExceptions() const { return capture_exceptions_; }
  void SetCaptureExceptions(bool capture) { capture_exceptions_ = capture; }
  // When assigned, errors go to it instead of the standard error dialog,
  // with the cause of an internal error (the foreign error's C++ type and
  // text, as the diagnostic's "Cause=" line gives it; empty for the
  // program's own errors).
  std::function<void(TComponent* sender, const Exception& error, const std::string& cause)>
      OnException;

  TForm* MainForm() const { return main_form_; }
  const IconGroup& Icon() const { return icon_; }

  // Reports the error being handled (call from a catch block). `address`
  // is the code address reported for it when no dialog can be shown.
  void HandleException(TComponent* sender, void* address = nullptr);
  // The same for an error classified already (the handler of last resort
  // has looked at it once).
  void ReportError(const ClassifiedError& classified, TComponent* sender, void* address = nullptr);
  // The standard error dialog for `message` (see ErrorDialog.h).
  void ShowException(const std::string& message, void* address = nullptr);

  // A window released for deferred freeing goes at the next idle time.
  void ReleaseForm(TForm* form);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void FormCreated(TForm* form);
  // A second error while one is being reported ends the program.
  [[noreturn]] void ExitReportingTwice();
  void Idle();

  std::string title_;
  bool show_main_form_ = true;
  bool capture_exceptions_ = true;
  bool terminated_ = false;
  bool initialized_ = false;
  bool reporting_ = false;           // an error is being shown right now
  bool dialogs_suppressed_ = false;  // after Cancel: no dialog ever again
  TForm* main_form_ = nullptr;
  IconGroup icon_;
  std::vector<TForm*> released_;
};

extern TApplication* Application;

// The exit path: the application frees what it owns (the most recently
// created first) and is destroyed, and the process ends with `status`.
[[noreturn]] void ExitProgram(int status);

template <class T>
void TApplication::CreateForm(T*& reference) {
  void* memory = ::operator new(sizeof(T));
  reference = static_cast<T*>(memory);
  T* form;
  try {
    form = ::new (memory) T(this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  FormCreated(form);
}
