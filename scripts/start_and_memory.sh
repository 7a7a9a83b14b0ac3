#!/usr/bin/env bash
# The window's cold start and peak memory, as the README's performance table gives them: under
# one virtual display, the time from the process's start to the first menu frame on screen (the
# `first frame:` line the window prints) over RUNS runs, then the largest resident set of the
# game process on the main menu and in play on levels 0, 5, 11 and 15 (150 frames after the
# briefing, ads off), RUNS runs each. The machine's load average is printed with the figures:
# the machine is shared, and the start's figure moves with it.
# Usage: scripts/start_and_memory.sh [preset] [runs]  (default: release, 3; builds the game first)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
runs="${2:-3}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j6 --target antler-ridge > /dev/null
game="build/$preset/app/antler-ridge"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One display for every run, so its own start is not counted.
xvfb-run -a -s "-screen 0 1920x1080x24" python3 - "$game" "$work" "$runs" <<'PY'
import os, re, resource, subprocess, sys

game, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def load():
    return os.getloadavg()[0]
def run(name, args):
    data = os.path.join(work, name)
    os.makedirs(data, exist_ok=True)
    # Each run gets its own child, so RUSAGE_CHILDREN's largest set is that run's.
    pid = os.fork()
    if pid == 0:
        out = os.open(os.path.join(work, name + ".log"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        os.dup2(out, 1)
        os.dup2(out, 2)
        os.execv(game, [game, "--data-dir", data] + args)
    _, status, usage = os.wait4(pid, 0)
    with open(os.path.join(work, name + ".log")) as f:
        return usage.ru_maxrss, f.read()

starts = []
for i in range(max(runs, 10)):
    _, log = run(f"start-{i}", ["--frames", "1"])
    m = re.search(r"first frame: ([0-9.]+) s", log)
    if m:
        starts.append(float(m.group(1)))
starts.sort()
print(f"first menu frame, {len(starts)} runs: {starts[0]:.3f}-{starts[-1]:.3f} s, "
      f"median {starts[len(starts) // 2]:.3f} s (load average {load():.0f})")
cases = [("menu", ["--scene", "Main Menue", "--ads=off", "--frames", "10"])]
cases += [(f"level {n}", ["--ads=off", "--level", str(n), "--press", "Play Button", "--frames", "150"])
          for n in (0, 5, 11, 15)]
for name, args in cases:
    peaks = sorted(run(f"{name}-{i}".replace(" ", "-"), args)[0] / 1000 for i in range(runs))
    print(f"{name:<9} peak resident set, {runs} runs: " + " / ".join(f"{p:.1f}" for p in peaks) +
          f" MB (load average {load():.0f})")
PY
