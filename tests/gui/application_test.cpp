// The application object under a real X server: creating a window from its
// stored description, the event loop, guarded event delivery, the standard
// error dialog (text, title, icon, buttons; OK and Cancel pressed with real
// clicks), silent EAbort, a second error while the dialog is open, processor
// faults in a handler, the handler of last resort, and the shut-down order.
// Paths that end the process run in gtest death-test children.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "data/ValueReaders.h"
#include "dataset/Field.h"
#include "dataset/ValueColumn.h"
#include "formstream/ClassRegistry.h"
#include "formstream/PropertyKinds.h"
#include "tests/gui/gui_test_support.h"
#include "toolkit/Button.h"
#include "toolkit/ErrorDialog.h"
#include "toolkit/EventDelivery.h"
#include "toolkit/ExecutableName.h"
#include "toolkit/Form.h"
#include "toolkit/Resources.h"
#include "toolkit/StandardClasses.h"

namespace {

using guitest::CapturedStdout;
using guitest::DialogButton;
using guitest::DialogText;
using guitest::DialogWatcher;
using guitest::Pump;
using guitest::PumpUntil;
using guitest::RealClick;

std::vector<std::string> g_events;  // what the test components saw

// Also on stderr, where death tests look.
void Note(const std::string& event) {
  g_events.push_back(event);
  std::fprintf(stderr, "%s\n", event.c_str());
}

// A component that notes its destruction.
class TRecorder : public TComponent {
 public:
  using TComponent::TComponent;
  ~TRecorder() override { Note("destroy " + Name()); }
  const char* ClassName() const noexcept override { return "TRecorder"; }
};

class TTestForm;
TTestForm* TestForm = nullptr;
bool g_reference_set_before_construction = false;

class TTestForm : public TForm {
 public:
  explicit TTestForm(TComponent* owner) : TForm(owner) {
    g_reference_set_before_construction = TestForm == this;
    ReadStoredDescription(Published());
  }
  ~TTestForm() override { Note("destroy " + Name()); }
  const char* ClassName() const noexcept override { return "TTestForm"; }

  TButton* Fire = nullptr;
  std::function<void()> on_fire;
  void FireClick(TComponent*) {
    if (on_fire) on_fire();
  }

  static const TPublishedClass& Published() {
    static const TPublishedClass published = [] {
      TPublishedClass c("TTestForm", nullptr);
      c.Field("Fire", "TButton", &TTestForm::Fire).Method("FireClick", &TTestForm::FireClick);
      return c;
    }();
    return published;
  }
};

class TMissingForm : public TForm {
 public:
  explicit TMissingForm(TComponent* owner) : TForm(owner) { ReadStoredDescription(Published()); }
  const char* ClassName() const noexcept override { return "TMissingForm"; }
  static const TPublishedClass& Published() {
    static const TPublishedClass published("TMissingForm", nullptr);
    return published;
  }
};
TMissingForm* MissingForm = nullptr;

const char kTestDescription[] =
    "object TestForm: TTestForm\n"
    "  Left = 40\n"
    "  Top = 30\n"
    "  Width = 320\n"
    "  Height = 200\n"
    "  Caption = 'Test'\n"
    "  object Fire: TButton\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Width = 80\n"
    "    Height = 28\n"
    "    Caption = 'Fire'\n"
    "    OnClick = FireClick\n"
    "    TabOrder = 0\n"
    "  end\n"
    "  object First: TRecorder\n"
    "  end\n"
    "  object Second: TRecorder\n"
    "  end\n"
    "  object Third: TRecorder\n"
    "  end\n"
    "end\n";

void RegisterTestClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStandardClasses();
  GlobalClassRegistry().Register(
      "TRecorder", "",
      [](TComponent* owner, TComponent*) -> TComponent* { return new TRecorder(owner); });
  RegisterResource("TTESTFORM", ResourceType::RawData, kTestDescription);
}

// Brings the toolkit up, initialises, creates and shows the test window.
TTestForm* StartTestForm() {
  guitest::EnsureToolkit();
  RegisterTestClasses();
  Application->Initialize();
  Application->CreateForm(TestForm);
  TestForm->Show();
  PumpUntil([] { return gtk_widget_get_mapped(TestForm->Handle()); });
  return TestForm;
}

// Presses Fire with a real click; `answer` handles the dialog if one shows.
void FireAndAnswer(TTestForm* form, std::function<void(GtkWidget*)> answer, bool* dialog_shown) {
  DialogWatcher watcher(std::move(answer));
  RealClick(form->Fire->Handle());
  PumpUntil([&] { return watcher.Handled() && guitest::FindMessageDialog() == nullptr; }, 1500);
  *dialog_shown = watcher.Handled();
}

// Presses Fire and answers the dialog with OK; the dialog's message (its text
// up to the first carriage return), or nothing when no dialog came.
std::optional<std::string> FireAndReadMessage(TTestForm* form) {
  std::string text;
  bool shown = false;
  FireAndAnswer(
      form,
      [&](GtkWidget* dialog) {
        text = DialogText(dialog);
        RealClick(DialogButton(dialog, GTK_RESPONSE_OK));
      },
      &shown);
  if (!shown) return std::nullopt;
  return text.substr(0, text.find('\r'));
}

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    form = StartTestForm();
  }
  void TearDown() override {
    delete TestForm;
    TestForm = nullptr;
    Pump();
  }
  TTestForm* form = nullptr;
};

TEST_F(ApplicationTest, CreateFormStoresReferenceFirstAndReadsDescription) {
  EXPECT_TRUE(g_reference_set_before_construction);
  EXPECT_EQ(form->Name(), "TestForm");
  EXPECT_EQ(form->Owner(), Application);
  EXPECT_EQ(form->Caption(), "Test");
  ASSERT_NE(form->Fire, nullptr);
  EXPECT_EQ(form->Fire->Parent(), form);
  EXPECT_EQ(Application->MainForm(), form);
}

TEST_F(ApplicationTest, ErrorInHandlerShowsStandardDialogAndOkContinues) {
  int presses = 0;
  form->on_fire = [&] {
    ++presses;
    throw Exception("SQL Error: <b>no</b> such & table");
  };
  std::string text, title;
  bool ok_is_default = false, has_cancel = false;
  GtkMessageType type = GTK_MESSAGE_INFO;
  CapturedStdout out;
  bool shown = false;
  FireAndAnswer(
      form,
      [&](GtkWidget* dialog) {
        text = DialogText(dialog);
        title = gtk_window_get_title(GTK_WINDOW(dialog));
        g_object_get(dialog, "message-type", &type, nullptr);
        GtkWidget* ok = DialogButton(dialog, GTK_RESPONSE_OK);
        GtkWidget* cancel = DialogButton(dialog, GTK_RESPONSE_CANCEL);
        ok_is_default = ok != nullptr && gtk_widget_has_default(ok) &&
                        std::string(gtk_button_get_label(GTK_BUTTON(ok))) == GTK_STOCK_OK;
        has_cancel = cancel != nullptr &&
                     std::string(gtk_button_get_label(GTK_BUTTON(cancel))) == GTK_STOCK_CANCEL;
        RealClick(ok);
      },
      &shown);
  const std::string output = out.Stop();
  ASSERT_TRUE(shown);
  EXPECT_EQ(text,
            "SQL Error: <b>no</b> such & table.\r\rPress OK to ignore and risk data corruption.\r"
            "Press Cancel to kill the program.");
  EXPECT_EQ(title, TitleFromExecutablePath(RunningExecutablePath()));
  EXPECT_EQ(title, "application_test");
  EXPECT_EQ(type, GTK_MESSAGE_ERROR);
  EXPECT_TRUE(ok_is_default);
  EXPECT_TRUE(has_cancel);
  // The diagnostic line with the raw message, then the trace's addresses.
  EXPECT_EQ(output.rfind("TApplication.HandleException SQL Error: <b>no</b> such & table\n  $", 0),
            0u)
      << output;
  EXPECT_FALSE(Application->Terminated());

  // After OK the window keeps working: the next press runs the handler again.
  FireAndAnswer(
      form, [](GtkWidget* dialog) { RealClick(DialogButton(dialog, GTK_RESPONSE_OK)); }, &shown);
  EXPECT_TRUE(shown);
  EXPECT_EQ(presses, 2);
}

TEST_F(ApplicationTest, MarkupIsShownLiterally) {
  form->on_fire = [] { throw Exception("a <i>b</i> &amp; c"); };
  std::string label_text;
  bool shown = false;
  FireAndAnswer(
      form,
      [&](GtkWidget* dialog) {
        // The visible label holds the characters themselves.
        GtkWidget* label = nullptr;
        g_object_get(dialog, "message-area", &label, nullptr);
        GList* children = gtk_container_get_children(GTK_CONTAINER(label));
        label_text = gtk_label_get_text(GTK_LABEL(children->data));
        g_list_free(children);
        g_object_unref(label);
        RealClick(DialogButton(dialog, GTK_RESPONSE_OK));
      },
      &shown);
  ASSERT_TRUE(shown);
  EXPECT_EQ(label_text.rfind("a <i>b</i> &amp; c.\r\r", 0), 0u) << label_text;
}

// While the main window exists the dialog belongs to it: transient for it
// (a window manager keeps it above) and centred over it.
TEST_F(ApplicationTest, DialogIsTransientForTheMainWindow) {
  form->on_fire = [] { throw Exception("boom"); };
  GtkWindow* parent = nullptr;
  int dialog_centre_x = 0, dialog_centre_y = 0;
  bool shown = false;
  FireAndAnswer(
      form,
      [&](GtkWidget* dialog) {
        parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
        int x = 0, y = 0, width = 0, height = 0;
        gtk_window_get_position(GTK_WINDOW(dialog), &x, &y);
        gtk_window_get_size(GTK_WINDOW(dialog), &width, &height);
        dialog_centre_x = x + width / 2;
        dialog_centre_y = y + height / 2;
        RealClick(DialogButton(dialog, GTK_RESPONSE_OK));
      },
      &shown);
  ASSERT_TRUE(shown);
  EXPECT_EQ(parent, form->Window());
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(form->Window(), &x, &y);
  gtk_window_get_size(form->Window(), &width, &height);
  EXPECT_NEAR(dialog_centre_x, x + width / 2, 8);
  EXPECT_NEAR(dialog_centre_y, y + height / 2, 8);
}

TEST(ErrorDialogText, SentenceAndTemplate) {
  struct Case {
    const char* message;
    const char* shown;
  };
  for (const Case& c : {Case{"", "\r\rPress OK"}, Case{"Done.", "Done.\r\rPress OK"},
                        Case{"abc", "abc.\r\rPress OK"}, Case{"x..", "x..\r\rPress OK"},
                        Case{"end.\n", "end.\n.\r\rPress OK"}}) {
    const std::string text = ErrorDialogText(CompleteSentence(c.message));
    EXPECT_EQ(text.rfind(c.shown, 0), 0u) << c.message;
    EXPECT_EQ(text.substr(text.size() - 34), "\rPress Cancel to kill the program.");
  }
}

TEST(ExecutableTitle, DropsDirectoryAndLastExtension) {
  EXPECT_EQ(TitleFromExecutablePath("/usr/bin/partsview"), "partsview");
  EXPECT_EQ(TitleFromExecutablePath("/opt/a.b/parts.view.bin"), "parts.view");
  EXPECT_EQ(TitleFromExecutablePath("partsview.exe"), "partsview");
  EXPECT_EQ(TitleFromExecutablePath("/x/.hidden"), ".hidden");
}

TEST_F(ApplicationTest, AbortIsSilent) {
  form->on_fire = [] { throw EAbort("quiet"); };
  CapturedStdout out;
  bool shown = true;
  FireAndAnswer(
      form, [](GtkWidget* dialog) { RealClick(DialogButton(dialog, GTK_RESPONSE_OK)); }, &shown);
  EXPECT_FALSE(shown);
  EXPECT_EQ(out.Stop(), "");
}

// Integer division by zero traps on x86 and s390x, and the fault becomes an
// error like any other. ARM and POWER have no such trap: their division
// instruction gives a number (0 on ARM, an undefined one on POWER), so the
// handler runs to its end and nothing is reported.
#if defined(__x86_64__) || defined(__i386__) || defined(__s390x__)
constexpr const char* kDivisionByZeroMessage = "Division by zero.";
#else
constexpr const char* kDivisionByZeroMessage = nullptr;
#endif

// Divides by zero with the processor's own instruction where it is named
// here, so that no compiler check or assumption gets there first.
int DivideByZero(int dividend) {
  int divisor = 0;
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("cltd; idivl %1" : "+a"(dividend) : "r"(divisor) : "edx", "cc");
#elif defined(__aarch64__)
  asm volatile("sdiv %w0, %w0, %w1" : "+r"(dividend) : "r"(divisor));
#elif defined(__powerpc64__)
  asm volatile("divw %0, %0, %1" : "+r"(dividend) : "r"(divisor));
#else
  volatile int zero = divisor;
  dividend /= zero;
#endif
  return dividend;
}

size_t PageBytes() {
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(ApplicationTest, ProcessorFaultsBecomeErrors) {
  // A page that may not be read: reading it is an invalid memory access.
  void* page = mmap(nullptr, PageBytes(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  form->on_fire = [page] { g_events.push_back(std::to_string(*static_cast<volatile int*>(page))); };
  CapturedStdout out;
  const std::optional<std::string> message = FireAndReadMessage(form);
  ASSERT_TRUE(message);
  EXPECT_EQ(*message, "Access violation.");
  EXPECT_NE(out.Stop().find("TApplication.HandleException Access violation"), std::string::npos);
  // Delivery goes on after a fault: an ordinary press still works.
  bool pressed = false;
  form->on_fire = [&] { pressed = true; };
  RealClick(form->Fire->Handle());
  PumpUntil([&] { return pressed; });
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(g_events.empty());  // the faulting statement did not complete
  munmap(page, PageBytes());
}

TEST_F(ApplicationTest, IntegerDivisionByZeroIsAnErrorWhereTheProcessorTrapsIt) {
  form->on_fire = [] { g_events.push_back(std::to_string(DivideByZero(7))); };
  CapturedStdout out;
  const std::optional<std::string> message = FireAndReadMessage(form);
  const std::string output = out.Stop();
  if (kDivisionByZeroMessage != nullptr) {
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, kDivisionByZeroMessage);
    EXPECT_NE(output.find("TApplication.HandleException Division by zero"), std::string::npos);
    EXPECT_TRUE(g_events.empty());  // the division did not complete
  } else {
    EXPECT_FALSE(message) << *message;
    ASSERT_EQ(g_events.size(), 1u);  // the handler ran to its end
#if defined(__aarch64__)
    EXPECT_EQ(g_events[0], "0");
#endif
  }
}

// Errors that are not the program's own show no C++ type or library text;
// the diagnostic on standard output keeps them under its line.
TEST_F(ApplicationTest, ForeignErrorsAreShownInTheProgramsTerms) {
  struct Case {
    const char* expected;
    std::function<void()> raise;
    const char* cause;  // the line after the diagnostic line starts so
  };
  const Case cases[] = {
      {"Out of memory.", [] { throw std::bad_alloc(); }, "  $"},
      {"Out of memory.", [] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); },
       "  $"},
      {"Internal error.", [] { (void)std::vector<int>().at(3); }, "  Cause=std::out_of_range: "},
      {"Internal error.", [] { throw std::runtime_error("disk on fire"); },
       "  Cause=std::runtime_error: disk on fire\n"},
      {"Internal error.", [] { throw 42; }, "  Cause=int\n"},
      {"Out of memory.", [] { throw EOutOfMemory(); }, "  $"},
  };
  for (const Case& c : cases) {
    form->on_fire = c.raise;
    CapturedStdout out;
    const std::optional<std::string> message = FireAndReadMessage(form);
    const std::string output = out.Stop();
    ASSERT_TRUE(message) << c.expected;
    EXPECT_EQ(*message, c.expected);
    const std::string line =
        "TApplication.HandleException " + std::string(c.expected, strlen(c.expected) - 1) + "\n";
    EXPECT_EQ(output.rfind(line, 0), 0u) << output;
    EXPECT_EQ(output.compare(line.size(), strlen(c.cause), c.cause), 0) << output;
  }
}

// A processor fault inside the data side (here a field read through a
// value column that is not there) is converted like one in the handler.
// Storing a text value faults inside the byte copy the column calls: code
// not built for faults that throw takes that call for one that cannot throw,
// and unwinding through it would end the program.
TEST_F(ApplicationTest, ProcessorFaultsInDataSideCodeBecomeErrors) {
  void* page = mmap(nullptr, PageBytes(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  TField field(nullptr, "name", ftString);
  field.Bind(static_cast<const ValueColumn*>(page));
  const char* text = static_cast<const char*>(page);
  const std::function<void()> faults[] = {
      [&] { g_events.push_back(field.DisplayTextAt(0)); },  // dataset
      [&] {
        g_events.push_back(std::to_string(ParseFloat({text, 8}).value_or(0)));
      },  // data
      [&] {
        g_events.push_back(
            std::to_string(ReadDateTime(DateTimePattern::Date, {text, 19}).value_or(0)));
      },
      [&] {
        ValueColumn column(StorageKind::Text);
        column.AppendText({text, 16});
        g_events.push_back(std::string(column.TextAt(0)));
      },
  };
  for (const auto& fault : faults) {
    form->on_fire = fault;
    CapturedStdout out;
    const std::optional<std::string> message = FireAndReadMessage(form);
    out.Stop();
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Access violation.");
  }
  EXPECT_TRUE(g_events.empty());
  munmap(page, PageBytes());
}

TEST_F(ApplicationTest, NoDialogOnceTerminated) {
  Application->Terminate();
  CapturedStdout out;
  try {
    throw Exception("late");
  } catch (...) {
    Application->HandleException(nullptr, reinterpret_cast<void*>(0x1234));
  }
  const std::string output = out.Stop();
  EXPECT_EQ(guitest::FindMessageDialog(), nullptr);
  EXPECT_NE(output.find("TApplication.HandleException late\n"), std::string::npos);
  EXPECT_NE(output.find("exception at 0000000000001234:\nlate.\n"), std::string::npos) << output;
}

// An assigned OnException takes the dialog's place, and hears an internal
// error's cause as the diagnostic's "Cause=" line gives it.
TEST_F(ApplicationTest, OnExceptionHearsTheErrorAndTheCauseOfAnInternalOne) {
  struct Heard {
    TComponent* sender;
    std::string class_name, message, cause;
  };
  std::vector<Heard> heard;
  Application->OnException = [&](TComponent* sender, const Exception& error,
                                 const std::string& cause) {
    heard.push_back({sender, error.ClassName(), error.Message(), cause});
  };
  const std::function<void()> raises[] = {
      [] { throw EDatabaseError("ZReadOnlyQuery1 : Dataset is read-only."); },
      [] { throw std::runtime_error("disk on fire"); },
  };
  CapturedStdout out;
  for (const auto& raise : raises) {
    try {
      raise();
    } catch (...) {
      Application->HandleException(form);
    }
  }
  out.Stop();
  Application->OnException = nullptr;
  EXPECT_EQ(guitest::FindMessageDialog(), nullptr);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].sender, form);
  EXPECT_EQ(heard[0].class_name, "EDatabaseError");
  EXPECT_EQ(heard[0].message, "ZReadOnlyQuery1 : Dataset is read-only.");
  EXPECT_EQ(heard[0].cause, "");
  EXPECT_EQ(heard[1].class_name, "Exception");
  EXPECT_EQ(heard[1].message, "Internal error");
  EXPECT_EQ(heard[1].cause, "std::runtime_error: disk on fire");
}

TEST_F(ApplicationTest, RunShowsMainWindowAndClosingItEndsTheLoop) {
  form->Hide();
  Pump();
  bool was_shown_by_run = false;
  // Once the loop runs and the window is up, ask to close it as a window
  // manager would: WM_DELETE_WINDOW to the window.
  guint source = g_timeout_add(
      50,
      [](gpointer flag) -> gboolean {
        if (!gtk_widget_get_mapped(TestForm->Handle())) return TRUE;
        *static_cast<bool*>(flag) = true;
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(TestForm->Handle())));
        gtk_main_do_event(event);
        gdk_event_free(event);
        return FALSE;
      },
      &was_shown_by_run);
  Application->Run();
  (void)source;
  EXPECT_TRUE(was_shown_by_run);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_NE(TestForm, nullptr);  // the window stays until shut-down
  EXPECT_TRUE(gtk_widget_get_visible(TestForm->Handle()));
}

TEST(ApplicationCreate, MissingDescriptionFailsAndClearsReference) {
  guitest::EnsureToolkit();
  Application->Initialize();
  const size_t owned = Application->Components().size();
  RequireDerivedFormResource = true;
  try {
    Application->CreateForm(MissingForm);
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(),
              "Form resource TMissingForm not found. For resourceless forms CreateNew constructor "
              "must be used. See the global variable RequireDerivedFormResource.");
  }
  EXPECT_EQ(MissingForm, nullptr);
  EXPECT_EQ(Application->Components().size(), owned);
  // Without the requirement the window comes up empty.
  RequireDerivedFormResource = false;
  Application->CreateForm(MissingForm);
  ASSERT_NE(MissingForm, nullptr);
  EXPECT_TRUE(MissingForm->Controls().empty());
  delete MissingForm;
  MissingForm = nullptr;
}

// --- Paths that end the process (each in a child process) ---------------

class ApplicationExitTest : public testing::Test {
 protected:
  // A style the environment names wins: under a user-mode emulator the
  // program cannot be started anew.
  void SetUp() override {
    if (std::getenv("GTEST_DEATH_TEST_STYLE") == nullptr)
      GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// In the child: stdout goes to stderr so that the death test can match it.
void ToStderr() {
  dup2(2, 1);
}

TEST_F(ApplicationExitTest, CancelEndsTheProgramWithStatusZeroAfterShutDown) {
  EXPECT_EXIT(
      {
        ToStderr();
        TTestForm* form = StartTestForm();
        form->on_fire = [] { throw Exception("boom"); };
        DialogWatcher watcher(
            [](GtkWidget* dialog) { RealClick(DialogButton(dialog, GTK_RESPONSE_CANCEL)); });
        RealClick(form->Fire->Handle());
        PumpUntil([] { return false; }, 10000);
        std::fprintf(stderr, "still running\n");
        std::exit(3);
      },
      testing::ExitedWithCode(0),
      "TApplication.HandleException boom\n(  \\$[0-9a-f]+\n)+destroy TestForm\ndestroy "
      "Third\ndestroy "
      "Second\ndestroy First\n$");
}

TEST_F(ApplicationExitTest, ClosingTheDialogCountsAsCancel) {
  EXPECT_EXIT(
      {
        ToStderr();
        TTestForm* form = StartTestForm();
        form->on_fire = [] { throw Exception("boom"); };
        DialogWatcher watcher([](GtkWidget* dialog) {
          GdkEvent* event = gdk_event_new(GDK_DELETE);
          event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
          gtk_main_do_event(event);
          gdk_event_free(event);
        });
        RealClick(form->Fire->Handle());
        PumpUntil([] { return false; }, 10000);
        std::exit(3);
      },
      testing::ExitedWithCode(0),
      "destroy TestForm\ndestroy Third\ndestroy Second\ndestroy First\n$");
}

TEST_F(ApplicationExitTest, SecondErrorWhileDialogIsOpenEndsWithStatusZero) {
  EXPECT_EXIT(
      {
        ToStderr();
        TTestForm* form = StartTestForm();
        form->on_fire = [] { throw Exception("first"); };
        // While the dialog is open another event's handler fails.
        DialogWatcher watcher(
            [](GtkWidget*) { DeliverEvent(nullptr, [] { throw Exception("second"); }); });
        RealClick(form->Fire->Handle());
        PumpUntil([] { return false; }, 10000);
        std::exit(3);
      },
      testing::ExitedWithCode(0),
      "TApplication.HandleException first\n(  \\$[0-9a-f]+\n)+TApplication.HandleException: there "
      "was another exception during showing the first exception\n(  \\$[0-9a-f]+\n)+destroy");
}

TEST_F(ApplicationExitTest, NoDialogBeforeInitialise) {
  EXPECT_EXIT(
      {
        ToStderr();
        guitest::EnsureToolkit();
        try {
          throw Exception("too early");
        } catch (...) {
          Application->HandleException(nullptr, reinterpret_cast<void*>(0xabc));
        }
        std::exit(guitest::FindMessageDialog() == nullptr ? 5 : 6);
      },
      testing::ExitedWithCode(5),
      "TApplication.HandleException too early\n(  \\$[0-9a-f]+\n)+exception at "
      "0000000000000abc:\ntoo early.\n$");
}

// An error escaping the main sequence reaches the handler of last resort:
// the diagnostic record, the dialog, then 217 after OK and 0 after Cancel.
// (noexcept keeps the test framework from catching it, as nothing catches
// it in the program; the program's own path is covered end to end.)
void UncaughtStartupError(gint answer) noexcept {
  ToStderr();
  guitest::EnsureToolkit();
  RequireDerivedFormResource = true;
  Application->Initialize();
  DialogWatcher watcher([answer](GtkWidget* dialog) {
    std::fprintf(stderr, "dialog: %s\n", DialogText(dialog).substr(0, 40).c_str());
    // No window exists yet that it could belong to.
    std::fprintf(stderr, "dialog parent: %s\n",
                 gtk_window_get_transient_for(GTK_WINDOW(dialog)) ? "a window" : "none");
    RealClick(DialogButton(dialog, answer));
  });
  Application->CreateForm(MissingForm);  // nothing catches this
}

TEST_F(ApplicationExitTest, UncaughtStartupErrorOkExits217) {
  EXPECT_EXIT(UncaughtStartupError(GTK_RESPONSE_OK), testing::ExitedWithCode(217),
              "  Sender=EResNotFound\n  Exception=Form resource TMissingForm not found\\. For "
              "resourceless forms CreateNew constructor must be used\\. See the global variable "
              "RequireDerivedFormResource\\.\n(  \\$[0-9a-f]+\n)+TApplication\\.HandleException "
              "Form resource TMissingForm not found.*dialog: Form resource TMissingForm not found");
}

TEST_F(ApplicationExitTest, UncaughtStartupErrorCancelExits0) {
  EXPECT_EXIT(UncaughtStartupError(GTK_RESPONSE_CANCEL), testing::ExitedWithCode(0),
              "dialog: Form resource TMissingForm.*\ndialog parent: none\n");
}

TEST_F(ApplicationExitTest, ExitPathFreesWindowThenItsComponentsNewestFirst) {
  EXPECT_EXIT(
      {
        StartTestForm();
        ExitProgram(0);
      },
      testing::ExitedWithCode(0),
      "^destroy TestForm\ndestroy Third\ndestroy Second\ndestroy First\n$");
}

}  // namespace
