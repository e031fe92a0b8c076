#!/usr/bin/python3
"""The parts grid read aloud by a real screen reader: Orca, with its speech
recorded in its debug log.

Run by orca_reading_e2e.sh inside a session with the AT-SPI bus, under an X
display. Starts partsview on a five-column table with two check-box
columns, starts Orca (speech synthesis off: what it would say is in the
log all the same), presses keys as a user would and reads what Orca said
after each: a row read, arriving in a check-box column, moving up and down
in it, moving sideways out of it and "where am I". Prints every utterance
and exits 1 on any difference from what the grid shows.

Usage: orca_reading_e2e.py PARTSVIEW FOLDER
"""

import builtins
import os
import re
import runpy
import sqlite3
import subprocess
import sys
import time

SCHEMA = """
CREATE TABLE bauteil(id INTEGER PRIMARY KEY, ok BOOLEAN, qty INT, stocked BOOLEAN, price INT);
INSERT INTO bauteil VALUES(1, 1, 10, 0, 11);
INSERT INTO bauteil VALUES(2, 0, 7, 1, 12);
INSERT INTO bauteil VALUES(3, 1, 5, NULL, 13);
INSERT INTO bauteil VALUES(4, NULL, 2, 1, 14);
"""

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{")

# Each step: the key pressed, what it does, and what Orca must say (every
# utterance, in order) or a check of its own on the utterances. Orca says
# "partially checked" for a mixed check box (NULL; ATK's indeterminate
# state); a row read starts with the id column's value, not a row number.
ROW_3 = ["3.", "ok check box checked.", "5.", "stocked check box partially checked.", "13."]
ROW_4 = ["4.", "ok check box partially checked.", "2.", "stocked check box checked.", "14."]
STEPS = [
    ("Tab", "into the grid, on record 1", None),
    ("Down", "record 2", None),
    ("Down", "record 3: the whole row, every check box with its state", ROW_3),
    ("Right", "into the check-box column 'ok': its title and the state",
     ["ok column header check box checked."]),
    ("Down", "down in the check-box column: the row reached", ROW_4),
    ("Up", "back up: the row reached", ROW_3),
    ("Right", "sideways out of the check box: the new column, not the row",
     ["qty column header 5."]),
    ("Right", "into the check-box column 'stocked'",
     ["stocked column header check box partially checked."]),
    ("KP_Enter", "where am I: the column, the state and the position",
     lambda said: "stocked." in said and "check box partially checked." in said
     and "column 4 of 5 row 3 of 4." in said),
]


def run_orca(log):
    """Orca's own start script, with its debug log written line by line so
    that each utterance can be read as it is made."""
    real_open = builtins.open

    def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
        if file == log and "w" in mode:
            buffering = 1
        return real_open(file, mode, buffering, *args, **kwargs)

    builtins.open = line_buffered
    sys.argv = ["orca", "--disable", "speech", "--user-prefs", os.path.dirname(log) + "/prefs",
                "--debug-file", log]
    runpy.run_path("/usr/bin/orca", run_name="__main__")


def utterances(log):
    with open(log, errors="replace") as f:
        return [m.group(1) for m in map(SPEECH.search, f) if m]


def settled(log, before, seconds=15.0, quiet=1.5):
    """What Orca said after `before` utterances, once it has said something
    and then nothing for `quiet` seconds."""
    end = time.monotonic() + seconds
    said, last_change = [], time.monotonic()
    while time.monotonic() < end:
        now = utterances(log)[before:]
        if now != said:
            said, last_change = now, time.monotonic()
        elif said and time.monotonic() - last_change >= quiet:
            break
        time.sleep(0.1)
    return said


def main():
    if sys.argv[1:2] == ["--orca"]:
        run_orca(sys.argv[2])
        return 0
    partsview, folder = sys.argv[1], sys.argv[2]
    db = sqlite3.connect(os.path.join(folder, "Kivra.sq3"))
    db.executescript(SCHEMA)
    db.commit()
    db.close()
    os.makedirs(os.path.join(folder, "prefs"), exist_ok=True)
    log = os.path.join(folder, "orca.log")
    env = dict(os.environ, GTK_MODULES="gail:atk-bridge")
    env.pop("NO_AT_BRIDGE", None)
    xdotool = os.environ.get("PV_XDOTOOL", "xdotool")
    program = subprocess.Popen([partsview], cwd=folder, env=env)
    orca = None
    failures = []
    try:
        window = subprocess.run([xdotool, "search", "--sync", "--name", "^Form1$"],
                                capture_output=True, text=True, check=True).stdout.split()[0]
        orca_output = os.path.join(folder, "orca.out")
        with open(orca_output, "w") as out:
            orca = subprocess.Popen([sys.executable, __file__, "--orca", log],
                                    env=dict(os.environ, HOME=folder),
                                    stdout=out, stderr=subprocess.STDOUT)
        end = time.monotonic() + 60
        while not os.path.exists(log) or "ORCA: Startup complete" not in open(log).read():
            if time.monotonic() > end or orca.poll() is not None:
                said = open(orca_output, errors="replace").read()
                print(said)
                # Orca refuses to start beside another Orca of the same
                # user anywhere on the machine (a reader in use, another
                # run of this test): not this program's fault.
                if "already running" in said:
                    print("SKIPPED: another Orca runs for this user")
                    sys.exit(77)
                raise SystemExit("FAIL: Orca did not start")
            time.sleep(0.2)
        # The window gets the focus, as when the user comes to it: Orca reads it.
        subprocess.run([xdotool, "windowfocus", window], check=False)
        if "Button1 push button." not in settled(log, 0):
            raise SystemExit("FAIL: Orca did not read the window")

        def press(key):
            before = len(utterances(log))
            subprocess.run([xdotool, "key", "--clearmodifiers", key], check=True)
            return settled(log, before)

        press("space")  # Button1: the table opens
        for key, what, wanted in STEPS:
            said = press(key)
            print("%-8s %s:\n         %r" % (key, what, said))
            if wanted is None:
                continue
            ok = wanted(said) if callable(wanted) else [s for s in said if s.strip()] == wanted
            if not ok:
                failures.append("%s (%s): %r" % (key, what, said))
    finally:
        for process in (orca, program):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
