#!/usr/bin/env python3
"""The mix's figures from a recorded run (16-bit WAV): shots found by their onsets, each shot's
50 ms RMS, and the median 50 ms RMS of everything else after the level's music starts.

A shot is told from a footstep or a thud by its crack: only the shots (made at 32 kHz) reach
12-15.5 kHz, so their onsets are found in that band of the run (HIGH.wav, made by sox), and
their level is measured in the whole mix.

Usage: mix_figures.py shots RUN.wav HIGH.wav START_SECONDS   one line per shot, then the bed
       mix_figures.py rms FILE.wav START_SECONDS               the RMS (dBFS) from START on
"""
import math
import statistics
import sys
import wave

HOP = 0.010     # the analysis step, s
WINDOW = 5      # hops in a 50 ms window
ONSET_DB = 15   # a crack's 10 ms step rises this far over the 100 ms before it
SHOT_SPAN = 0.5 # s after an onset that belong to the shot (its ring), left out of the bed


def hop_powers(path):
    """Mean square (both channels) of each 10 ms hop, full scale 1."""
    with wave.open(path) as w:
        rate, channels = w.getframerate(), w.getnchannels()
        data = memoryview(w.readframes(w.getnframes())).cast("h")
    per_hop = int(rate * HOP) * channels
    scale = 1.0 / (32768.0 * 32768.0)
    return [sum(x * x for x in data[i:i + per_hop]) * scale / per_hop
            for i in range(0, len(data) - per_hop + 1, per_hop)]


def db(power):
    return 10 * math.log10(max(power, 1e-12))


def window_rms(powers, i):
    return db(sum(powers[i:i + WINDOW]) / WINDOW)


def onsets(powers, start):
    found, i = [], start + 10
    while i < len(powers) - WINDOW:
        before = sum(powers[i - 10:i]) / 10
        if db(powers[i]) - db(before) >= ONSET_DB:
            found.append(i)
            i += int(0.15 / HOP)
        else:
            i += 1
    return found


def shots(path, high_path, start_s):
    powers = hop_powers(path)
    start = int(start_s / HOP)
    hits = onsets(hop_powers(high_path), start)
    loud = [max(window_rms(powers, j) for j in range(i - 2, i + 3)) for i in hits]
    span = int(SHOT_SPAN / HOP)
    taken = set()
    for i in hits:
        taken.update(range(i - WINDOW, i + span))
    bed = [window_rms(powers, j) for j in range(start, len(powers) - WINDOW, WINDOW) if j not in taken]
    median = statistics.median(bed)
    for i, level in zip(hits, loud):
        print(f"shot at {i * HOP:6.2f} s: {level:6.1f} dB, {level - median:5.1f} dB over the bed")
    print(f"bed (median 50 ms RMS of everything else): {median:.1f} dB")


def rms(path, start_s):
    powers = hop_powers(path)[int(start_s / HOP):]
    print(f"{db(sum(powers) / len(powers)):.1f}")


if __name__ == "__main__":
    if sys.argv[1] == "shots":
        shots(sys.argv[2], sys.argv[3], float(sys.argv[4]))
    else:
        rms(sys.argv[2], float(sys.argv[3]))
