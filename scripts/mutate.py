#!/usr/bin/env python3
"""Mutation run: makes single-point changes to the product code, the kind a
slip of the hand makes, and sees whether a test fails for each.

Called through scripts/mutate.sh, which says how to use it. The run works on
a copy of the tree (build-mutate/src), so the checkout is never changed; the
copy's file is put back after each mutant, also on Ctrl-C or an error.
"""
import argparse
import fcntl
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Which test folders link a product folder's library (tests/CMakeLists.txt).
TESTS_OF = {
    "core": ["core", "dataset", "data", "grid", "formstream"],
    "dataset": ["dataset", "data", "grid"],
    "data": ["data"],
    "grid": ["grid"],
    "formstream": ["formstream"],
    "toolkit": ["gui"],
    "ui": ["gui"],
}
GUI_FOLDERS = {"toolkit", "ui"}

# --- Finding mutants ------------------------------------------------------


def masked(text):
    """The text with comments, string and character literals blanked
    (same length, newlines kept), so that operators are looked for in code
    only."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = " "
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if text[k] != "\n":
                    out[k] = " "
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            for k in range(i + 1, j):
                if text[k] != "\n":
                    out[k] = " "
            i = j
        elif c in "\"'":
            # A digit separator is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        else:
            i += 1
    return "".join(out)


REL = {"==": "!=", "!=": "==", "<": "<=", "<=": "<", ">": ">=", ">=": ">"}
STATEMENT_START = re.compile(
    r"^(\+\+|--)?[A-Za-z_][\w]*(\(\))?((\.|->|::)[A-Za-z_]\w*(\(\))?|\[[^\]]*\])*"
    r"(\(.*\)|\s*(=|\+=|-=|\*=|/=|\|=|&=|<<=|>>=)\s.*|\+\+|--)?;$")
NOT_A_STATEMENT = re.compile(r"^(return|throw|break|continue|case|default|goto|using|typedef|delete|co_\w+)\b")
SIMPLE = r"[A-Za-z_][\w.]*(?:\(\))?"


def closing_paren(code, open_at):
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] == "(":
            depth += 1
        elif code[k] == ")":
            depth -= 1
            if depth == 0:
                return k
    return -1


def mutants_of_line(code, original):
    """(column, end, replacement, operator, what) for one line; code is the
    masked line, original the line itself."""
    found = []
    stripped = code.strip()
    if not stripped or stripped.startswith("#") or "static_assert" in code or "template" in code:
        return found
    # Comparisons and bounds: the operator one step off.
    for m in re.finditer(r"(?<= )(==|!=|<=|>=|<|>)(?= )", code):
        found.append((m.start(), m.end(), REL[m.group(1)], "comparison", f"{m.group(1)} -> {REL[m.group(1)]}"))
    # Swapped operands of a comparison or a difference of two names.
    for m in re.finditer(rf"(?<![\w.>)\]])({SIMPLE}) (<|>|<=|>=|-) ({SIMPLE})(?![\w(\[.])", code):
        a, op, b = m.group(1), m.group(2), m.group(3)
        if a != b and not a[0].isdigit():
            found.append((m.start(), m.end(), f"{b} {op} {a}", "swap", f"{a} {op} {b} -> {b} {op} {a}"))
    for m in re.finditer(r"(?<= )(&&|\|\|)(?= )", code):
        other = "||" if m.group(1) == "&&" else "&&"
        found.append((m.start(), m.end(), other, "logic", f"{m.group(1)} -> {other}"))
    for m in re.finditer(r"(?<= )([+-])(?= )", code):
        other = "-" if m.group(1) == "+" else "+"
        found.append((m.start(), m.end(), other, "arithmetic", f"{m.group(1)} -> {other}"))
    for m in re.finditer(r"\bstd::(min|max)\b", code):
        other = "max" if m.group(1) == "min" else "min"
        found.append((m.start(), m.end(), f"std::{other}", "swap", f"std::{m.group(1)} -> std::{other}"))
    # Constants: whole numbers one up and one down, yes and no swapped.
    for m in re.finditer(r"(?<![\w.'])(\d[\d']*)([uUlL]*)(?![\w.'])", code):
        digits = m.group(1).replace("'", "")
        if len(digits) > 1 and digits.startswith("0"):
            continue
        value = int(digits)
        for new in ([value + 1, value - 1] if value > 0 else [1]):
            found.append((m.start(), m.end(), f"{new}{m.group(2)}", "constant", f"{m.group(0)} -> {new}{m.group(2)}"))
    for m in re.finditer(r"\b(true|false)\b", code):
        other = "false" if m.group(1) == "true" else "true"
        found.append((m.start(), m.end(), other, "constant", f"{m.group(1)} -> {other}"))
    # Negated conditions.
    for m in re.finditer(r"\b(if|while) \(", code):
        start = m.end() - 1
        end = closing_paren(code, start)
        if end < 0:
            continue
        cond = original[start + 1 : end]
        found.append((start + 1, end, f"!({cond})", "negation", f"{m.group(1)} (...) -> {m.group(1)} (!(...))"))
    # Dropped statements: a call, an assignment or a step that fits on the line.
    if STATEMENT_START.match(stripped) and not NOT_A_STATEMENT.match(stripped):
        first = len(code) - len(code.lstrip())
        found.append((first, len(code.rstrip()), ";", "drop", "statement dropped"))
    elif re.fullmatch(r"(break|continue);", stripped):
        first = len(code) - len(code.lstrip())
        found.append((first, len(code.rstrip()), ";", "drop", f"{stripped} dropped"))
    return found


def mutants_of_file(path, rel):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    code_lines = masked(text).split("\n")
    lines = text.split("\n")
    result = []
    previous_ends_statement = True
    in_table = 0
    for number, (code, original) in enumerate(zip(code_lines, lines), start=1):
        stripped = code.strip()
        starts_statement = previous_ends_statement
        if stripped:
            previous_ends_statement = stripped.endswith((";", "{", "}", ":")) or stripped.startswith("#")
        if not starts_statement:
            continue
        for column, end, replacement, operator, what in mutants_of_line(code, original):
            result.append(
                {
                    "file": rel,
                    "line": number,
                    "column": column,
                    "end": end,
                    "replacement": replacement,
                    "operator": operator,
                    "what": what,
                }
            )
    return result


def product_files(folders):
    files = []
    for folder in folders:
        for dirpath, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith(".cpp"):
                    files.append(os.path.relpath(os.path.join(dirpath, name), ROOT))
    return sorted(files)


def choose(candidates, count, seed):
    """count mutants, at least one of each file while there are enough,
    the same ones for the same seed and sources."""
    rng = random.Random(seed)
    shuffled = candidates[:]
    rng.shuffle(shuffled)
    if count is None or count >= len(shuffled):
        chosen = shuffled
    else:
        chosen, seen = [], set()
        for m in shuffled:
            if m["file"] not in seen and len(chosen) < count:
                seen.add(m["file"])
                chosen.append(m)
        rest = [m for m in shuffled if m not in chosen]
        chosen += rest[: count - len(chosen)]
    # In the shuffled order, so that a run stopped early has a fair sample of
    # every folder.
    return chosen


def key(m):
    return f'{m["file"]}:{m["line"]}:{m["column"]}:{m["what"]}'


# --- Running them ---------------------------------------------------------


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace", **kw)


def sync_copy(src):
    """The tree as it is now (tracked and new files, not the ignored ones)
    copied to src; unchanged files keep their times, so builds stay
    incremental."""
    listed = run(["git", "-C", ROOT, "ls-files", "-co", "--exclude-standard", "-z"]).stdout
    names = [n for n in listed.split("\0") if n and os.path.exists(os.path.join(ROOT, n))]
    for name in names:
        source, copy = os.path.join(ROOT, name), os.path.join(src, name)
        with open(source, "rb") as f:
            content = shared_libraries(name, f.read())
        if os.path.exists(copy):
            with open(copy, "rb") as f:
                if f.read() == content:
                    continue
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        # A new time, so that the build takes the change.
        with open(copy, "wb") as f:
            f.write(content)
        shutil.copymode(source, copy)
    kept = set(names)
    for dirpath, _, files in os.walk(src):
        for f in files:
            rel = os.path.relpath(os.path.join(dirpath, f), src)
            if rel not in kept:
                os.remove(os.path.join(dirpath, f))


def shared_libraries(name, content):
    """The folders' libraries are built shared in the copy: a mutant then
    relinks one library, not every test program that links it."""
    if name.endswith("CMakeLists.txt"):
        content = re.sub(rb"add_library\((pv_(core|dataset|data|grid|formstream|toolkit)) STATIC", rb"add_library(\1 SHARED", content)
    return content


def test_binaries(build, folder_of_tests):
    names = []
    source_dir = os.path.join(ROOT, "tests", folder_of_tests)
    for name in sorted(os.listdir(source_dir)):
        if name.endswith("_test.cpp"):
            names.append(name[:-4])
    return names


def snake(name):
    return re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", name).lower()


def tests_for(rel):
    """The test programs that link the file's library, the likeliest first:
    the one named after the file, then those including its header."""
    folder = rel.split("/")[0]
    base = os.path.splitext(os.path.basename(rel))[0]
    header = os.path.splitext(rel)[0] + ".h"
    ordered = []
    for tests_folder in TESTS_OF[folder]:
        for name in test_binaries(None, tests_folder):
            with open(os.path.join(ROOT, "tests", tests_folder, name + ".cpp"), encoding="utf-8") as f:
                source = f.read()
            rank = 2
            if name == snake(base) + "_test":
                rank = 0
            elif f'#include "{header}"' in source:
                rank = 1
            ordered.append((rank, TESTS_OF[folder].index(tests_folder), name, tests_folder))
    ordered.sort()
    return [(name, tests_folder) for _, _, name, tests_folder in ordered]


def binary_path(build, name, tests_folder):
    sub = "tests/gui" if tests_folder == "gui" else "tests"
    return os.path.join(build, sub), os.path.join(build, sub, name)


def build_target(build, target):
    r = run(["ninja", "-C", build, target])
    return r.returncode == 0, r.stdout


def run_test(build, name, tests_folder, timeout):
    cwd, path = binary_path(build, name, tests_folder)
    try:
        r = subprocess.run(
            [path, "--gtest_fail_fast", "--gtest_brief=1"],
            cwd=cwd,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            text=True,
            errors="replace",
            timeout=timeout,
            start_new_session=True,
        )
    except subprocess.TimeoutExpired:
        return "timeout", f"{name} (timed out)"
    if r.returncode == 0:
        return "passed", ""
    failed = re.findall(r"^\[  FAILED  \] ([\w/.]+)", r.stdout, re.M)
    if failed:
        return "killed", failed[0]
    running = re.findall(r"^\[ RUN      \] ([\w/.]+)", r.stdout, re.M)
    where = running[-1] if running else name
    return "killed", f"{where} (status {r.returncode})"


def configure(build, src, gui):
    if os.path.exists(os.path.join(build, "build.ninja")):
        return
    flags = [
        "cmake",
        "-S",
        src,
        "-B",
        build,
        "-G",
        "Ninja",
        "-DCMAKE_BUILD_TYPE=Mutate",
        # Quick to compile, fast enough to run, and no debug information to link.
        "-DCMAKE_CXX_FLAGS_MUTATE=-O1",
        "-DCMAKE_C_FLAGS_MUTATE=-O1",
        f"-DPARTSVIEW_GUI={'ON' if gui else 'OFF'}",
        "-DPARTSVIEW_BENCH=OFF",
        # A test program is not linked again when only a library changed.
        "-DCMAKE_LINK_DEPENDS_NO_SHARED=ON",
        "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache",
        "-DCMAKE_C_COMPILER_LAUNCHER=ccache",
    ]
    subprocess.run(flags, check=True, stdout=subprocess.DEVNULL)


def write_table(path, rows):
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write("# place\toperator\tmutant\tresult\tkilled by\n")
        for m in sorted(rows, key=lambda m: (m["file"], m["line"], m["column"], m["what"])):
            f.write(f'{m["file"]}:{m["line"]}\t{m["operator"]}\t{m["what"]} @{m["column"]}\t{m["result"]}\t{m.get("by", "")}\n')
    os.replace(path + ".part", path)


def summary(rows):
    by_folder = {}
    for m in rows:
        folder = m["file"].split("/")[0]
        s = by_folder.setdefault(folder, {"killed": 0, "survived": 0, "invalid": 0})
        s["killed" if m["result"] in ("killed", "timeout") else m["result"]] += 1
    lines = ["folder      mutants  killed  survived  not compiled  kill rate"]
    for folder, s in sorted(by_folder.items()):
        valid = s["killed"] + s["survived"]
        rate = f'{100.0 * s["killed"] / valid:5.1f}%' if valid else "  -"
        lines.append(f'{folder:<11} {valid:7}  {s["killed"]:6}  {s["survived"]:8}  {s["invalid"]:12}  {rate}')
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(prog="mutate.sh", description=__doc__)
    p.add_argument("folders", nargs="*", default=["data", "dataset", "grid"])
    p.add_argument("--quick", type=int, metavar="N", help="a random N mutants (seed from the clock unless --seed)")
    p.add_argument("--count", type=int, metavar="N", help="N mutants over the folders (default: all of them)")
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--file", action="append", default=[], help="only this product file (repeatable)")
    p.add_argument("--rerun", metavar="TABLE", help="only the survivors of an earlier table")
    p.add_argument("--timeout", type=int, default=120, help="seconds for one test program")
    p.add_argument("--out", default=None, help="table file (default build-mutate/<folders>.tsv)")
    p.add_argument("--resume", action="store_true", help="keep the results the table has, run the rest")
    p.add_argument("--tests-at", metavar="REV", help="run the tests as they were at git revision REV")
    p.add_argument("--list", action="store_true", help="print the chosen mutants and stop")
    args = p.parse_args()

    seed = args.seed
    if seed is None:
        seed = int(time.time()) if args.quick else 36
    count = args.quick if args.quick else args.count
    files = [f for f in product_files(args.folders) if not args.file or f in args.file]
    candidates = []
    for f in files:
        candidates += mutants_of_file(os.path.join(ROOT, f), f)
    chosen = choose(candidates, count, seed)
    if args.rerun:
        with open(args.rerun, encoding="utf-8") as f:
            wanted = set()
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if len(parts) >= 4 and parts[3] == "survived":
                    place, what = parts[0], parts[2]
                    wanted.add((place, what))
        chosen = [m for m in candidates if (f'{m["file"]}:{m["line"]}', f'{m["what"]} @{m["column"]}') in wanted]
    print(f"{len(candidates)} possible mutants in {len(files)} files; running {len(chosen)} (seed {seed})", flush=True)
    if args.list:
        for m in chosen:
            print(f'{m["file"]}:{m["line"]}\t{m["operator"]}\t{m["what"]} @{m["column"]}')
        return 0

    gui = any(f.split("/")[0] in GUI_FOLDERS for f in files)
    work = os.path.join(ROOT, "build-mutate")
    # The data side and the GTK build each have a copy of their own, so that
    # a run of each can go at the same time.
    src = os.path.join(work, "gui-src" if gui else "src")
    build = os.path.join(work, "gtk" if gui else "data-side")
    out = args.out or os.path.join(work, "-".join(args.folders) + ".tsv")
    pending = src + ".pending"
    os.makedirs(work, exist_ok=True)
    # Marked as made by a tool: the include-layer test skips its copies.
    with open(os.path.join(work, "CACHEDIR.TAG"), "w") as f:
        f.write("Signature: 8a477f597d28d172789f06886806bc55\n# made by scripts/mutate.sh\n")
    lock = open(src + ".lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        print(f"Another run works on {src}; wait for it to end.")
        return 2
    # A run stopped hard (kill -9) leaves its mutant in the copy: the copy
    # is made again from the tree below anyway.
    if os.path.exists(pending):
        os.remove(pending)
    sync_copy(src)
    if args.tests_at:
        # The tests as they were at that revision, against today's product
        # code: the figure before new tests.
        shutil.rmtree(os.path.join(src, "tests"))
        archive = subprocess.run(["git", "-C", ROOT, "archive", args.tests_at, "tests"], stdout=subprocess.PIPE, check=True)
        subprocess.run(["tar", "-x", "-m", "-C", src], input=archive.stdout, check=True)
    configure(build, src, gui)
    # Each test program is checked without a mutant the first time it would
    # kill one; one that fails even so kills nothing.
    print("Building the libraries without a mutant", flush=True)
    ok, log = build_target(build, "pv_data" if not gui else "pv_toolkit")
    if not ok:
        print(log[-4000:])
        return 2
    passes_unmutated = {}

    signal.signal(signal.SIGINT, on_signal)
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGHUP, on_signal)
    rows = []
    if args.resume and os.path.exists(out):
        # The mutants the table already has keep their results.
        done = {}
        with open(out, encoding="utf-8") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if len(parts) == 5 and not line.startswith("#"):
                    done[(parts[0], parts[2])] = parts
        for m in chosen:
            found = done.get((f'{m["file"]}:{m["line"]}', f'{m["what"]} @{m["column"]}'))
            if found:
                m["result"], m["by"] = found[3], found[4]
                rows.append(m)
        chosen = [m for m in chosen if "result" not in m]
        print(f"{len(rows)} mutants taken from {out}", flush=True)
    started = time.time()
    try:
        for i, m in enumerate(chosen, start=1):
            path = os.path.join(src, m["file"])
            with open(path, encoding="utf-8") as f:
                original = f.read()
            lines = original.split("\n")
            line = lines[m["line"] - 1]
            lines[m["line"] - 1] = line[: m["column"]] + m["replacement"] + line[m["end"] :]
            with open(pending, "w") as f:
                f.write(m["file"])
            try:
                with open(path, "w", encoding="utf-8") as f:
                    f.write("\n".join(lines))
                result, by = "survived", ""
                for name, tests_folder in tests_for(m["file"]):
                    if not passes_unmutated.get(name, True):
                        continue
                    ok, log = build_target(build, name)
                    if not ok:
                        result, by = "invalid", "does not compile"
                        break
                    state, by = run_test(build, name, tests_folder, args.timeout)
                    if state != "passed" and name not in passes_unmutated:
                        with open(path, "w", encoding="utf-8") as f:
                            f.write(original)
                        built, _ = build_target(build, name)
                        fine = built and run_test(build, name, tests_folder, args.timeout * 3)[0] == "passed"
                        passes_unmutated[name] = fine
                        if not fine:
                            print(f"  {name} fails without a mutant: left out", flush=True)
                        with open(path, "w", encoding="utf-8") as f:
                            f.write("\n".join(lines))
                    if state != "passed" and passes_unmutated.get(name, True):
                        result = state
                        break
                    by = ""
            finally:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(original)
                os.remove(pending)
            m["result"], m["by"] = result, by
            rows.append(m)
            elapsed = time.time() - started
            print(f'[{i}/{len(chosen)} {elapsed:5.0f}s] {m["file"]}:{m["line"]} {m["what"]}: {result} {by}', flush=True)
            write_table(out, rows)
    except Interrupted as e:
        print(f"Stopped ({e}); the copy's file is back as it was", flush=True)
    write_table(out, rows)
    print(f"\nTable: {out}\n")
    print(summary(rows))
    survivors = [m for m in rows if m["result"] == "survived"]
    if survivors:
        print("\nSurvivors:")
        for m in survivors:
            line = open(os.path.join(src, m["file"]), encoding="utf-8").read().split("\n")[m["line"] - 1].strip()
            print(f'  {m["file"]}:{m["line"]}  {m["what"]}  | {line}')
    return 0


if __name__ == "__main__":
    sys.exit(main())
