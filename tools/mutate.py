#!/usr/bin/env python3
"""Mutation testing of the game model.

Applies, one at a time, each single-line fault listed in tools/mutants.txt to
the model's source, rebuilds the unit tests in build-mutate/ (optimised, no
sanitizers) and runs them without the long soak (the read-only cases as an
unprivileged user, as the suite does). A mutant the tests catch
(a failing test, a crash, a hang, or a build error) is killed; one they pass
survives. The source is restored after each mutant, also when the run is
interrupted; a run killed outright restores it at the next start.

    tools/mutate.py                 # every mutant
    tools/mutate.py -k ball flow    # only mutants whose file or text holds a word
    tools/mutate.py --list          # the list, numbered
    tools/mutate.py --generated     # the generated set instead (see below)
    tools/mutate.py --generated -j 2   # two at a time, in two copies of the source

mutants.txt: one mutant a line, four fields split by tabs: the file, its exact
original text (found once in that file), the replacement, and what the fault
is. A description that starts with "equivalent:" names a fault no test can
see; it is not run and does not count. Lines starting with # are comments.

The generated set is made from the rule code as it is when the tool runs:
every relational operator swapped with its neighbour (< and <=, > and >=, ==
and !=) and every integer literal that is a whole operand of a comparison moved
by one either way, each alone. Comments, strings, characters and preprocessor
lines are left out, and an operator counts only with a space on either side,
as clang-format writes binary operators, which leaves out template brackets,
<<, >>, ->, <=> and operator== declarations. A mutant whose objects come out
byte for byte as the unmutated ones is equivalent by construction and is not
run. tools/equivalent_mutants.txt names the others no test can see, one a
line, four fields split by tabs: the file, the line's exact text (without its
indent), the mutation as --list prints it, and why; the tool reports entries
that no longer match any mutant.
"""

import argparse
import fcntl
import hashlib
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build-mutate"
LIST = ROOT / "tools" / "mutants.txt"
EQUIVALENTS = ROOT / "tools" / "equivalent_mutants.txt"
TEST_FILTER = "-Seeds/SoakTest.*"

# The model's rule code the generated mutants cover.
GENERATED_SOURCES = ("src/core/*.cpp", "src/core/*.h", "src/levels/*.cpp", "src/levels/*.h",
                     "src/powerups/*.cpp", "src/powerups/*.h", "src/settings/config.cpp",
                     "src/platform/numeric.cpp", "src/platform/scheduler.cpp")
SWAPS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}


class Mutant:
    """A hand-written mutant: an exact text, found once in its file, and its replacement."""

    def __init__(self, number, file, original, replacement, what):
        self.number, self.file, self.original = number, file, original
        self.replacement, self.what = replacement, what

    @property
    def equivalent(self):
        return self.what.startswith("equivalent:")

    def label(self):
        return f"{self.file}: {self.what}"

    def matches(self, word):
        return word in self.file or word in self.original or word in self.what

    def apply(self, text):
        count = text.count(self.original)
        if count != 1:
            return None, f"not applied: the original text occurs {count} times"
        return text.replace(self.original, self.replacement), None


class GeneratedMutant:
    """A generated mutant: one token of one line changed."""

    def __init__(self, file, line_number, line, column, old, new, ordinal):
        self.number, self.file, self.line_number = 0, file, line_number
        self.line, self.column, self.old, self.new = line, column, old, new
        # Which of the line's equal changes this is, when the line has more than one.
        self.ordinal = ordinal
        # Which of the file's lines of the same text this is, when it has more than one.
        self.alike = 0
        self.equivalent = False
        self.reason = ""

    @property
    def mutation(self):
        text = f"{self.old} -> {self.new}"
        if self.ordinal:
            text += f" ({self.ordinal})"
        if self.alike:
            text += f", alike line {self.alike}"
        return text

    @property
    def mutated_line(self):
        c = self.column
        return self.line[:c] + self.new + self.line[c + len(self.old):]

    def label(self):
        return f"{self.file}:{self.line_number}: {self.mutated_line.strip()}   [{self.mutation}]"

    def matches(self, word):
        return word in self.file or word in self.line or word in self.mutation

    def apply(self, text):
        lines = text.split("\n")
        i = self.line_number - 1
        if i >= len(lines) or lines[i] != self.line:
            return None, "not applied: the line has changed since the list was made"
        lines[i] = self.mutated_line
        return "\n".join(lines), None


# ---------------------------------------------------------------------------------------------
# The generated set


def blank_non_code(text):
    """The text with comments, string and char literals and preprocessor lines turned into
    spaces (newlines kept), so that offsets into it are offsets into the source."""
    out = list(text)
    n = len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    i, line_start = 0, True
    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if line_start and c == "#":  # #include <...>, #pragma: no code to mutate
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.compile(r'R"([^(\s]*)\(').match(text, i)
            close = ")" + m.group(1) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end + len(close)
            blank(i, end)
            i = end
        elif c == '"' or (c == "'" and not digit_separator(text, i)):
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            blank(i, k + 1)
            i = k + 1
        else:
            i += 1
    return "".join(out)


def digit_separator(text, i):
    """Whether the quote at i separates the digits of a number (1'000)."""
    k = i
    while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "'."):
        k -= 1
    return k < i and text[k].isdigit()


OPERATOR = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
INTEGER = r"(?:0[xX][0-9a-fA-F']+|0[bB][01']+|[0-9][0-9']*)[uUlL]*"
# An integer literal as a whole operand: after the operator, up to what ends the operand ...
RIGHT_LITERAL = re.compile(r"\s*(-?\s*" + INTEGER + r")(?![\w.'])(?=\s*(?:\)|;|,|\]|\}|\?|:|&&|\|\||$))")
# ... and before it, back to what begins one (read on the reversed text).
LEFT_BOUNDARY = re.compile(r"\s*(?:\(|,|\[|\{|;|\?|:|&&|\|\||=(?![=<>!])|nruter\b|$)")
LEFT_LITERAL = re.compile(r"\s*((?:[uUlL]*)(?:[0-9a-fA-F']+x0|[01']+b0|[0-9']+)(?:\s*-)?)(?![\w.'])")


def literal_value(token):
    t = token.replace("'", "").replace(" ", "").rstrip("uUlL")
    negative = t.startswith("-")
    t = t.lstrip("-")
    value = int(t, 0) if t[:2].lower() in ("0x", "0b") else int(t, 10)
    return -value if negative else value


def literal_text(token, value):
    """value written in the style of token: same base and suffix."""
    body = token.replace(" ", "")
    suffix = re.search(r"[uUlL]*$", body).group(0)
    digits = body.lstrip("-").rstrip("uUlL")
    sign = "-" if value < 0 else ""
    if digits[:2] in ("0x", "0X"):
        text = f"{sign}0x{abs(value):X}" if digits[2:].isupper() else f"{sign}0x{abs(value):x}"
    elif digits[:2] in ("0b", "0B"):
        text = f"{sign}0b{abs(value):b}"
    else:
        text = f"{sign}{abs(value)}"
    return text + suffix


def generate_for(file, text):
    code = blank_non_code(text)
    line_starts = [0] + [m.end() for m in re.finditer("\n", text)]
    lines = text.split("\n")
    found = []  # (offset, old, new)

    for m in OPERATOR.finditer(code):
        found.append((m.start(), m.group(1), SWAPS[m.group(1)]))
        right = RIGHT_LITERAL.match(code, m.end())
        if right and "\n" not in code[m.end():right.end(1)]:
            token = right.group(1)
            start = right.start(1)
            found += [(start, token, literal_text(token, literal_value(token) + d)) for d in (-1, 1)]
        before = code[max(0, m.start() - 200):m.start()][::-1]
        left = LEFT_LITERAL.match(before)
        if left and "\n" not in left.group(0) and LEFT_BOUNDARY.match(before, left.end()):
            token = left.group(1)[::-1]
            start = m.start() - left.end(1)
            found += [(start, token, literal_text(token, literal_value(token) + d)) for d in (-1, 1)]

    mutants, seen = [], {}
    for offset, old, new in sorted(found):
        number = next(i for i in range(len(line_starts) - 1, -1, -1) if line_starts[i] <= offset)
        line = lines[number]
        key = (number, old, new)
        seen[key] = seen.get(key, 0) + 1
        mutants.append(GeneratedMutant(file, number + 1, line, offset - line_starts[number], old,
                                       new, seen[key]))
    # Number a change only when its line has the same change more than once, and a
    # line only when the file has others of the same text.
    alike = {}
    for number, line in enumerate(lines):
        alike.setdefault(line.strip(), []).append(number + 1)
    for m in mutants:
        if seen[(m.line_number - 1, m.old, m.new)] == 1:
            m.ordinal = 0
        same = alike[m.line.strip()]
        if len(same) > 1:
            m.alike = same.index(m.line_number) + 1
    return mutants


def generated_files(root):
    files = set()
    for pattern in GENERATED_SOURCES:
        files.update(p.relative_to(root).as_posix() for p in root.glob(pattern))
    return sorted(files)


def generate(root=ROOT):
    # A run going on holds one file mutated: the list is made from its original.
    originals = {}
    backup = BUILD / "mutant-backup"
    if backup.exists() and backup.with_suffix(".path").exists():
        originals[backup.with_suffix(".path").read_text(encoding="utf-8")] = backup.read_bytes()
    mutants = []
    for file in generated_files(root):
        text = originals.get(file) or (root / file).read_bytes()
        mutants += generate_for(file, text.decode("utf-8"))
    for number, m in enumerate(mutants, 1):
        m.number = number
    return mutants


def read_fields(path):
    """The lines of a list file as (line number, its four tab-separated fields),
    blank lines and # comments left out."""
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4:
            sys.exit(f"{path.name}:{number}: needs 4 tab-separated fields, has {len(fields)}")
        yield number, fields


def read_equivalents():
    """The named equivalent mutants: (file, line text, mutation) -> reason."""
    entries = {}
    if not EQUIVALENTS.exists():
        return entries
    for number, (file, text, mutation, reason) in read_fields(EQUIVALENTS):
        entries[(file, text.strip(), mutation.strip())] = (number, reason)
    return entries


def mark_equivalents(mutants):
    """Marks the mutants equivalent_mutants.txt names; returns the entries naming none."""
    entries = read_equivalents()
    used = set()
    for m in mutants:
        key = (m.file, m.line.strip(), m.mutation)
        if key in entries:
            m.equivalent, m.reason = True, entries[key][1]
            used.add(key)
    return [(entries[k][0], k) for k in entries if k not in used]


# ---------------------------------------------------------------------------------------------
# Hand-written list


def unescape(text):
    return text.replace("\\t", "\t").replace("\\n", "\n")


def read_list():
    mutants = []
    for _, (file, original, replacement, what) in read_fields(LIST):
        mutants.append(Mutant(len(mutants) + 1, file, unescape(original), unescape(replacement), what))
    return mutants


# ---------------------------------------------------------------------------------------------
# Building and running


class Interrupted(Exception):
    pass


class Worker:
    """A source tree and its build folder, where one mutant at a time is built and run.
    The first is the working tree itself; the others are copies of it under build-mutate/."""

    def __init__(self, index):
        self.index = index
        self.source = ROOT if index == 0 else BUILD / f"copy-{index}"
        self.build = BUILD if index == 0 else self.source / "build-mutate"
        self.backup = self.build / "mutant-backup"  # the original of the file being mutated
        self.objects = {}  # object path -> (mtime, size, digest)
        self.baseline = {}  # object path -> digest, unmutated
        self.processes = set()
        self.lock = threading.Lock()

    def restore_leftover(self):
        """Puts back a file a killed run left mutated."""
        if not self.backup.exists():
            return
        target = self.source / self.backup.with_suffix(".path").read_text(encoding="utf-8")
        target.write_bytes(self.backup.read_bytes())
        self.backup.unlink()
        print(f"restored {target.relative_to(ROOT)} from an interrupted run")

    def sync(self):
        """Makes a copy's source the same as the working tree's (tracked and new files)."""
        if self.index == 0:
            return
        listed = subprocess.run(["git", "ls-files", "-z", "-c", "-o", "--exclude-standard"],
                                cwd=ROOT, check=True, capture_output=True).stdout
        for name in filter(None, listed.decode("utf-8").split("\0")):
            src, dst = ROOT / name, self.source / name
            if not src.is_file():
                continue
            data = src.read_bytes()
            if dst.is_file() and dst.read_bytes() == data:
                continue
            dst.parent.mkdir(parents=True, exist_ok=True)
            dst.write_bytes(data)
            shutil.copymode(src, dst)

    def run(self, cmd, timeout=None, quiet=True):
        out = subprocess.DEVNULL if quiet else None
        # A group of its own, so that a hang or an interrupt ends all of it.
        process = subprocess.Popen(cmd, cwd=self.source, stdout=out, stderr=out,
                                   start_new_session=True)
        with self.lock:
            self.processes.add(process)
        try:
            return process.wait(timeout=timeout)
        except BaseException:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            raise
        finally:
            with self.lock:
                self.processes.discard(process)

    def kill_all(self):
        with self.lock:
            for process in self.processes:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass

    def configure_and_build(self):
        if not (self.build / "build.ninja").exists():
            launcher = ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"] if shutil.which("ccache") else []
            code = self.run(["cmake", "-S", ".", "-B", str(self.build), "-G", "Ninja",
                             "-DCMAKE_BUILD_TYPE=None", "-DCMAKE_CXX_FLAGS=-O1",
                             "-DVORLEN_TESTS=ON", "-DVORLEN_SANITIZE=OFF"] + launcher,
                            quiet=False)
            if code:
                sys.exit("cmake failed")
        return self.run(["cmake", "--build", str(self.build), "-j2", "--target", "unit_tests"])

    def object_files(self):
        for folder in ("CMakeFiles", "tests/CMakeFiles"):
            yield from (self.build / folder).rglob("*.o")

    def digests(self):
        """Every object's (modification time, digest), the digest read again only where the
        file has changed."""
        result = {}
        for path in self.object_files():
            stat = path.stat()
            known = self.objects.get(path)
            if not known or known[:2] != (stat.st_mtime_ns, stat.st_size):
                digest = hashlib.sha256(path.read_bytes()).hexdigest()
                known = self.objects[path] = (stat.st_mtime_ns, stat.st_size, digest)
            result[path] = (known[0], known[2])
        return result

    def code(self):
        return {path: digest for path, (_, digest) in self.digests().items()}

    def prepare(self):
        """Builds the unmutated source and records its objects."""
        self.build.mkdir(parents=True, exist_ok=True)
        self.restore_leftover()
        self.sync()
        if self.configure_and_build() != 0:
            sys.exit("the unmutated source does not build")
        self.baseline = self.code()

    def run_tests(self, timeout, fail_fast=True):
        unit_tests = str(self.build / "tests" / "unit_tests")
        cmd = [unit_tests, f"--gtest_filter={TEST_FILTER}"]
        if fail_fast:
            cmd.append("--gtest_fail_fast")
        try:
            result = self.run(cmd, timeout=timeout)
            # Root writes wherever it likes, so there the read-only cases skip;
            # the script the suite runs them with runs them as an unprivileged user.
            if result == 0 and os.geteuid() == 0:
                result = self.run(["bash", str(self.source / "tests/unit/read_only.sh"), unit_tests],
                                  timeout=timeout)
            return result
        except subprocess.TimeoutExpired:
            return "hang"

    def try_mutant(self, m, timeout):
        path = self.source / m.file
        source = path.read_bytes()
        mutated, error = m.apply(source.decode("utf-8"))
        if error:
            return error
        self.backup.with_suffix(".path").write_text(m.file, encoding="utf-8")
        self.backup.write_bytes(source)
        try:
            path.write_bytes(mutated.encode("utf-8"))
            before = self.digests()
            if self.configure_and_build() != 0:
                return "killed (build)"
            after = self.digests()
            if after == before:
                return "not applied: nothing was rebuilt"
            if self.code() == self.baseline:
                return "equivalent (same object code)"
            result = self.run_tests(timeout)
            if result == "hang":
                return "killed (hang)"
            return "survived" if result == 0 else "killed"
        finally:
            path.write_bytes(source)
            self.backup.unlink()


def run_all(mutants, jobs):
    """Tries the mutants, jobs at a time, in the working tree or (given jobs) in
    that many copies of it; yields (mutant, result) as each ends."""
    workers = [Worker(i) for i in range(1, jobs + 1)] if jobs else [Worker(0)]
    print(f"building the unit tests in build-mutate/ ({len(workers)} source tree(s)) ...",
          flush=True)
    for w in workers:
        w.prepare()
    start = time.monotonic()
    if workers[0].run_tests(600, fail_fast=False) != 0:
        sys.exit("the unit tests fail without any mutant")
    timeout = max(30.0, 10 * (time.monotonic() - start))

    todo, done = queue.Queue(), queue.Queue()
    for m in mutants:
        todo.put(m)
    stop = threading.Event()

    def work(worker):
        while not stop.is_set():
            try:
                m = todo.get_nowait()
            except queue.Empty:
                break
            try:
                done.put((m, worker.try_mutant(m, timeout)))
            except Exception as error:  # reported, and the run goes on without this worker
                done.put((m, f"not applied: {error}"))
                break
        done.put(None)

    threads = [threading.Thread(target=work, args=(w,), daemon=True) for w in workers[1:]]
    for t in threads:
        t.start()
    # The first worker runs here, in the main thread, so that an interrupt
    # restores its source through try_mutant's finally clause.
    try:
        helpers, main_has_work = len(threads), True
        while main_has_work or helpers:
            if main_has_work:
                try:
                    m = todo.get_nowait()
                except queue.Empty:
                    main_has_work = False
                else:
                    yield m, workers[0].try_mutant(m, timeout)
            while True:  # what the helpers have done; once this thread is idle, wait for it
                try:
                    item = done.get(block=not main_has_work and helpers > 0)
                except queue.Empty:
                    break
                if item is None:
                    helpers -= 1
                else:
                    yield item
                if not main_has_work:
                    break
    finally:
        stop.set()
        for w in workers[1:]:
            w.kill_all()
        for t in threads:
            t.join(timeout=60)
        for w in workers[1:]:
            w.restore_leftover()
    # The last mutant's file is back as it was: rebuild so build-mutate matches the source.
    workers[0].configure_and_build()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-k", nargs="*", default=[], help="only mutants matching any of these words")
    parser.add_argument("--list", action="store_true", help="print the mutants and stop")
    parser.add_argument("--generated", action="store_true",
                        help="the generated set of the rule code instead of tools/mutants.txt")
    parser.add_argument("--from", dest="start", type=int, default=1, metavar="N",
                        help="begin at mutant N (to go on with a run that was cut short)")
    parser.add_argument("-j", type=int, default=0, metavar="N",
                        help="N mutants at a time, each in a copy of the source under "
                        "build-mutate/, the working tree left alone (without -j: one at a "
                        "time, in the working tree)")
    args = parser.parse_args()

    BUILD.mkdir(exist_ok=True)
    stale = []
    if args.generated:
        mutants = generate()
        stale = mark_equivalents(mutants)
    else:
        mutants = read_list()
    if args.k:
        mutants = [m for m in mutants if any(m.matches(w) for w in args.k)]
    if args.list:
        for m in mutants:
            tag = "  (equivalent)" if m.equivalent else ""
            print(f"{m.number:3}  {m.label()}{tag}")
        if args.generated:
            counts = {}
            for m in mutants:
                counts[m.file] = counts.get(m.file, 0) + 1
            print()
            for file, count in counts.items():
                print(f"{count:5}  {file}")
            print(f"{len(mutants):5}  in all")
        for number, key in stale:
            print(f"{EQUIVALENTS.name}:{number}: matches no mutant: {key[0]}: {key[1]}  [{key[2]}]")
        return 1 if stale else 0

    # One run at a time: the source it mutates and its build folders are its own.
    lock = open(BUILD / "lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit("another mutation run is going on in this tree")
    # An interrupt ends the run through the finally clauses, which restore the source.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))
    Worker(0).restore_leftover()
    if args.generated:  # the list again, now from the source as restored
        mutants = generate()
        stale = mark_equivalents(mutants)
        mutants = [m for m in mutants if any(m.matches(w) for w in args.k) or not args.k]
    if args.start > 1:
        mutants = [m for m in mutants if m.number >= args.start]

    survivors, killed, tried, equivalent, same_code, broken = [], 0, 0, [], [], []
    to_run = []
    for m in mutants:
        (equivalent if m.equivalent else to_run).append(m)
    # A header rebuilds much of the tree: those go last, after the quick ones.
    to_run.sort(key=lambda m: (m.file.endswith(".h"), m.number))
    for m, result in run_all(to_run, max(0, args.j)):
        print(f"{m.number:3} {result:16} {m.label()}", flush=True)
        if result.startswith("not applied"):
            broken.append(m)
            continue
        if result.startswith("equivalent"):
            same_code.append(m)
            continue
        tried += 1
        if result == "survived":
            survivors.append(m)
        else:
            killed += 1

    print()
    for heading, listed in (("survivors:", survivors),
                            (f"{len(same_code)} equivalent by identical object code:", same_code),
                            (f"{len(equivalent)} named equivalent, not run:", equivalent),
                            ("not applied (fix the list):", broken)):
        if listed:
            print(heading)
            for m in sorted(listed, key=lambda m: m.number):
                print(f"  {m.number:3} {m.label()}")
    for number, key in stale:
        print(f"{EQUIVALENTS.name}:{number}: matches no mutant: {key[0]}: {key[1]}  [{key[2]}]")
    if tried:
        line = f"killed {killed} of {tried} ({100.0 * killed / tried:.1f} %)"
        if args.generated:
            line += (f"; {len(same_code)} equivalent by identical object code, "
                     f"{len(equivalent)} named equivalent")
        print(line)
    return 1 if broken or stale else 0


if __name__ == "__main__":
    sys.exit(main())
