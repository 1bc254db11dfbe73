#!/usr/bin/env python3
"""Records a PulseAudio source (raw 16-bit mono samples at 44100 Hz) into a
file, and writes beside it (<file>.start) the wall-clock time of its first
sample, so that the recording can be lined up with times the game reports.

Usage: record_sink.py <source> <file>
Prints "recording" once the first samples have come. Ends when the source
ends (the server went away) or on SIGTERM.

The time of the first sample is taken as the smallest of (arrival time of a
block - length of all samples so far): a block that arrives late (a busy
machine) only makes its own estimate later, never earlier, so the smallest
estimate is the closest one."""
import os
import signal
import subprocess
import sys
import time

RATE = 44100


def main():
    source, path = sys.argv[1], sys.argv[2]
    parec = subprocess.Popen(
        ["parec", "--raw", "--device=" + source, "--format=s16le", "--rate=%d" % RATE,
         "--channels=1", "--latency-msec=10"],
        stdout=subprocess.PIPE, bufsize=0)
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(1))
    start = None
    samples = 0
    with open(path, "wb") as out:
        while not stopping:
            try:
                block = parec.stdout.read(4096)
            except InterruptedError:
                continue
            now = time.time()
            if not block:
                break
            out.write(block)
            out.flush()
            samples += len(block) // 2
            estimate = now - samples / RATE
            if start is None:
                print("recording", flush=True)
            if start is None or estimate < start:
                start = estimate
                with open(path + ".start.tmp", "w") as f:
                    f.write("%.6f\n" % start)
                os.replace(path + ".start.tmp", path + ".start")
    parec.terminate()
    parec.wait()


if __name__ == "__main__":
    main()
