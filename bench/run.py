"""Compiled modules against the same classes written in plain Python.

Every bench/cases_*.py offers cases(env), yielding (name, compiled, plain, bare):
zero-argument callables that each perform one operation (bare, the toolkit or
library calls the operation must make, may be None). All run in this one
process, in interleaved rounds; the table gives medians and their ratios.
"""

import argparse
import glob
import importlib
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MODULES = os.environ.get("PYTHONPATH", "").split(":")[0] or os.path.join(ROOT, "build", "modules")
sys.path[:0] = [MODULES, os.path.join(ROOT, "sim"), HERE]
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")


# Packages an interpreter may lack here (Debian has them for its own 3.11 only):
# their cases are left out of that interpreter's table.
OPTIONAL = {"PyQt5", "PIL", "matplotlib", "av", "tkcalendar"}


class Env:
    def __init__(self):
        import tkinter
        import simboard
        self.tk_root = tkinter.Tk()
        self.board = simboard
        self._kept = []
        try:
            from PyQt5.QtWidgets import QApplication
        except ImportError:
            self.qapp = None     # no Qt for this interpreter: its cases are left out
        else:
            self.qapp = QApplication.instance() or QApplication([])

    def keep(self, obj):
        self._kept.append(obj)
        return obj


def per_call_ns(fn, calls):
    start = time.perf_counter_ns()
    for _ in range(calls):
        fn()
    return (time.perf_counter_ns() - start) / calls


def calibrate(fn, target_ns=2_000_000):
    calls = 1
    while True:
        t = per_call_ns(fn, calls) * calls
        if t >= target_ns / 4 or calls >= 1 << 20:
            return max(1, int(calls * target_ns / max(t, 1)))
        calls *= 4


def measure(compiled, plain, bare, rounds):
    fns = [f for f in (compiled, plain, bare) if f is not None]
    calls = min(calibrate(f) for f in fns)
    times = [[] for _ in fns]
    for r in range(rounds):
        # Each round reverses the order of the last, so no version always runs first.
        order = range(len(fns)) if r % 2 == 0 else reversed(range(len(fns)))
        for i in order:
            times[i].append(per_call_ns(fns[i], calls))
    medians = [statistics.median(t) for t in times]
    return medians + [None] * (3 - len(medians))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("-k", default="", help="only cases whose name contains this text")
    args = parser.parse_args()

    env = Env()
    rows = []
    skipped = []
    for path in sorted(glob.glob(os.path.join(HERE, "cases_*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        try:
            module = importlib.import_module(name)
        except ImportError as e:
            if (e.name or "").split(".")[0] not in OPTIONAL:
                raise
            skipped.append(f"{name} (no {e.name})")
            continue
        for name, compiled, plain, bare in module.cases(env):
            if args.k not in name:
                continue
            c, p, b = measure(compiled, plain, bare, args.rounds)
            rows.append((name, c, p, b))
            env.tk_root.update()

    print(f"Python {sys.version.split()[0]}")
    if skipped:
        print("left out:", ", ".join(skipped))
    width = max(len(r[0]) for r in rows) + 2
    print(f"{'operation':<{width}}{'compiled':>11}{'plain':>11}{'bare':>11}{'vs plain':>10}{'vs bare':>9}")
    for name, c, p, b in rows:
        bare_text = f"{b / 1000:9.2f}us" if b else f"{'-':>11}"
        ratio_bare = f"{c / b:8.2f}x" if b else f"{'-':>9}"
        print(f"{name:<{width}}{c / 1000:9.2f}us{p / 1000:9.2f}us{bare_text}{c / p:9.2f}x{ratio_bare}")


if __name__ == "__main__":
    main()
