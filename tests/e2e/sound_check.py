#!/usr/bin/env python3
"""Finds the game's sounds in a recording of the sound server's null sink.

Usage: sound_check.py <recording> <game stderr> <sounds folder> [<from> [<to>]]

<recording> holds raw 16-bit mono samples at 44100 Hz and <recording>.start
the wall-clock time of its first sample (record_sink.py). The game's stderr
holds its trace (VORLEN_TRACE_SOUND): "sound <time> played <n>" for each
sound it handed to the sound server. Only the sounds played between <from>
and <to> (wall-clock seconds) are looked for.

The sink takes the game's own format, so a sound reaches the recording sample
for sample: it is found where pieces of its wave file stand in the recording.
A busy machine may starve the sound server for a moment (the sink then plays
a gap of silence inside the sound), so several short pieces of its opening
are looked for, and any one of them places the sound. Each sound must start
between EARLY seconds before and LATE seconds after the moment the game
played it, and sound nearly as loud as its file, far above silence; the recording must be silent before
the first sound and after the last one has ended. Prints a line for each
sound (its delay and energy) and for the silences, and exits 1 when a sound
is missing, out of time or too quiet, or a silence is not.
"""
import math
import sys
import wave
from array import array

RATE = 44100
EARLY = 0.05  # the sound's time is taken just before it goes to the mixer
LATE = 0.5  # generous: a busy machine may be slow to mix and pass it on
HELD_BACK = 3.0  # the longest a sound before those looked at is looked for
GAPS = 1  # seconds of silence a starved sink may put inside one sound, at most
PIECE = 64  # samples in each piece looked for (1.5 ms)
PIECES = 12  # pieces over the sound's first 100 ms
CUT_AT_ONCE = 0.03  # a sound followed this soon by the next may never sound
SILENT_MARGIN = 0.25  # left out around the sounds when the silence is measured
SILENCE_DBFS = -70.0  # the sink's silence is digital: every sample 0
# A sound may come through with gaps (see above), but never this much quieter
# than its file.
QUIETER = 12.0

SOUND_FILES = ["Boing", "Bassdrum", "Wowpulse", "Effect", "Bang", "Swordswi", "Saucer",
               "Padexplo", "Glass", "Tank", "Byeball"]


def dbfs(samples):
    if len(samples) == 0:
        return float("-inf")
    power = sum(x * x for x in samples) / len(samples)
    return 10 * math.log10(power / 32768.0 ** 2) if power > 0 else float("-inf")


def read_samples(data):
    samples = array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def read_wave(path):
    with wave.open(path, "rb") as w:
        assert w.getframerate() == RATE and w.getnchannels() == 1 and w.getsampwidth() == 2, path
        return read_samples(w.readframes(w.getnframes()))


def played(trace_path, start, end):
    events = []
    with open(trace_path, errors="replace") as f:
        for line in f:
            words = line.split()
            if len(words) >= 4 and words[0] == "sound" and words[2] == "played":
                t = float(words[1])
                if start <= t <= end:
                    events.append((t, int(words[3])))
    return events


def pieces(w):
    """(offset, bytes) of the pieces of a sound's first 100 ms that are not
    near silence, so that each is found only where the sound is."""
    out = []
    step = RATE // 10 // PIECES
    for offset in range(0, min(len(w) - PIECE, RATE // 10), step):
        piece = w[offset : offset + PIECE]
        if max(abs(x) for x in piece) >= 1000:
            out.append((offset, piece.tobytes()))
    return out


def find_onset(raw, w, lo, hi):
    """The earliest start of sound w that one of its pieces gives within
    samples lo..hi of the recording, or None."""
    best = None
    for offset, piece in pieces(w):
        at = raw.find(piece, (lo + offset) * 2, (hi + offset + PIECE) * 2)
        while at >= 0 and at % 2:
            at = raw.find(piece, at + 1, (hi + offset + PIECE) * 2)
        if at >= 0 and (best is None or at // 2 - offset < best):
            best = at // 2 - offset
    return best


def held_back(raw, w, heard, onset):
    """How many samples later than its file the first `heard` samples of sound
    w, started at `onset`, end in the recording: the gaps of silence a starved
    sink played inside it (0 when none). Found from pieces along the whole of
    it, each looked for at most GAPS seconds after its place."""
    latest = 0
    for offset in range(0, heard - PIECE, RATE // 100):
        piece = w[offset : offset + PIECE]
        if max(abs(x) for x in piece) < 200:
            continue
        at = raw.find(piece.tobytes(), (onset + offset) * 2, (onset + offset + GAPS * RATE + PIECE) * 2)
        while at >= 0 and at % 2:
            at = raw.find(piece.tobytes(), at + 1, (onset + offset + GAPS * RATE + PIECE) * 2)
        if at >= 0:
            latest = max(latest, at // 2 - onset - offset)
    return latest


def loud_stretches(rec, a, b, t0):
    """Where samples a..b of the recording are not silent: each stretch of
    non-zero samples (gaps under 10 ms joined) as wall-clock start, length and
    peak, for a failure's message."""
    out, start, last, peak = [], None, None, 0
    for i in range(a, b):
        if rec[i] != 0:
            if start is None or i - last > RATE // 100:
                if start is not None:
                    out.append((start, last, peak))
                start, peak = i, 0
            last, peak = i, max(peak, abs(rec[i]))
    if start is not None:
        out.append((start, last, peak))
    return ", ".join("%.3f +%.0f ms (peak %d)" % (t0 + s / RATE, (e - s) * 1000 / RATE, p)
                     for s, e, p in out[:5])


def main():
    rec_path, trace_path, sounds = sys.argv[1:4]
    start = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
    end = float(sys.argv[5]) if len(sys.argv) > 5 else float("inf")
    raw = open(rec_path, "rb").read()
    raw = raw[: len(raw) // 2 * 2]
    rec = read_samples(raw)
    t0 = float(open(rec_path + ".start").read())
    rec_end = t0 + len(rec) / RATE
    waves = {n + 1: read_wave("%s/%s.wav" % (sounds, name)) for n, name in enumerate(SOUND_FILES)}

    events = played(trace_path, max(start, t0 + EARLY), min(end, rec_end - LATE))
    if not events:
        print("no sound played while recording")
        return 1
    ok = True
    first_onset = None
    last_end = 0
    for i, (t, n) in enumerate(events):
        w = waves[n]
        next_t = events[i + 1][0] if i + 1 < len(events) else float("inf")
        if next_t - t < CUT_AT_ONCE:
            # The mixer may take both in one buffer: only the second is heard.
            print("sound %2d at %.3f: cut off at once by the next" % (n, t))
            continue
        lo = max(0, int((t - t0 - EARLY) * RATE))
        hi = min(len(rec), int((t - t0 + LATE) * RATE))
        onset = find_onset(raw, w, lo, hi)
        if onset is None:
            print("sound %2d at %.3f: not in the recording within %.2f s (%.1f dBFS there)"
                  % (n, t, LATE, dbfs(rec[lo:hi])))
            ok = False
            continue
        delay = t0 + onset / RATE - t
        # Its energy from its start until it ends or the next one cuts it off,
        # against the file's own over the same stretch.
        heard = len(w) if next_t == float("inf") else min(len(w), int((next_t - t) * RATE))
        energy = dbfs(rec[onset : onset + heard])
        own = dbfs(w[:heard])
        line = "sound %2d at %.3f: heard %+4.0f ms after, %6.1f dBFS (the file: %6.1f)" % (
            n, t, delay * 1000, energy, own)
        if energy < own - QUIETER:
            line += "  TOO QUIET"
            ok = False
        # The silence since the last one ended, when there was one (shown, not
        # judged: a sound the sink played with a gap ends later than its file).
        a, b = last_end + int(0.02 * RATE), onset - int(0.02 * RATE)
        if first_onset is not None and b - a >= RATE // 20:
            line += "; silence before: %.2f s at %6.1f dBFS" % ((b - a) / RATE, dbfs(rec[a:b]))
        print(line)
        if first_onset is None:
            first_onset = onset
        last_end = max(last_end, onset + heard + held_back(raw, w, heard, onset))

    # The silence around the sounds: before the first, after the last, where
    # the game played nothing else (a sound played outside the times looked at
    # may still sound when they start, or come before they end). Each sound
    # ends where the recording has its end: a sink starved for a moment on a
    # busy machine plays gaps of silence inside a sound, which then ends later
    # than its file. A sound played before the first one looked at is looked
    # for too: just after the sound server (re)started, a loaded machine may
    # hold back the stream's first sound for longer than LATE.
    others = [(t, n) for t, n in played(trace_path, 0, float("inf")) if (t, n) not in events]
    before = []
    for t, n in others:
        if t >= events[0][0]:
            continue
        w = waves[n]
        end = t + len(w) / RATE + LATE
        lo = max(0, int((t - t0 - EARLY) * RATE))
        hi = min(len(rec), int((t - t0 + HELD_BACK) * RATE))
        onset = find_onset(raw, w, lo, hi) if hi > lo else None
        if onset is not None:
            end = max(end, t0 + (onset + len(w) + held_back(raw, w, len(w), onset)) / RATE
                      + SILENT_MARGIN)
        before.append(end)
    after = [t - EARLY for t, n in others if t > events[-1][0]]
    margin = int(SILENT_MARGIN * RATE)
    quiet_from = max([0] + [int((t - t0) * RATE) for t in before])
    quiet_to = min([len(rec)] + [int((t - t0) * RATE) for t in after])
    for what, a, b in (("before the first sound", quiet_from, (first_onset or 0) - margin),
                       ("after the last sound", last_end + margin, quiet_to)):
        if b - a < RATE // 10:
            continue
        quiet = dbfs(rec[a:b])
        line = "silence %s: %.2f s at %6.1f dBFS" % (what, (b - a) / RATE, quiet)
        if quiet > SILENCE_DBFS:
            line += "  NOT SILENT: " + loud_stretches(rec, a, b, t0)
            ok = False
        print(line)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
