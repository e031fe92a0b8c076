#!/usr/bin/python3
"""The installed partsview pressed as a user presses it, read through the
accessibility bus.

Run by debian/tests/installed-run in a private D-Bus session with the AT-SPI
bus, while the program runs in a folder holding the sample database. Clicks Button1
with a real pointer click, then:
  with-link     waits for the grid's rows: as many as the table has, under
                the table's column titles, and no dialog;
  without-link  waits for the error dialog and compares its text and the
                diagnostic line on standard output with the library message,
                answers OK and sees the window remain.
Finally asks the window to close. Exits 1 on any difference.

Usage: installed_program.py MODE PID DATABASE STDOUT
"""

import os
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "e2e"))
from accessible_tree import wait_for, walk  # noqa: E402

LIBRARY_MESSAGE = ("None of the dynamic libraries can be found or is not loadable: "
                   "libsqlite3.so, libsqlite.so !\n\r"
                   "Use TZConnection.LibraryLocation if the location is invalid.")
DIALOG_TEXT = (LIBRARY_MESSAGE + "\r\rPress OK to ignore and risk data corruption.\r"
               "Press Cancel to kill the program.")
XDOTOOL = "xdotool"


def send_close_request(window):
    """Asks the window to close, as a window manager's close button does: a
    WM_DELETE_WINDOW client message."""
    import ctypes

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("FAIL: cannot open the display")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    sent = x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XCloseDisplay(display)
    if not sent:
        raise SystemExit("FAIL: the close request was not sent")


def main():
    mode, pid, database, stdout_file = sys.argv[1:5]
    xdotool = XDOTOOL
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("partsview on the accessibility bus", lambda: next(
        (a for a in desktop if a is not None and a.name == "partsview"
         and str(a.get_process_id()) == pid), None))

    def windows(role):
        return [w for w in app if w is not None and w.getRole() == role]

    table = wait_for("the grid's table", lambda: next(
        a for a in walk(app) if a.getRole() == pyatspi.ROLE_TABLE)).queryTable()
    window = wait_for("the window Form1", lambda: subprocess.run(
        [xdotool, "search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Form1$"],
        capture_output=True, text=True).stdout.split()[0])
    # A real click inside Button1 (16,12 101x28 in the window).
    subprocess.run([xdotool, "mousemove", "--window", window, "60", "26", "sleep", "0.2",
                    "click", "1"], check=True)

    failures = []
    if mode == "with-link":
        db = sqlite3.connect(database)
        count = db.execute("SELECT count(*) FROM bauteil").fetchone()[0]
        names = [row[1] for row in db.execute("PRAGMA table_info('bauteil')")]
        db.close()
        # The rows, or a dialog that says why not.
        wait_for("the rows after the press", lambda: table.nRows > 0 or windows(
            pyatspi.ROLE_ALERT))
        for dialog in windows(pyatspi.ROLE_ALERT):
            texts = [a.name for a in walk(dialog) if a.getRole() == pyatspi.ROLE_LABEL]
            raise SystemExit("FAIL: a dialog instead of rows: %r" % texts)
        titles = [table.getColumnHeader(c).name for c in range(table.nColumns)]
        print("rows %d, columns: %s" % (table.nRows, ", ".join(titles)))
        print("first row:", [table.getAccessibleAt(0, c).name for c in range(3)])
        if table.nRows != count:
            failures.append("rows: %d, the table has %d" % (table.nRows, count))
        if titles != names:
            failures.append("column titles %r, the table's columns %r" % (titles, names))
        if table.getAccessibleAt(0, 0).name != "1":
            failures.append("first cell %r" % table.getAccessibleAt(0, 0).name)
        dialogs = windows(pyatspi.ROLE_ALERT) + windows(pyatspi.ROLE_DIALOG)
        if dialogs:
            failures.append("a dialog shows: %r" % [d.name for d in dialogs])
    else:
        dialog = wait_for("the error dialog", lambda: windows(pyatspi.ROLE_ALERT)[0])
        texts = [a.name for a in walk(dialog) if a.getRole() == pyatspi.ROLE_LABEL]
        print("dialog texts: %r" % texts)
        # Titled after the executable.
        titled = subprocess.run([xdotool, "search", "--all", "--onlyvisible", "--pid", pid,
                                 "--name", "^partsview$"], capture_output=True, text=True)
        if not titled.stdout.split():
            failures.append("no dialog window titled partsview")
        if DIALOG_TEXT not in texts:
            failures.append("dialog text %r, expected %r" % (texts, DIALOG_TEXT))
        with open(stdout_file, encoding="utf-8", errors="replace", newline="") as f:
            out = f.read()
        if "TApplication.HandleException " + LIBRARY_MESSAGE + "\n" not in out:
            failures.append("no diagnostic line with the message on standard output: %r" % out)
        ok = next(a for a in walk(dialog)
                  if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name.replace("_", "") == "OK")
        action = ok.queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index("click"))
        wait_for("the dialog to go", lambda: not windows(pyatspi.ROLE_ALERT))
        if table.nRows != 0:
            failures.append("rows after the failed press: %d" % table.nRows)

    send_close_request(window)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
