/*
 * Carries the program from start-up to exit: it holds the global application object, drives the
 * GTK event loop, deletes released forms between events, and turns escaped errors into log lines
 * plus a handler call or a dialog. Errors arrive through HandleException or, when nothing caught
 * them, through the terminate handler; both meet in ReportError, which logs first and shows
 * second. The terminated, initialised and suppressed flags decide whether a dialog may open.
 * ExitProgram frees the application before the process ends.
 */
#include "toolkit/Application.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "core/DiagnosticLines.h"
#include "core/ProgramError.h"
#include "toolkit/ErrorDialog.h"
#include "toolkit/ExecutableName.h"
#include "toolkit/FaultSignals.h"
#include "toolkit/Form.h"
#include "toolkit/Resources.h"
#include "toolkit/StackTrace.h"

TApplication* Application = nullptr;

namespace {

// The handler of last resort: an error that escaped the main sequence.
[[noreturn]] void OnUncaughtError() {
  const std::exception_ptr error = std::current_exception();
  if (error == nullptr || Application == nullptr) std::abort();
  const ClassifiedError classified = ClassifyError(error);
  WriteErrorRecord("An unhandled error escaped the main program:", classified);
  WriteStackTrace(stdout);
  // After Ok in the dialog this returns and the process ends with 217; the other choice does not
  // return, as ShowException exits with 0.
  Application->ReportError(classified, nullptr);
  ExitProgram(217);
}

// Marks a report in progress for as long as it runs, however it ends.
class ReportInProgress {
 public:
  explicit ReportInProgress(bool& flag) : flag_(flag) { flag_ = true; }
  ReportInProgress(const ReportInProgress&) = delete;
  ReportInProgress& operator=(const ReportInProgress&) = delete;
  ~ReportInProgress() { flag_ = false; }

 private:
  bool& flag_;
};
}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  std::set_terminate(&OnUncaughtError);
  InstallFaultHandlers();
}

TApplication::~TApplication() {
  BeginDestroy();
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  terminated_ = false;
  initialized_ = true;
  if (auto bytes = FindResource("MAINICON", ResourceType::GroupIcon)) icon_ = IconGroup(*bytes);
}

std::string TApplication::ApplicationTitle() const {
  if (!title_.empty()) return title_;
  return TitleFromExecutablePath(RunningExecutablePath());
}

void TApplication::FormCreated(TForm* form) {
  if (main_form_ == nullptr) main_form_ = form;
  form->Handle();
  if (!form->HasIcon() && !icon_.Empty()) form->SetIconImages(icon_.BestFit(16), icon_.BestFit(32));
}

void TApplication::Run() {
  if (main_form_ != nullptr && show_main_form_) main_form_->Show();
  while (!terminated_) {
    while (!terminated_ && gtk_events_pending()) gtk_main_iteration_do(FALSE);
    if (terminated_) break;
    Idle();
    // The blocking call waits for a new event, so the flag is tested again first: a form's
    // destructor run by Idle may have terminated the application, and the loop would otherwise sit
    // here until some event came.
    if (!terminated_) gtk_main_iteration_do(TRUE);
  }
}

void TApplication::Idle() {
  while (!released_.empty()) {
    TForm* form = released_.back();
    // Taken off the list before the delete, so no pointer to a dying form stays queued; back() is
    // read afresh on each pass because Notification may erase entries meanwhile.
    released_.pop_back();
    delete form;
  }
}

void TApplication::ReleaseForm(TForm* form) {
  // Queued once only, since a second entry would delete the form twice.
  if (std::find(released_.begin(), released_.end(), form) == released_.end())
    released_.push_back(form);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == main_form_) main_form_ = nullptr;
  released_.erase(std::remove(released_.begin(), released_.end(), component), released_.end());
}

void TApplication::HandleException(TComponent* sender, void* address) {
  if (reporting_) ExitReportingTwice();
  const std::exception_ptr error = std::current_exception();
  if (error == nullptr) return;
  ReportError(ClassifyError(error), sender, address);
}

void TApplication::ExitReportingTwice() {
  WriteDiagnosticLine(
      "TApplication.HandleException: there was another exception during showing the first "
      "exception");
  WriteStackTrace(stdout);
  ExitProgram(0);
}

void TApplication::ReportError(const ClassifiedError& classified, TComponent* sender,
                               void* address) {
  if (reporting_) ExitReportingTwice();
  if (classified.is_abort) return;
  WriteDiagnosticLine("TApplication.HandleException " + classified.message);
  // A foreign error's own words, under the line that names it in the
  // program's terms, so that a fault report says what happened.
  WriteErrorCause(classified);
  WriteStackTrace(stdout);
  // Set from here until return or throw: a second error reported while the handler or the dialog
  // is running finds the flag set and ends the program.
  const ReportInProgress reporting(reporting_);
  if (OnException) {
    try {
      std::rethrow_exception(classified.error);
    } catch (const Exception& e) {
      OnException(sender, e, classified.cause);
    }
  } else {
    ShowException(classified.message, address);
  }
}

void TApplication::ShowException(const std::string& message, void* address) {
  const std::string completed = CompleteSentence(message);
  if (terminated_ || !initialized_ || dialogs_suppressed_) {
    // Padded to 16 hex digits: 0x401a2b prints as 0000000000401a2b, and a null address as sixteen
    // zeros.
    std::printf("exception at %016" PRIxPTR ":\n", reinterpret_cast<uintptr_t>(address));
    WriteDiagnosticLine(completed);
    return;
  }
  GtkWindow* parent = main_form_ != nullptr ? main_form_->Window() : nullptr;
  if (RunErrorDialog(ApplicationTitle(), ErrorDialogText(completed), parent) ==
      ErrorDialogChoice::Ok)
    return;
  dialogs_suppressed_ = true;
  terminated_ = true;
  ExitProgram(0);
}

void ExitProgram(int status) {
  // Nothing may report in a dialog from here on.
  if (Application != nullptr) {
    Application->Terminate();
    Application->DestroyComponents();
  }
  delete Application;
  std::fflush(stdout);
  // std::exit does not unwind the stack, and ReportError relies on that: its ReportInProgress
  // guard refers to a flag inside the application deleted above, so the guard's destructor must
  // not run.
  std::exit(status);
}
