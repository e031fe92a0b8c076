// Takes an X window away as another client would. Usage:
//   send_close_request <window id>
//     asks the window to close, as a window manager's close button does: a
//     WM_DELETE_WINDOW client message to the window itself;
//   send_close_request --through-window-manager <window id>
//     asks the running window manager to close it (_NET_CLOSE_WINDOW, as a
//     task bar does), which then asks the window;
//   send_close_request --destroy <window id>
//     destroys the window outright (as xdotool windowclose does).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The X server's time now, as a user's action carries it: a window
// manager refuses to act on a request without one. Read from the event of
// a property change on a window of our own.
Time ServerTime(Display* display) {
  const Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, own, PropertyChangeMask);
  const Atom atom = XInternAtom(display, "_PARTSVIEW_TEST_TIME", False);
  XChangeProperty(display, own, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  XWindowEvent(display, own, PropertyChangeMask, &event);
  XDestroyWindow(display, own);
  return event.xproperty.time;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc == 3 ? argv[1] : "";
  if ((argc != 2 && argc != 3) ||
      (argc == 3 && std::strcmp(mode, "--through-window-manager") != 0 &&
       std::strcmp(mode, "--destroy") != 0)) {
    std::fprintf(stderr, "usage: %s [--through-window-manager | --destroy] <window id>\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window window = std::strtoul(argv[argc - 1], nullptr, 0);
  if (std::strcmp(mode, "--destroy") == 0) {
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 32;
  Window destination = window;
  long mask = NoEventMask;
  if (std::strcmp(mode, "--through-window-manager") == 0) {
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.data.l[0] = static_cast<long>(ServerTime(display));
    event.xclient.data.l[1] = 2;  // from a pager or task bar: a user's request
    destination = DefaultRootWindow(display);
    mask = SubstructureRedirectMask | SubstructureNotifyMask;
  } else {
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
  }
  const Status sent = XSendEvent(display, destination, False, mask, &event);
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}
