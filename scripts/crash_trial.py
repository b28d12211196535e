#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random moments while it wins missions and changes
settings, and checks the saved progress after every kill.

Every trial starts the game on the same data folder with a console script that keeps writing
settings (each write is committed before the game prints it back) and winning levels (the coin
balance is printed once the reward counter has saved it). After the kill the store must open
(SQLite integrity check), hold only well-formed rows, and never hold less than a value the game
had printed as saved. The next trial's game then opens the same file: a store it judged damaged
would be moved aside, which the check also catches.

usage: crash_trial.py --exe PATH [--trials N] [--budget SECONDS] [--longest SECONDS]
                      [--workers N] [--seed N]
Exit status 0 when every trial held, 1 otherwise; the last line gives the figures.
"""
import argparse
import multiprocessing
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def script(trial):
    """The console script of one trial: settings writes between mission wins, for ever."""
    lines = []
    step = 0
    for level in range(1000):
        for _ in range(20):
            step += 1
            value = trial * 1000000 + step
            lines.append(f"prefs set trial int {value}")
            lines.append(f"prefs set senstivity float {1 + (value % 97) / 10}")
            lines.append(f"prefs set SoundVolume float {(value % 11) / 10}")
            lines.append("frames 1")
        lines.append(f"level {level % 3}")
        lines.append("kill 99")
        lines.append("wait 12")
        lines.append("prefs get coins")
    return "\n".join(lines) + "\n"


def check(db, acked):
    """Problems with the store after a kill, as a list of texts (empty: it held)."""
    if not os.path.exists(db):
        return [] if not acked else ["prefs.db is gone"]
    problems = []
    try:
        con = sqlite3.connect(db)
        result = con.execute("PRAGMA integrity_check").fetchall()
        if result != [("ok",)]:
            problems.append(f"integrity check: {result[:3]}")
        # A kill between the file's creation and its table's leaves a store with no table;
        # the game makes the table at its next start, so that alone loses nothing. Anything
        # acknowledged before is then reported missing below.
        has_table = con.execute(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'"
        ).fetchone()[0]
        rows = con.execute("SELECT key, kind, value FROM prefs").fetchall() if has_table else []
        con.close()
    except sqlite3.Error as error:
        return [f"cannot read the store: {error}"]
    values = {}
    expected = {0: int, 1: float, 2: str}
    for key, kind, value in rows:
        if not isinstance(key, str) or kind not in expected:
            problems.append(f"garbage row {key!r} kind {kind!r}")
            continue
        if kind == 1 and isinstance(value, int):
            value = float(value)  # SQLite may store a whole float as an integer
        if not isinstance(value, expected[kind]):
            problems.append(f"{key}: kind {kind} holds {type(value).__name__}")
        values[key] = value
    for key, value in acked.items():
        if values.get(key, -1) < value:
            problems.append(f"{key} is {values.get(key)} but the game had saved {value}")
    return problems


def run_trial(exe, folder, trial, kill_after, env, acked, counts):
    """One game run killed after kill_after seconds; returns the problems found after."""
    db = os.path.join(folder, "prefs.db")
    path = os.path.join(folder, "trial.txt")
    with open(path, "w") as f:
        f.write(script(trial))
    game = subprocess.Popen(
        [exe, "--headless", "--fixed-dt", "0.05", "--seed", str(trial), "--data-dir", folder,
         "--exec", path],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True, bufsize=1)
    os.set_blocking(game.stdout.fileno(), False)
    buffered = ""

    def drain():
        nonlocal buffered
        try:
            chunk = game.stdout.read()
        except (BlockingIOError, TypeError):
            chunk = None
        if not chunk:
            return
        buffered += chunk
        *complete, buffered = buffered.split("\n")
        for line in complete:
            m = re.fullmatch(r"(trial|coins) = (\d+)", line)
            if m:
                acked[m.group(1)] = int(m.group(2))
                counts["writes" if m.group(1) == "trial" else "wins"] += 1

    deadline = time.monotonic() + kill_after
    while time.monotonic() < deadline and game.poll() is None:
        drain()
        time.sleep(0.005)
    # Whatever was printed before the kill was acknowledged before it.
    drain()
    game.send_signal(signal.SIGKILL)
    game.wait()
    drain()
    game.stdout.close()
    problems = check(db, acked)
    damaged = [n for n in os.listdir(folder) if ".damaged-" in n]
    if damaged:
        problems.append(f"the game moved a damaged store aside: {damaged}")
    return problems


def worker(job):
    """A run of trials on one data folder; returns its figures."""
    exe, trials, budget, longest, seed = job
    rng = random.Random(seed)
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    started = time.monotonic()
    acked = {}
    counts = {"kills": 0, "failed": 0, "writes": 0, "wins": 0}
    with tempfile.TemporaryDirectory(prefix="bl-crash-") as folder:
        for trial in range(1, trials + 1):
            if budget and time.monotonic() - started > budget:
                break
            # Most kills land early (start-up, settings writes, a mission loading); one in five
            # runs long enough to win missions and save their coins.
            kill_after = rng.uniform(0.05, longest * (4 if rng.random() < 0.2 else 1))
            problems = run_trial(exe, folder, trial, kill_after, env, acked, counts)
            counts["kills"] += 1
            if problems:
                counts["failed"] += 1
                print(f"trial {trial} (seed {seed}): " + "; ".join(problems), flush=True)
    counts["coins"] = acked.get("coins", 0)
    return counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--trials", type=int, default=50)
    parser.add_argument("--budget", type=float, default=0, help="stop after this many seconds")
    parser.add_argument("--longest", type=float, default=2.0, help="latest usual kill, seconds")
    parser.add_argument("--workers", type=int, default=1, help="data folders killed in parallel")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    started = time.monotonic()
    share = [args.trials // args.workers + (i < args.trials % args.workers)
             for i in range(args.workers)]
    jobs = [(args.exe, n, args.budget, args.longest, args.seed * 1000 + i)
            for i, n in enumerate(share)]
    if args.workers == 1:
        results = [worker(jobs[0])]
    else:
        with multiprocessing.Pool(args.workers) as pool:
            results = pool.map(worker, jobs)
    total = {k: sum(r[k] for r in results) for k in ("kills", "failed", "writes", "wins")}
    seconds = time.monotonic() - started
    print(f"crash trials: {total['kills']} kills, {total['failed']} failed, {total['writes']} "
          f"acknowledged setting writes, {total['wins']} acknowledged wins, "
          f"{args.workers} folders, {seconds:.0f} s")
    return 1 if total["failed"] or total["kills"] == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
