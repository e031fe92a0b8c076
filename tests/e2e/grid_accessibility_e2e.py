#!/usr/bin/python3
"""The parts grid as a screen reader meets it, through the accessibility bus.

Run by grid_accessibility_e2e.sh inside a session with the AT-SPI bus and a
running partsview (started in a folder holding the database this script's
--make-database made). Finds the program's window, presses Button1 through
its accessible action, then reads the grid's table: counts, column titles
and the first rows, and follows the current cell as keys move it. Prints
what it read and exits 1 on any difference from what the grid shows.
"""

import os
import sqlite3
import subprocess
import sys

from accessible_tree import wait_for, walk

# One column of every kind the grid shows, NULLs in the second row.
SCHEMA = """
CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, note TEXT,
                     price DECIMAL(10,2), tolerance REAL, ok BOOLEAN, arrived DATE,
                     checked DATETIME, ships TIME, sheet BLOB);
INSERT INTO bauteil VALUES(1, 'Widerstand 10 kΩ', 'bedrahtet', 1234.5, 3.14159, 1,
                           '2013-05-17', '2013-05-17 14:03:09', '08:00:00', X'2550');
INSERT INTO bauteil VALUES(2, 'Größe', NULL, NULL, NULL, NULL, NULL,
                           '2013-05-17 00:00:00', NULL, NULL);
INSERT INTO bauteil VALUES(3, 'Elko 100 µF', 'radial', 0.19, 0.5, 0, '2005-01-02', NULL,
                           '23:59:59', NULL);
"""

TITLES = ["id", "name", "note", "price", "tolerance", "ok", "arrived", "checked", "ships",
          "sheet"]
# What each cell shows; check boxes as [x] ticked, [ ] cleared, [-] mixed.
ROWS = [
    ["1", "Widerstand 10 kΩ", "(MEMO)", "1234.5", "3.1", "[x]", "17-5-13",
     "17-5-13 14:03:09", "08:00:00", "(blob)"],
    ["2", "Größe", "(memo)", "", "", "[-]", "", "17-5-13", "", "(blob)"],
    ["3", "Elko 100 µF", "(MEMO)", "0.19", "0.5", "[ ]", "2-1-05", "", "23:59:59", "(blob)"],
]


def make_database(path):
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)
    db.commit()
    db.close()




def shown(cell):
    import pyatspi
    states = cell.getState()
    if states.contains(pyatspi.STATE_CHECKABLE):
        if states.contains(pyatspi.STATE_INDETERMINATE):
            return "[-]"
        return "[x]" if states.contains(pyatspi.STATE_CHECKED) else "[ ]"
    return cell.name


def print_table(titles, rows):
    widths = [max(len(t), *(len(r[c]) for r in rows)) for c, t in enumerate(titles)]
    print(" | ".join(t.ljust(w) for t, w in zip(titles, widths)))
    print("-+-".join("-" * w for w in widths))
    for row in rows:
        print(" | ".join(v.ljust(w) for v, w in zip(row, widths)))


def main():
    if sys.argv[1:2] == ["--make-database"]:
        make_database(sys.argv[2])
        return 0

    import pyatspi
    from gi.repository import GLib

    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("partsview on the accessibility bus", lambda: next(
        (a for a in desktop if a is not None and a.name == "partsview"), None))
    print("application:", app.name)

    def find(role, name=None):
        return next((a for a in walk(app)
                     if a.getRole() == role and (name is None or a.name == name)), None)

    button = wait_for("Button1", lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Button1"))
    table_object = wait_for("the grid's table", lambda: find(pyatspi.ROLE_TABLE))
    table = table_object.queryTable()
    print("before the press: rows %d, columns %d" % (table.nRows, table.nColumns))
    failures = []
    if (table.nRows, table.nColumns) != (0, 0):
        failures.append("the grid is not empty before the press")

    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print("Button1 actions:", names)
    action.doAction(names.index("click"))
    wait_for("the rows after the press", lambda: table.nRows > 0)

    columns = table.nColumns
    titles = [table.getColumnHeader(c).name for c in range(columns)]
    descriptions = [table.getColumnDescription(c) for c in range(columns)]
    rows = [[shown(table.getAccessibleAt(r, c)) for c in range(columns)]
            for r in range(min(table.nRows, len(ROWS)))]
    print("after the press: rows %d, columns %d" % (table.nRows, columns))
    print_table(titles, rows)

    if table.nRows != len(ROWS):
        failures.append("rows: %d, expected %d" % (table.nRows, len(ROWS)))
    if titles != TITLES:
        failures.append("column headers: %r" % titles)
    if descriptions != TITLES:
        failures.append("column descriptions: %r" % descriptions)
    for r, (got, want) in enumerate(zip(rows, ROWS)):
        for c, (g, w) in enumerate(zip(got, want)):
            if g != w:
                failures.append("cell %d,%d (%s): %r, expected %r" % (r, c, TITLES[c], g, w))
    for r in range(len(ROWS)):
        for c in range(columns):
            states = table.getAccessibleAt(r, c).getState()
            if states.contains(pyatspi.STATE_EDITABLE):
                failures.append("cell %d,%d is editable" % (r, c))
    # Every cell is a table cell that knows its place; the check boxes offer
    # a list's toggle and activate actions, which change nothing.
    ok_column = TITLES.index("ok")
    for r in range(len(ROWS)):
        for c in range(columns):
            cell = table.getAccessibleAt(r, c)
            if cell.getRole() != pyatspi.ROLE_TABLE_CELL:
                failures.append("cell %d,%d: role %s" % (r, c, cell.getRoleName()))
            position = cell.queryTableCell().position
            if (position.row, position.column) != (r, c):
                failures.append("cell %d,%d says it is at %r" % (r, c, tuple(position)))
    for r in range(len(ROWS)):
        cell = table.getAccessibleAt(r, ok_column)
        actions = cell.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if r == 0:
            print("check-box cell actions:", names)
        if names != ["toggle", "activate"]:
            failures.append("check box %d: actions %r" % (r, names))
        for i in range(actions.nActions):
            actions.doAction(i)
    GLib.MainContext.default().iteration(False)
    after = [shown(table.getAccessibleAt(r, ok_column)) for r in range(len(ROWS))]
    if after != [row[ok_column] for row in ROWS]:
        failures.append("check boxes after their actions: %r" % after)
    if table.getAccessibleAt(len(ROWS), 0) is not None:
        failures.append("a cell below the last record")

    # The current cell, followed through the bus as the keys move it.
    moves = []

    def on_event(event):
        if event.type.startswith("object:active-descendant-changed"):
            cell = event.any_data
            position = cell.queryTableCell().position
            moves.append(((position.row, position.column), cell.name))

    pyatspi.Registry.registerEventListener(on_event, "object:active-descendant-changed")
    table_object.queryComponent().grabFocus()
    xdotool = os.environ.get("PV_XDOTOOL", "xdotool")
    window = subprocess.run([xdotool, "search", "--sync", "--name", "^Form1$"],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run([xdotool, "windowfocus", "--sync", window], check=True)
    for key in ["Down", "Right"]:
        subprocess.run([xdotool, "key", "--window", window, key], check=True)
    context = GLib.MainContext.default()

    def two_moves():
        context.iteration(False)  # events arrive through the main context
        return len(moves) >= 2

    wait_for("two moves of the current cell", two_moves, seconds=10)
    pyatspi.Registry.deregisterEventListener(on_event, "object:active-descendant-changed")
    print("current cell moves:", moves)
    if moves[:2] != [((1, 0), "2"), ((1, 1), "Größe")]:
        failures.append("current cell moves: %r" % moves)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
