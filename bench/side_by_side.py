#!/usr/bin/env python3
"""Runs the model and paint benchmarks of two builds in turn and prints the ratios.

    bench/side_by_side.py OLD_BUILD NEW_BUILD [ROUNDS]

Both builds are Release builds with -DVORLEN_BENCHMARKS=ON (vorlen_bench,
paint_bench and run_bench built). Each round runs every benchmark program of
the one build and then of the other, the order swapped from round to round, so
that both see the same machine. For each benchmark it prints the new build's
CPU time per iteration as a ratio to the old build's: the median of the
rounds' ratios and their range. Below 1 the new build is faster.
"""

import json
import statistics
import subprocess
import sys
from pathlib import Path

PROGRAMS = ["vorlen_bench", "paint_bench", "run_bench"]


def run(build, program):
    """One run of a benchmark program: {benchmark name: CPU time per iteration}."""
    out = subprocess.run(
        [str(Path(build) / "bench" / program), "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True,
        env={"QT_QPA_PLATFORM": "offscreen", "PATH": "/usr/bin:/bin"}).stdout
    return {b["name"]: b["cpu_time"] for b in json.loads(out)["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"}


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old, new = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    ratios = {}
    for r in range(rounds):
        for program in PROGRAMS:
            order = [old, new] if r % 2 == 0 else [new, old]
            times = {build: run(build, program) for build in order}
            for name, t in times[new].items():
                if name in times[old] and times[old][name] > 0:
                    ratios.setdefault((program, name), []).append(t / times[old][name])
        print(f"round {r + 1} of {rounds} done", file=sys.stderr, flush=True)
    width = max(len(name) for _, name in ratios)
    print(f"{'benchmark':{width}}  new/old (median, range over {rounds} rounds)")
    for (program, name), values in ratios.items():
        print(f"{name:{width}}  ×{statistics.median(values):.2f}  "
              f"({min(values):.2f}–{max(values):.2f})")


if __name__ == "__main__":
    main()
