// partsview as a user meets it: the real program started in a temporary
// folder under the test X server, pressed and closed with xdotool and an X
// close request, judged by what reaches the screen (the pixels of the
// grid), its standard output and its exit status. Every wait ends on what
// it waits for; none is a fixed pause.
//
// With PARTSVIEW_SCREENSHOT_DIR set, the screenshots are kept there.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

// After the others: Xlib's macros would clash with theirs.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Who runs the program: the test's own user, or one that is surely not
// root (nobody, when the test runs as root), for whom file modes hold.
enum class User { kSame, kNotRoot };

// The running program: started in `folder`, its standard output and error
// kept in files there.
class Program {
 public:
  Program(const std::string& executable, const fs::path& folder, const char* display = nullptr,
          User user = User::kSame)
      : folder_(folder) {
    const passwd* nobody = user == User::kNotRoot && geteuid() == 0 ? getpwnam("nobody") : nullptr;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(120);
      if (std::freopen("stdout.txt", "w", stdout) == nullptr ||
          std::freopen("stderr.txt", "w", stderr) == nullptr)
        _exit(123);
      if (display != nullptr) setenv("DISPLAY", display, 1);
      if (nobody != nullptr) {
        setenv("HOME", folder.c_str(), 1);
        // The X server's key, where the test left a copy this user may read.
        if (access("Xauthority", F_OK) == 0)
          setenv("XAUTHORITY", (folder / "Xauthority").c_str(), 1);
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
            setuid(nobody->pw_uid) != 0)
          _exit(122);
      }
      execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
      _exit(121);
    }
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The exit status, or -1 while it runs after `timeout`; a signal gives
  // 1000 + its number.
  int Wait(std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }
  bool Running() {
    int status = 0;
    return !exited_ && waitpid(pid_, &status, WNOHANG) == 0;
  }
  std::string Stdout() const { return ReadFile(folder_ / "stdout.txt"); }
  std::string Stderr() const { return ReadFile(folder_ / "stderr.txt"); }
  pid_t Pid() const { return pid_; }

 private:
  fs::path folder_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// Polls until `done` holds; false when the timeout passes first.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds timeout = 10s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// The id of a visible window of `pid` whose title is exactly `title`; ""
// when none shows now.
std::string VisibleWindow(pid_t pid, const std::string& title) {
  const std::string ids = Shell(std::string(PV_XDOTOOL) + " search --all --onlyvisible --pid " +
                                std::to_string(pid) + " --name '^" + title + "$' 2>/dev/null");
  return ids.substr(0, ids.find('\n'));
}

// The id of such a window once one shows; "" after the timeout.
std::string WaitForWindow(pid_t pid, const std::string& title,
                          std::chrono::milliseconds timeout = 10s) {
  std::string id;
  WaitUntil([&] { return !(id = VisibleWindow(pid, title)).empty(); }, timeout);
  return id;
}

bool WaitForWindowGone(pid_t pid, const std::string& title) {
  return WaitUntil([&] { return VisibleWindow(pid, title).empty(); });
}

// Every error the program handles writes this line, flushed, before its
// dialog shows.
int HandledErrors(const std::string& out) {
  int count = 0;
  for (size_t at = out.find("TApplication.HandleException"); at != std::string::npos;
       at = out.find("TApplication.HandleException", at + 1))
    ++count;
  return count;
}

void Xdotool(const std::string& arguments) {
  Shell(std::string(PV_XDOTOOL) + " " + arguments + " 2>/dev/null");
}

// A click on Button1 (16,12 101x28 inside the window).
void PressButton1(const std::string& window) {
  // (--sync would wait in vain when the pointer is already there.)
  Xdotool("mousemove --window " + window + " 60 26 sleep 0.2 click 1");
}

// Answers the error dialog from the keyboard: Return presses the default
// button, OK; Alt+C is the stock Cancel button's mnemonic.
void AnswerDialog(const std::string& dialog, const std::string& key) {
  Xdotool("windowfocus --sync " + dialog);
  Xdotool("key --clearmodifiers " + key);
}

std::string Screenshot(const fs::path& folder, const std::string& name) {
  const fs::path file = folder / (name + ".png");
  Shell(std::string(PV_IMPORT) + " -window root " + file.string());
  if (const char* keep = std::getenv("PARTSVIEW_SCREENSHOT_DIR"))
    fs::copy_file(file, fs::path(keep) / file.filename(), fs::copy_options::overwrite_existing);
  return file.string();
}

// What the grid's data area shows on the screen now (window at 250,250;
// grid at 8,48 728x368 inside it; right of the indicator column, below the
// title row and clear of the scroll bars): pixels of text, near black,
// which only the cells' text draws there, and of the cells' background,
// near white. The painted empty grid is all background; before the grid
// is painted, little of the area is.
struct GridArea {
  static constexpr int kLeft = 250 + 8 + 12, kTop = 250 + 48 + 20, kWidth = 680, kHeight = 300;
  long text = 0;
  long background = 0;

  bool Painted() const { return background > kWidth * kHeight / 2; }
  bool Empty() const { return Painted() && text == 0; }
  // Rows whose text takes at least `pixels`.
  bool Rows(long pixels) const { return Painted() && text >= pixels; }
};

GridArea ReadGridArea(Display* display) {
  GridArea area;
  XImage* image = XGetImage(display, DefaultRootWindow(display), GridArea::kLeft, GridArea::kTop,
                            GridArea::kWidth, GridArea::kHeight, AllPlanes, ZPixmap);
  if (image == nullptr) return area;
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    return static_cast<int>((pixel & mask) >> __builtin_ctzl(mask)) * 255 /
           static_cast<int>(mask >> __builtin_ctzl(mask));
  };
  for (int y = 0; y < GridArea::kHeight; ++y) {
    for (int x = 0; x < GridArea::kWidth; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const int sum = channel(pixel, image->red_mask) + channel(pixel, image->green_mask) +
                      channel(pixel, image->blue_mask);
      if (sum < 3 * 64) ++area.text;
      if (sum > 3 * 240) ++area.background;
    }
  }
  XDestroyImage(image);
  return area;
}

class PartsviewTest : public testing::Test {
 protected:
  // The X server resets whenever its last client leaves and refuses
  // connections meanwhile; holding one connection for the whole suite keeps
  // it from resetting between the programs a test starts. The first connect
  // waits out a reset left by the previous test process.
  static void SetUpTestSuite() {
    for (int attempt = 0; attempt < 100 && keeper == nullptr; ++attempt) {
      keeper = XOpenDisplay(nullptr);
      if (keeper == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(keeper, nullptr) << "no X server at DISPLAY";
  }
  static void TearDownTestSuite() {
    if (keeper != nullptr) XCloseDisplay(keeper);
    keeper = nullptr;
  }
  static inline Display* keeper = nullptr;

  void SetUp() override {
    char pattern[] = "/tmp/pv-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  void Sql(const std::string& statements) {
    Shell(std::string(PV_SQLITE3) + " " + (folder / "Kivra.sq3").string() + " \"" + statements +
          "\"");
  }

  fs::path folder;
};

// The grid area as it stands once `done` holds for it, or as it stood at
// the timeout.
template <class Done>
GridArea WaitForGridArea(Display* display, Done done) {
  GridArea area;
  WaitUntil([&] { return done(area = ReadGridArea(display)); });
  return area;
}

std::string Describe(const GridArea& area) {
  return "text " + std::to_string(area.text) + ", background " + std::to_string(area.background);
}

// Text pixels that show rows to read, about half of what they draw: the
// demo database's first rows about 5,600, the one short row below about
// 130.
constexpr long kDemoRowsText = 2500;
constexpr long kOneRowText = 60;

TEST_F(PartsviewTest, GoodDatabaseShowsRowsWithoutDialog) {
  fs::copy_file(PV_DEMO_DATABASE, folder / "Kivra.sq3");
  Program program(PV_PARTSVIEW, folder);
  const std::string window = WaitForWindow(program.Pid(), "Form1");
  ASSERT_FALSE(window.empty()) << program.Stderr();
  GridArea area = WaitForGridArea(keeper, [](const GridArea& a) { return a.Empty(); });
  Screenshot(folder, "e2e-before-press");
  EXPECT_TRUE(area.Empty()) << Describe(area);
  PressButton1(window);
  // The empty grid filled with rows of text: the open succeeded; and as
  // nothing was written, no error was handled, so no dialog came.
  area = WaitForGridArea(keeper, [](const GridArea& a) { return a.Rows(kDemoRowsText); });
  Screenshot(folder, "e2e-after-press");
  EXPECT_TRUE(area.Rows(kDemoRowsText)) << Describe(area);
  EXPECT_EQ(program.Stdout(), "");
  EXPECT_EQ(VisibleWindow(program.Pid(), "partsview"), "");

  Shell(std::string(PV_SEND_CLOSE) + " " + window);
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(program.Stdout(), "");
}

TEST_F(PartsviewTest, MissingTableShowsDialogOkKeepsWindowAndNextPressRetries) {
  Program program(PV_PARTSVIEW, folder);
  const std::string window = WaitForWindow(program.Pid(), "Form1");
  ASSERT_FALSE(window.empty());
  for (int attempt = 1; attempt <= 2; ++attempt) {
    PressButton1(window);
    const std::string dialog = WaitForWindow(program.Pid(), "partsview");
    ASSERT_FALSE(dialog.empty()) << "attempt " << attempt;
    if (attempt == 1) Screenshot(folder, "e2e-error-dialog");
    AnswerDialog(dialog, "Return");
    EXPECT_TRUE(WaitForWindowGone(program.Pid(), "partsview"));
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(WaitForWindow(program.Pid(), "Form1"), window);
    // The press is over (its error was handled and answered), and the grid
    // shows the empty grid again.
    EXPECT_EQ(HandledErrors(program.Stdout()), attempt);
    const GridArea area = WaitForGridArea(keeper, [](const GridArea& a) { return a.Empty(); });
    EXPECT_TRUE(area.Empty()) << "attempt " << attempt << ": " << Describe(area);
  }
  Screenshot(folder, "e2e-after-failed-press");
  // Opening created the empty file; each press gave the engine's error.
  EXPECT_TRUE(fs::exists(folder / "Kivra.sq3"));
  const std::string out = program.Stdout();
  const std::string line =
      "TApplication.HandleException SQL Error: SQL logic error or missing database\n";
  const size_t first = out.find(line);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(line, first + 1), std::string::npos) << out;

  // Once the table exists, the next press succeeds without a restart.
  Sql("CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20));"
      "INSERT INTO bauteil VALUES(1, 'Schraube M3');");
  PressButton1(window);
  const GridArea area =
      WaitForGridArea(keeper, [](const GridArea& a) { return a.Rows(kOneRowText); });
  EXPECT_TRUE(area.Rows(kOneRowText)) << Describe(area);
  EXPECT_EQ(HandledErrors(program.Stdout()), 2);
  EXPECT_EQ(VisibleWindow(program.Pid(), "partsview"), "");
  Shell(std::string(PV_SEND_CLOSE) + " " + window);
  EXPECT_EQ(program.Wait(), 0);
}

TEST_F(PartsviewTest, CancelInErrorDialogEndsWithStatusZero) {
  Sql("CREATE TABLE other(x);");
  Program program(PV_PARTSVIEW, folder);
  const std::string window = WaitForWindow(program.Pid(), "Form1");
  ASSERT_FALSE(window.empty());
  PressButton1(window);
  const std::string dialog = WaitForWindow(program.Pid(), "partsview");
  ASSERT_FALSE(dialog.empty());
  AnswerDialog(dialog, "alt+c");
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_NE(program.Stdout().find("SQL logic error or missing database"), std::string::npos);
}

TEST_F(PartsviewTest, ClosingTheWindowEndsWithStatusZero) {
  Program program(PV_PARTSVIEW, folder);
  const std::string window = WaitForWindow(program.Pid(), "Form1");
  ASSERT_FALSE(window.empty());
  Shell(std::string(PV_SEND_CLOSE) + " " + window);
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(program.Stdout(), "");
  // Nothing touched the database.
  EXPECT_FALSE(fs::exists(folder / "Kivra.sq3"));
}

TEST_F(PartsviewTest, MissingDescriptionOkExits217CancelExits0) {
  for (const auto& [key, status] : {std::pair{"Return", 217}, std::pair{"alt+c", 0}}) {
    Program program(PV_PARTSVIEW_NOFORM, folder);
    const std::string dialog = WaitForWindow(program.Pid(), "partsview_noform");
    ASSERT_FALSE(dialog.empty()) << program.Stdout() << program.Stderr();
    EXPECT_EQ(VisibleWindow(program.Pid(), "Form1"), "");  // before any window appeared
    if (status == 217) Screenshot(folder, "e2e-missing-description");
    AnswerDialog(dialog, key);
    EXPECT_EQ(program.Wait(), status) << key;
    const std::string out = program.Stdout();
    EXPECT_NE(out.find("  Sender=EResNotFound\n  Exception=Form resource TForm1 not found. For "
                       "resourceless forms CreateNew constructor must be used. See the global "
                       "variable RequireDerivedFormResource.\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("TApplication.HandleException Form resource TForm1 not found."),
              std::string::npos);
  }
}

// Makes "Kivra.sq3" in `folder` a pipe only its owner may read (so a
// writer never comes), a socket, or a link to a device.
void MakeSpecialName(const std::string& what, const fs::path& folder) {
  const std::string name = (folder / "Kivra.sq3").string();
  if (what == "pipe") {
    ASSERT_EQ(mkfifo(name.c_str(), 0444), 0) << std::strerror(errno);
  } else if (what == "socket") {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  } else {
    fs::create_symlink(what, name);
  }
}

// The program as a user without write access to what the name leads to,
// where the engine's open of a pipe would wait for a writer for good: it
// must end in the dialog at once and close normally after it.
TEST_F(PartsviewTest, ANameThatIsNoFileEndsInTheDialogAndTheWindowStillCloses) {
  // The other user must reach the folder, the program and the X server.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const fs::path executable = folder / "partsview";
  fs::copy_file(PV_PARTSVIEW, executable);
  if (const char* authority = std::getenv("XAUTHORITY")) {
    fs::copy_file(authority, folder / "Xauthority");
    fs::permissions(folder / "Xauthority", fs::perms::others_read, fs::perm_options::add);
  }
  for (const std::string what : {"pipe", "socket", "/dev/zero"}) {
    SCOPED_TRACE(what);
    fs::remove(folder / "Kivra.sq3");
    MakeSpecialName(what, folder);
    Program program(executable, folder, nullptr, User::kNotRoot);
    const std::string window = WaitForWindow(program.Pid(), "Form1");
    ASSERT_FALSE(window.empty()) << program.Stderr();
    PressButton1(window);
    // Before the check, the pipe's press never came back.
    const std::string dialog = WaitForWindow(program.Pid(), "partsview");
    ASSERT_FALSE(dialog.empty()) << "the press did not come back";
    EXPECT_NE(program.Stdout().find(
                  "TApplication.HandleException SQL Error: unable to open database file\n"),
              std::string::npos)
        << program.Stdout();
    AnswerDialog(dialog, "Return");
    EXPECT_TRUE(WaitForWindowGone(program.Pid(), "partsview"));
    Shell(std::string(PV_SEND_CLOSE) + " " + window);
    EXPECT_EQ(program.Wait(), 0);
  }
}

TEST_F(PartsviewTest, WithoutDisplayGtkReportsAndEnds) {
  Program program(PV_PARTSVIEW, folder, ":97");
  const int status = program.Wait();
  EXPECT_GE(status, 1);
  EXPECT_LT(status, 1000);  // ended, not crashed
  EXPECT_NE(program.Stderr().find("cannot open display"), std::string::npos) << program.Stderr();
}

}  // namespace
