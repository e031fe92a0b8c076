#!/usr/bin/env python3
"""What each user action costs on the X connection, for partsview and for a
plain GtkTreeView program on the same table (bench/tree_view_program.cpp).

Usage: bench/x_traffic.py PARTSVIEW TREE_VIEW_PROGRAM [ROWS]

Makes a parts table of ROWS (default 100,000) rows and ten columns in a
temporary folder as ./Kivra.sq3, starts an X server of its own (Xvfb, no
window manager), and runs each program there twice:

1. Through xtrace (Debian package xtrace), which logs every request, reply
   and event. The actions are given with xdotool, straight to the X server,
   so only the program's own traffic is logged; after each action the log
   must stay quiet, and the program idle, for 1.5 seconds before the next. Per action it counts the
   requests, the round trips (a reply to the last request sent: the program
   had nothing more to send and waited), the bytes of the requests and the
   bytes from the server (replies and events). With X_TRAFFIC_KEEP=<folder>
   the log of each action is kept there.
2. Through a relay of its own that holds every chunk 20 ms (or
   X_TRAFFIC_DELAY_MS) in each direction, as a slow remote link does. It
   prints the time from the program's start to the last request of its
   start (the window drawn, the connection quiet for two seconds after),
   best and median of three runs.
"""
import asyncio
import os
import re
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROWS = int(sys.argv[3]) if len(sys.argv) > 3 else 100_000
DELAY = float(os.environ.get("X_TRAFFIC_DELAY_MS", "20")) / 1000.0
QUIET = 1.5

# The open benchmark's parts table: ten columns of mixed kinds.
SCHEMA = """CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL,
  code VARCHAR(12), price DECIMAL(10,2), weight REAL, qty INTEGER, stock SMALLINT,
  active BOOLEAN, created DATETIME, note TEXT)"""
FILL = """WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows})
  INSERT INTO bauteil SELECT i, 'Bauteil Nr. ' || i || ' Widerstand', printf('R-%08d', i),
  (i % 100000) / 100.0, (i % 977) * 0.0137, i % 5000, i % 300, i % 2,
  printf('2024-%02d-%02d %02d:%02d:%02d', 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60),
  CASE WHEN i % 5 = 0 THEN NULL ELSE 'Bemerkung zum Teil ' || i END FROM n"""

# (name, counted, xdotool arguments after the window id is known). The list
# (its frame at 8,48, 728x368) under the pointer for the keys and the wheel.
ACTIONS = [
    ("focus on the window", False, ["windowfocus", "--sync", "{w}"]),
    ("pointer onto the button", False, ["mousemove", "--window", "{w}", "60", "26"]),
    ("press (the table read and shown)", True, ["click", "1"]),
    ("pointer onto the list", False, ["mousemove", "--window", "{w}", "372", "232"]),
    # The second row, first column: the list takes the focus, and partsview
    # opens no editor (a click on its current cell would).
    ("a click into the list", False, ["mousemove", "--window", "{w}", "82", "106", "click", "1"]),
    # GTK+ reads the keyboard's layout at the first key.
    ("Shift alone", False, ["key", "shift"]),
    ("Down, the view not scrolling", True, ["key", "Down"]),
    ("Page Down", True, ["key", "Next"]),
    ("Down that scrolls by one row", True, ["key", "Down"]),
    ("wheel one step down", True, ["click", "5"]),
    ("Ctrl+End", False, ["key", "ctrl+End"]),
    ("wheel step at the end (nothing changes)", True, ["click", "5"]),
    ("Down at the end (nothing changes)", True, ["key", "Down"]),
]

REQUEST = re.compile(r"^\S+ (\d+):<:([0-9a-f]{4}):\s*(\d+): ")
REPLY = re.compile(r"^\S+ (\d+):>:([0-9a-f]{4}):\s*(\d+): Reply")
EVENT = re.compile(r"^\S+ (\d+):>:([0-9a-f]{4}): Event")
ERROR = re.compile(r"^\S+ (\d+):>:([0-9a-f]{4}): Error")


def free_display():
    for n in range(40, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise SystemExit("no free display number")


def wait_for(path, seconds=10.0):
    end = time.monotonic() + seconds
    while not os.path.exists(path):
        if time.monotonic() > end:
            raise SystemExit(f"{path} did not appear")
        time.sleep(0.05)


def make_table(folder):
    db = sqlite3.connect(os.path.join(folder, "Kivra.sq3"))
    db.execute(SCHEMA)
    db.execute(FILL.format(rows=ROWS))
    db.commit()
    db.close()


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, check=True).stdout.strip()


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except OSError:
        return 0


def wait_quiet(path, pid=None, quiet=QUIET):
    """Waits until the file at `path` has not grown, and the process `pid`
    has not run, for `quiet` seconds."""
    state, since = None, time.monotonic()
    while True:
        now = (os.path.getsize(path) if os.path.exists(path) else 0,
               cpu_ticks(pid) if pid else 0)
        if now != state:
            state, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return state[0]
        time.sleep(0.05)


def count(text):
    """Requests, round trips, request bytes, bytes from the server."""
    requests = trips = sent = received = 0
    last_request = {}
    for line in text.splitlines():
        m = REQUEST.match(line)
        if m:
            requests += 1
            sent += int(m.group(3))
            last_request[m.group(1)] = m.group(2)
            continue
        m = REPLY.match(line)
        if m:
            received += int(m.group(3))
            if last_request.get(m.group(1)) == m.group(2):
                trips += 1
            continue
        if EVENT.match(line) or ERROR.match(line):
            received += 32
    return requests, trips, sent, received


def window_of(display, pid):
    end = time.monotonic() + 30
    while time.monotonic() < end:
        try:
            found = xdotool(display, "search", "--onlyvisible", "--pid", str(pid), "--name", ".")
            if found:
                return found.splitlines()[0]
        except subprocess.CalledProcessError:
            pass
        time.sleep(0.1)
    raise SystemExit("the program's window did not show")


def traffic(program, real, folder):
    fake = free_display()
    log = os.path.join(folder, f"trace-{os.path.basename(program)}.txt")
    tracer = subprocess.Popen(["xtrace", "-n", "-d", real, "-D", f":{fake}",
                               "--monotonic-timestamps", "-o", log, "--", program],
                              cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(log)
        program_pid = None
        while program_pid is None:
            found = subprocess.run(["pgrep", "-P", str(tracer.pid)], capture_output=True,
                                   text=True).stdout.split()
            program_pid = found[0] if found else None
            time.sleep(0.05)
        rows = []
        mark = wait_quiet(log, program_pid, 2.0)
        rows.append(("start to a drawn window", True, (0, mark)))
        window = window_of(real, program_pid)
        for name, counted, args in ACTIONS:
            xdotool(real, *[a.format(w=window) for a in args])
            end = wait_quiet(log, program_pid)
            rows.append((name, counted, (mark, end)))
            mark = end
    finally:
        for pid in subprocess.run(["pgrep", "-P", str(tracer.pid)], capture_output=True,
                                  text=True).stdout.split():
            os.kill(int(pid), signal.SIGTERM)
        tracer.wait()
    with open(log, "rb") as f:
        data = f.read()
    keep = os.environ.get("X_TRAFFIC_KEEP")
    if keep:  # the logs, cut per action, for a person to read
        os.makedirs(keep, exist_ok=True)
        for i, (name, _, (a, b)) in enumerate(rows):
            slug = re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")
            with open(os.path.join(keep, f"{os.path.basename(program)}-{i:02d}-{slug}.txt"),
                      "wb") as f:
                f.write(data[a:b])
    return [(name, counted, count(data[a:b].decode("utf-8", "replace")))
            for name, counted, (a, b) in rows]


class DelayingRelay:
    """Display :fake, relayed to the real one with DELAY in each direction;
    keeps the time each chunk from a client reached the server."""

    def __init__(self, real_number, fake_number):
        self.real = f"/tmp/.X11-unix/X{real_number}"
        self.path = f"/tmp/.X11-unix/X{fake_number}"
        self.to_server = []
        self.loop = asyncio.new_event_loop()
        self.ready = threading.Event()
        threading.Thread(target=self._run, daemon=True).start()
        self.ready.wait()

    def _run(self):
        asyncio.set_event_loop(self.loop)
        self.loop.run_until_complete(self._serve())

    async def _serve(self):
        server = await asyncio.start_unix_server(self._client, path=self.path)
        self.ready.set()
        async with server:
            await server.serve_forever()

    async def _pipe(self, reader, writer, log):
        queue = asyncio.Queue()

        async def send():
            while True:
                due, chunk = await queue.get()
                if chunk is None:
                    writer.close()
                    return
                await asyncio.sleep(max(0.0, due - time.monotonic()))
                writer.write(chunk)
                await writer.drain()
                if log is not None:
                    log.append(time.monotonic())

        sender = asyncio.ensure_future(send())
        while True:
            chunk = await reader.read(65536)
            await queue.put((time.monotonic() + DELAY, chunk or None))
            if not chunk:
                break
        await sender

    async def _client(self, reader, writer):
        server_reader, server_writer = await asyncio.open_unix_connection(self.real)
        await asyncio.gather(self._pipe(reader, server_writer, self.to_server),
                             self._pipe(server_reader, writer, None),
                             return_exceptions=True)

    def close(self):
        if os.path.exists(self.path):
            os.unlink(self.path)


def start_time(program, real_number, folder):
    fake = free_display()
    relay = DelayingRelay(real_number, fake)
    try:
        began = time.monotonic()
        child = subprocess.Popen([program], cwd=folder, env=dict(os.environ, DISPLAY=f":{fake}"),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Quiet for two seconds once something was sent.
        while not relay.to_server or time.monotonic() - relay.to_server[-1] < 2.0:
            time.sleep(0.05)
            if time.monotonic() - began > 60:
                break
        last = relay.to_server[-1] if relay.to_server else time.monotonic()
        child.terminate()
        child.wait()
        return last - began
    finally:
        relay.close()


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    programs = [os.path.abspath(p) for p in sys.argv[1:3]]
    with tempfile.TemporaryDirectory(prefix="x-traffic-") as folder:
        make_table(folder)
        number = free_display()
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-ac"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(f"/tmp/.X11-unix/X{number}")
            real = f":{number}"
            results = {p: traffic(p, real, folder) for p in programs}
            names = [os.path.basename(p) for p in programs]
            print(f"{ROWS} rows x 10 columns; requests / round trips / request bytes "
                  f"(bytes from the server)")
            print("| action | " + " | ".join(names) + " |")
            print("|---|" + "---|" * len(names))
            for i, (name, counted, _) in enumerate(results[programs[0]]):
                if not counted:
                    continue
                cells = []
                for p in programs:
                    r, t, s, g = results[p][i][2]
                    cells.append(f"{r} / {t} / {s} ({g})")
                print(f"| {name} | " + " | ".join(cells) + " |")
            print(f"\nstart to the last request of the start, {DELAY * 1000:.0f} ms each way:")
            for p in programs:
                times = [start_time(p, number, folder) for _ in range(3)]
                print(f"  {os.path.basename(p)}: best {min(times):.3f} s, median "
                      f"{statistics.median(times):.3f} s ({', '.join(f'{t:.3f}' for t in times)})")
        finally:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
