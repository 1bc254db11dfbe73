#!/usr/bin/env python3
"""Mutation testing of the game model.

Applies, one at a time, each single-line fault listed in tools/mutants.txt to
the model's source, rebuilds the unit tests in build-mutate/ (optimised, no
sanitizers) and runs them without the long soak. A mutant the tests catch
(a failing test, a crash, a hang, or a build error) is killed; one they pass
survives. The source is restored after each mutant, also when the run is
interrupted; a run killed outright restores it at the next start.

    tools/mutate.py                 # every mutant
    tools/mutate.py -k ball flow    # only mutants whose file or text holds a word
    tools/mutate.py --list          # the list, numbered

mutants.txt: one mutant a line, four fields split by tabs: the file, its exact
original text (found once in that file), the replacement, and what the fault
is. A description that starts with "equivalent:" names a fault no test can
see; it is not run and does not count. Lines starting with # are comments.
"""

import argparse
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build-mutate"
BACKUP = BUILD / "mutant-backup"  # the original of the file being mutated
LIST = ROOT / "tools" / "mutants.txt"
TEST_FILTER = "-Seeds/SoakTest.*"


class Mutant:
    def __init__(self, number, file, original, replacement, what):
        self.number, self.file, self.original = number, file, original
        self.replacement, self.what = replacement, what

    @property
    def equivalent(self):
        return self.what.startswith("equivalent:")


def unescape(text):
    return text.replace("\\t", "\t").replace("\\n", "\n")


def read_list():
    mutants = []
    for number, line in enumerate(LIST.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4:
            sys.exit(f"{LIST.name}:{number}: needs 4 tab-separated fields, has {len(fields)}")
        file, original, replacement, what = fields
        mutants.append(Mutant(len(mutants) + 1, file, unescape(original), unescape(replacement), what))
    return mutants


def restore_leftover():
    """Puts back a file a killed run left mutated."""
    if not BACKUP.exists():
        return
    target = ROOT / BACKUP.with_suffix(".path").read_text(encoding="utf-8")
    target.write_bytes(BACKUP.read_bytes())
    BACKUP.unlink()
    print(f"restored {target.relative_to(ROOT)} from an interrupted run")


def run(cmd, timeout=None, quiet=True):
    out = subprocess.DEVNULL if quiet else None
    return subprocess.run(cmd, cwd=ROOT, stdout=out, stderr=out, timeout=timeout).returncode


def configure_and_build():
    if not (BUILD / "build.ninja").exists():
        code = run(["cmake", "-S", ".", "-B", str(BUILD), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=None", "-DCMAKE_CXX_FLAGS=-O1",
                    "-DVORLEN_TESTS=ON", "-DVORLEN_SANITIZE=OFF"], quiet=False)
        if code:
            sys.exit("cmake failed")
    return run(["cmake", "--build", str(BUILD), "-j2", "--target", "unit_tests"])


def run_tests(timeout):
    try:
        return run([str(BUILD / "tests" / "unit_tests"), f"--gtest_filter={TEST_FILTER}"],
                   timeout=timeout)
    except subprocess.TimeoutExpired:
        return "hang"


def try_mutant(m, timeout):
    path = ROOT / m.file
    source = path.read_bytes()
    text = source.decode("utf-8")
    count = text.count(m.original)
    if count != 1:
        return f"not applied: the original text occurs {count} times"
    BACKUP.with_suffix(".path").write_text(m.file, encoding="utf-8")
    BACKUP.write_bytes(source)
    try:
        path.write_bytes(text.replace(m.original, m.replacement).encode("utf-8"))
        if configure_and_build() != 0:
            return "killed (build)"
        result = run_tests(timeout)
        if result == "hang":
            return "killed (hang)"
        return "survived" if result == 0 else "killed"
    finally:
        path.write_bytes(source)
        BACKUP.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-k", nargs="*", default=[], help="only mutants matching any of these words")
    parser.add_argument("--list", action="store_true", help="print the mutants and stop")
    args = parser.parse_args()

    # An interrupt ends the run through the finally clauses, which restore the source.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))
    BUILD.mkdir(exist_ok=True)
    restore_leftover()

    mutants = read_list()
    if args.k:
        mutants = [m for m in mutants
                   if any(w in m.file or w in m.original or w in m.what for w in args.k)]
    if args.list:
        for m in mutants:
            print(f"{m.number:3}  {m.file}: {m.what}")
        return 0

    print("building the unit tests in build-mutate/ ...", flush=True)
    if configure_and_build() != 0:
        sys.exit("the unmutated source does not build")
    start = time.monotonic()
    if run_tests(600) != 0:
        sys.exit("the unit tests fail without any mutant")
    timeout = max(30.0, 10 * (time.monotonic() - start))

    survivors, killed, tried, equivalent, broken = [], 0, 0, [], []
    for m in mutants:
        if m.equivalent:
            equivalent.append(m)
            continue
        result = try_mutant(m, timeout)
        print(f"{m.number:3} {result:16} {m.file}: {m.what}", flush=True)
        if result.startswith("not applied"):
            broken.append(m)
            continue
        tried += 1
        if result == "survived":
            survivors.append(m)
        else:
            killed += 1
    # The last mutant's file is back as it was: rebuild so build-mutate matches the source.
    configure_and_build()

    print()
    for heading, mutants in (("survivors:", survivors),
                             (f"{len(equivalent)} equivalent, not run:", equivalent),
                             ("not applied (fix the list):", broken)):
        if mutants:
            print(heading)
            for m in mutants:
                print(f"  {m.number:3} {m.file}: {m.what}")
    if tried:
        print(f"killed {killed} of {tried} ({100.0 * killed / tried:.1f} %)")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
