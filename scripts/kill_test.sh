#!/usr/bin/env bash
# The kill test: runs of the game that earn (the bot hunts a level: a kill's coins, the level's
# completion and the level it unlocks), buy (a timeline buys weapons in the menu's store) and
# take a rewarded video's coins, one after another on one data folder, each ended at a random
# moment by SIGKILL (or, one run in four, by SIGTERM). After each, the store on disk must hold
# every value a presented frame showed (the game's --saved-log tells which) and the values the
# outcome line printed, and be whole (integrity check). Prints the counts; exits 1 on any loss.
# Usage: scripts/kill_test.sh [kills (300)] [game binary (build/debug/app/antler-ridge)]
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-300}"
game="${2:-build/debug/app/antler-ridge}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$work" "$kills" tests/app/kill/shop.json <<'PY'
import os, random, re, signal, sqlite3, subprocess, sys, time

game, work, wanted, shop = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
data = os.path.join(work, "data")
rng = random.Random(int(os.environ.get("KILL_TEST_SEED", "28")))

def on_disk():
    db = os.path.join(data, "prefs.db")
    if not os.path.exists(db):
        return {}, "ok"
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    check = con.execute("PRAGMA integrity_check").fetchone()[0]
    values = {k: str(v if t != 1 else float(v)) for k, t, v in con.execute("SELECT key, type, value FROM prefs")}
    con.close()
    return values, check

def parse(line):
    return dict(item.split("=", 1) for item in line.split()[1:])

def same(shown, disk):
    def norm(k, v):
        try:
            return float(v)
        except ValueError:
            return v
    return all(norm(k, v) == norm(k, disk.get(k)) for k, v in shown.items())

counts = {"SIGKILL": 0, "SIGTERM": 0, "ended": 0}
lost, damaged, unclean = [], 0, 0
run = 0
while counts["SIGKILL"] + counts["SIGTERM"] < wanted:
    run += 1
    before, _ = on_disk()
    log = os.path.join(work, f"saved-{run}.log")
    if rng.random() < 0.6:
        args = ["--headless", "--level", str(rng.randrange(0, 4)), "--autoplay", "hunt", "--seed", str(rng.randrange(1, 10**6))]
        span = 0.6
    else:
        args = ["--headless", "--replay", shop]
        span = 1.8
    out_path = os.path.join(work, "out.txt")
    with open(out_path, "w") as out:
        child = subprocess.Popen([game, *args, "--data-dir", data, "--saved-log", log], stdout=out, stderr=subprocess.STDOUT)
        how = signal.SIGTERM if rng.random() < 0.25 else signal.SIGKILL
        try:
            child.wait(timeout=rng.uniform(0.05, span))
            counts["ended"] += 1
            how = None
        except subprocess.TimeoutExpired:
            child.send_signal(how)
            child.wait()
            counts[how.name] += 1
    text = open(out_path).read()
    # Cleanly: the game's own exit, not the signal's default end (a run may end just as it comes).
    if how == signal.SIGTERM and child.returncode < 0:
        unclean += 1
        print(f"  run {run} ({' '.join(args[1:4])}): SIGTERM ended it with {child.returncode}: {text[-300:]!r}")
    entries = []  # [values, shown]
    if os.path.exists(log):
        for line in open(log).read().splitlines():
            if line.startswith("pending"):
                entries.append([parse(line), False])
            elif line == "shown" and entries:
                entries[-1][1] = True
    disk, check = on_disk()
    damaged += check != "ok"
    # What the player saw last must be on disk; a frame not yet shown may or may not be.
    acceptable = []
    if entries and entries[-1][1]:
        acceptable = [entries[-1][0]]
    elif entries:
        acceptable = [entries[-1][0], entries[-2][0] if len(entries) > 1 else {k: before.get(k) for k in entries[-1][0]}]
    outcome = re.search(r"^outcome=\S+ level=\d+ kills=\d+ coins=(\d+) .*saved=(\w+)", text, re.M)
    frames = re.search(r"^summary: frames=(\d+)", text, re.M)
    # A run stopped before its first frame prints the player's figures before they are read.
    stepped = frames and int(frames.group(1)) > 0
    if outcome and stepped and int(outcome.group(1)) != int(float(disk.get("PlayerCoins", "nan"))):
        lost.append((run, args[1:4], "outcome line coins", outcome.group(1), disk.get("PlayerCoins")))
    elif acceptable and not any(same(a, disk) for a in acceptable):
        lost.append((run, args[1:4], "shown", acceptable[0], {k: disk.get(k) for k in acceptable[0]}))

print(f"kill test: {run} runs on one data folder: {counts['SIGKILL']} killed (SIGKILL), "
      f"{counts['SIGTERM']} stopped (SIGTERM), {counts['ended']} ended before their signal")
print(f"  acknowledged progress lost: {len(lost)}; damaged stores: {damaged}; SIGTERM runs not ended cleanly: {unclean}")
for l in lost[:10]:
    print("  lost:", l)
final, _ = on_disk()
print(f"  the store at the end: {final.get('PlayerCoins')} coins, {final.get('LevelCompletes')} completions")
sys.exit(1 if lost or damaged or unclean else 0)
PY
