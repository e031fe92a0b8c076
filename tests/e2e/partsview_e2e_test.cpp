// partsview as a user meets it: the real program started in a temporary
// folder under the test X server, pressed and closed with xdotool and an X
// close request, judged by what reaches the screen (the pixels of the
// grid), its windows as the X server holds them, its standard output and
// its exit status. Every wait ends on what it waits for; none is a fixed
// pause.
//
// The suite runs on the bare server and again under a real window manager
// (PV_WINDOW_MANAGER: "openbox", "metacity", or any window manager's
// command line),
// which the suite starts and stops itself; then the window manager places,
// focuses and closes the windows, and must not complain of the program.
//
// With PARTSVIEW_SCREENSHOT_DIR set, the screenshots are kept there.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// After the others: Xlib's macros would clash with theirs.
#include <X11/Xatom.h>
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
  int Wait(std::chrono::milliseconds timeout = 30s) {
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
// Polls until `done` holds; false when the timeout passes first (long:
// a busy machine with a window manager may take seconds to show a window).
// Polls until `done` holds; false when the timeout passes first.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds timeout = 30s) {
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
                          std::chrono::milliseconds timeout = 30s) {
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

std::string Screenshot(const fs::path& folder, const std::string& name) {
  const fs::path file = folder / (name + ".png");
  Shell(std::string(PV_IMPORT) + " -window root " + file.string());
  if (const char* keep = std::getenv("PARTSVIEW_SCREENSHOT_DIR"))
    fs::copy_file(file, fs::path(keep) / file.filename(), fs::copy_options::overwrite_existing);
  return file.string();
}

// Where the client area of `window` stands on the screen.
struct Point {
  int x = 0, y = 0;
};
Point OriginOf(Display* display, const std::string& window) {
  Point origin;
  ::Window child;
  XTranslateCoordinates(display, std::stoul(window), DefaultRootWindow(display), 0, 0, &origin.x,
                        &origin.y, &child);
  return origin;
}

// What the grid's data area shows on the screen now (grid at 8,48 728x368
// inside the window; right of the indicator column, below the title row
// and clear of the scroll bars): pixels of text, near black, which only
// the cells' text draws there, and of the cells' background, near white.
// The painted empty grid is all background; before the grid is painted,
// little of the area is.
struct GridArea {
  static constexpr int kLeft = 8 + 12, kTop = 48 + 20, kWidth = 680, kHeight = 300;
  long text = 0;
  long background = 0;

  bool Painted() const { return background > kWidth * kHeight / 2; }
  bool Empty() const { return Painted() && text == 0; }
  // Rows whose text takes at least `pixels`.
  bool Rows(long pixels) const { return Painted() && text >= pixels; }
};

GridArea ReadGridArea(Display* display, const std::string& window) {
  GridArea area;
  const Point origin = OriginOf(display, window);
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), origin.x + GridArea::kLeft,
                origin.y + GridArea::kTop, GridArea::kWidth, GridArea::kHeight, AllPlanes, ZPixmap);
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

// Where the frame a window manager drew around `window` stands: its
// client area's place less the frame's left and top edge as the window
// manager gives them (_NET_FRAME_EXTENTS; some frames reach further, with
// invisible edges to grab). The client area's place when the window stands
// unframed.
std::optional<Point> FrameOriginOf(Display* display, const std::string& window) {
  Point origin = OriginOf(display, window);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, std::stoul(window),
                         XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      count != 4) {
    if (data != nullptr) XFree(data);
    return std::nullopt;
  }
  const long* extents = reinterpret_cast<const long*>(data);
  origin.x -= static_cast<int>(extents[0]);
  origin.y -= static_cast<int>(extents[2]);
  XFree(data);
  return origin;
}

struct Geometry {
  int x = 0, y = 0;
  unsigned int width = 0, height = 0;
};
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.x << "," << g.y << " " << g.width << "x" << g.height;
}
Geometry GeometryOf(Display* display, ::Window window) {
  Geometry g;
  ::Window root;
  unsigned int border, depth;
  XGetGeometry(display, window, &root, &g.x, &g.y, &g.width, &g.height, &border, &depth);
  return g;
}

// Whether the keyboard focus is on `window` or inside it.
bool HasFocus(Display* display, const std::string& window) {
  ::Window focus;
  int revert;
  XGetInputFocus(display, &focus, &revert);
  const ::Window wanted = std::stoul(window);
  while (focus != None && focus != PointerRoot) {
    if (focus == wanted) return true;
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    if (parent == root) return false;
    focus = parent;
  }
  return false;
}

// The atoms of a window's _NET_WM_STATE.
std::vector<Atom> WindowStates(Display* display, const std::string& window) {
  std::vector<Atom> states;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, std::stoul(window), XInternAtom(display, "_NET_WM_STATE", False),
                         0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    states.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    XFree(data);
  }
  return states;
}

// The window manager the suite runs under (PV_WINDOW_MANAGER), started by
// the suite on the test server. It holds the screen's window manager
// selection early in its start, before it manages what maps: openbox says
// when it is done by running a command of ours; any other is taken as
// ready once it has published its check window.
class WindowManager {
 public:
  static const char* Wanted() { return std::getenv("PV_WINDOW_MANAGER"); }

  WindowManager(Display* display, const std::string& wanted) : display_(display) {
    char pattern[] = "/tmp/pv-e2e-wm-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;  // and it never gets ready
    folder_ = pattern;
    std::string command = wanted;
    if (wanted == "openbox") {
      command = std::string(PV_OPENBOX) + " --sm-disable --config-file " + PV_OPENBOX_CONFIG +
                " --startup 'touch " + (folder_ / "started").string() + "'";
    } else if (wanted == "metacity") {
      // Without its sounds, whose library would log the missing sound card.
      command = std::string("env CANBERRA_DRIVER=null ") + PV_METACITY + " --sm-disable";
    }
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open((folder_ / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(121);
    }
    openbox_ = wanted == "openbox";
  }
  ~WindowManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      // Gone only once it let go of the screen.
      WaitUntil([this] { return !HoldsScreen(); });
    }
    fs::remove_all(folder_);
  }
  bool WaitReady() {
    return WaitUntil([this] {
      int status;
      if (waitpid(pid_, &status, WNOHANG) != 0) return false;
      if (openbox_) return fs::exists(folder_ / "started");
      return HoldsScreen() && CheckWindowPublished();
    });
  }
  // What it has written since `from` bytes.
  std::string Log(size_t from = 0) const { return ReadFile(folder_ / "log").substr(from); }
  size_t LogSize() const { return ReadFile(folder_ / "log").size(); }

 private:
  bool HoldsScreen() {
    return XGetSelectionOwner(display_, XInternAtom(display_, "WM_S0", False)) != None;
  }
  bool CheckWindowPublished() {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool published =
        XGetWindowProperty(display_, DefaultRootWindow(display_),
                           XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        count == 1;
    if (data != nullptr) XFree(data);
    return published;
  }

  Display* display_;
  fs::path folder_;
  pid_t pid_ = -1;
  bool openbox_ = false;
};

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
    if (const char* wanted = WindowManager::Wanted()) {
      window_manager = new WindowManager(keeper, wanted);
      ASSERT_TRUE(window_manager->WaitReady()) << wanted << ": " << window_manager->Log();
    }
  }
  static void TearDownTestSuite() {
    delete window_manager;
    window_manager = nullptr;
    if (keeper != nullptr) XCloseDisplay(keeper);
    keeper = nullptr;
  }
  static inline Display* keeper = nullptr;
  static inline WindowManager* window_manager = nullptr;

  void SetUp() override {
    char pattern[] = "/tmp/pv-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    if (window_manager != nullptr) window_manager_log_from = window_manager->LogSize();
  }
  void TearDown() override {
    fs::remove_all(folder);
    // Metacity, for one, logs a client it finds at fault.
    if (window_manager != nullptr) {
      EXPECT_EQ(window_manager->Log(window_manager_log_from), "") << "the window manager's log";
    }
  }

  void Sql(const std::string& statements) {
    Shell(std::string(PV_SQLITE3) + " " + (folder / "Kivra.sq3").string() + " \"" + statements +
          "\"");
  }

  // A close as the user asks for it: through the window manager's close
  // button or task bar when one runs, else by the request that button sends.
  static void CloseWindow(const std::string& window) {
    Shell(std::string(PV_SEND_CLOSE) +
          (window_manager != nullptr ? " --through-window-manager " : " ") + window);
  }

  // Answers the error dialog from the keyboard: Return presses the default
  // button, OK; Escape and Alt+C (the stock Cancel button's mnemonic)
  // cancel. A window manager gives the dialog the focus; on the bare server
  // the test does.
  static void AnswerDialog(const std::string& dialog, const std::string& key) {
    if (window_manager != nullptr) {
      EXPECT_TRUE(WaitUntil([&] { return HasFocus(keeper, dialog); })) << "dialog not focused";
    } else {
      Xdotool("windowfocus --sync " + dialog);
    }
    Xdotool("key --clearmodifiers " + key);
  }

  fs::path folder;
  size_t window_manager_log_from = 0;
};

// The grid area of `window` as it stands once `done` holds for it, or as
// it stood at the timeout.
template <class Done>
GridArea WaitForGridArea(Display* display, const std::string& window, Done done) {
  GridArea area;
  WaitUntil([&] { return done(area = ReadGridArea(display, window)); });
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
  GridArea area = WaitForGridArea(keeper, window, [](const GridArea& a) { return a.Empty(); });
  Screenshot(folder, "e2e-before-press");
  EXPECT_TRUE(area.Empty()) << Describe(area);
  PressButton1(window);
  // The empty grid filled with rows of text: the open succeeded; and as
  // nothing was written, no error was handled, so no dialog came.
  area = WaitForGridArea(keeper, window, [](const GridArea& a) { return a.Rows(kDemoRowsText); });
  Screenshot(folder, "e2e-after-press");
  EXPECT_TRUE(area.Rows(kDemoRowsText)) << Describe(area);
  EXPECT_EQ(program.Stdout(), "");
  EXPECT_EQ(VisibleWindow(program.Pid(), "partsview"), "");

  CloseWindow(window);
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
    const GridArea area =
        WaitForGridArea(keeper, window, [](const GridArea& a) { return a.Empty(); });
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
      WaitForGridArea(keeper, window, [](const GridArea& a) { return a.Rows(kOneRowText); });
  EXPECT_TRUE(area.Rows(kOneRowText)) << Describe(area);
  EXPECT_EQ(HandledErrors(program.Stdout()), 2);
  EXPECT_EQ(VisibleWindow(program.Pid(), "partsview"), "");
  CloseWindow(window);
  EXPECT_EQ(program.Wait(), 0);
}

// The window where its description puts it (a window manager puts its
// frame there), its client area of the described size, and the keyboard
// on Button1 from the start: Space presses it.
TEST_F(PartsviewTest, WindowStandsAtItsPlaceAndTakesTheKeyboardOnButton1) {
  fs::copy_file(PV_DEMO_DATABASE, folder / "Kivra.sq3");
  Program program(PV_PARTSVIEW, folder);
  const std::string window = WaitForWindow(program.Pid(), "Form1");
  ASSERT_FALSE(window.empty()) << program.Stderr();
  const Geometry client = GeometryOf(keeper, std::stoul(window));
  EXPECT_EQ(client.width, 739u) << client;
  EXPECT_EQ(client.height, 421u) << client;
  if (window_manager != nullptr) {
    // The window manager frames the window after it shows.
    std::optional<Point> frame;
    WaitUntil([&] { return (frame = FrameOriginOf(keeper, window)) && frame->x == 250; });
    ASSERT_TRUE(frame) << "not framed";
    EXPECT_EQ(frame->x, 250);
    EXPECT_EQ(frame->y, 250);
    EXPECT_TRUE(WaitUntil([&] { return HasFocus(keeper, window); })) << "no focus at start";
  } else {
    const Point origin = OriginOf(keeper, window);
    EXPECT_EQ(origin.x, 250);
    EXPECT_EQ(origin.y, 250);
    // No window manager gives the focus: the keyboard follows the pointer.
    Xdotool("windowfocus --sync " + window);
  }
  GridArea area = WaitForGridArea(keeper, window, [](const GridArea& a) { return a.Empty(); });
  EXPECT_TRUE(area.Empty()) << Describe(area);
  Screenshot(folder, "e2e-window-at-start");
  Xdotool("key --clearmodifiers space");
  area = WaitForGridArea(keeper, window, [](const GridArea& a) { return a.Rows(kDemoRowsText); });
  EXPECT_TRUE(area.Rows(kDemoRowsText)) << Describe(area);
  CloseWindow(window);
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(program.Stdout(), "");
}

// The error dialog belongs to the main window (transient for it), holds
// the program until answered (modal), and has the keyboard; Escape, like
// Cancel, ends the program with status 0.
TEST_F(PartsviewTest, ErrorDialogIsTransientModalAndCancelEndsWithStatusZero) {
  for (const std::string key : {"Escape", "alt+c"}) {
    SCOPED_TRACE(key);
    Sql("CREATE TABLE IF NOT EXISTS other(x);");
    Program program(PV_PARTSVIEW, folder);
    const std::string window = WaitForWindow(program.Pid(), "Form1");
    ASSERT_FALSE(window.empty());
    PressButton1(window);
    const std::string dialog = WaitForWindow(program.Pid(), "partsview");
    ASSERT_FALSE(dialog.empty());
    ::Window owner = None;
    EXPECT_NE(XGetTransientForHint(keeper, std::stoul(dialog), &owner), 0);
    EXPECT_EQ(owner, std::stoul(window));
    const std::vector<Atom> states = WindowStates(keeper, dialog);
    EXPECT_NE(
        std::find(states.begin(), states.end(), XInternAtom(keeper, "_NET_WM_STATE_MODAL", False)),
        states.end());
    if (key == "Escape") Screenshot(folder, "e2e-error-dialog-over-window");
    AnswerDialog(dialog, key);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_NE(program.Stdout().find("SQL logic error or missing database"), std::string::npos);
  }
}

TEST_F(PartsviewTest, ClosingTheWindowEndsWithStatusZero) {
  Program program(PV_PARTSVIEW, folder);
  const std::string window = WaitForWindow(program.Pid(), "Form1");
  ASSERT_FALSE(window.empty());
  CloseWindow(window);
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(program.Stdout(), "");
  // Nothing touched the database.
  EXPECT_FALSE(fs::exists(folder / "Kivra.sq3"));
}

// Another client destroys the main window (xdotool windowclose, a crashed
// window manager's clean-up), before any press and with the table read:
// the program ends as a close does, and leaves the database as it was.
TEST_F(PartsviewTest, WindowDestroyedByAnotherClientEndsAsACloseDoes) {
  for (const bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "after the press" : "before any press");
    fs::remove_all(folder);
    fs::create_directory(folder);
    if (pressed) fs::copy_file(PV_DEMO_DATABASE, folder / "Kivra.sq3");
    Program program(PV_PARTSVIEW, folder);
    const std::string window = WaitForWindow(program.Pid(), "Form1");
    ASSERT_FALSE(window.empty());
    if (pressed) {
      PressButton1(window);
      const GridArea area =
          WaitForGridArea(keeper, window, [](const GridArea& a) { return a.Rows(kDemoRowsText); });
      ASSERT_TRUE(area.Rows(kDemoRowsText)) << Describe(area);
    }
    Shell(std::string(PV_SEND_CLOSE) + " --destroy " + window);
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    EXPECT_EQ(program.Stdout(), "");
    // Nothing was written: no new file, the database's bytes unchanged and
    // no journal beside them.
    EXPECT_EQ(fs::exists(folder / "Kivra.sq3"), pressed);
    if (pressed) {
      EXPECT_EQ(ReadFile(folder / "Kivra.sq3"), ReadFile(PV_DEMO_DATABASE));
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "Kivra.sq3" || name == "stdout.txt" || name == "stderr.txt") << name;
    }
  }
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
    CloseWindow(window);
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
