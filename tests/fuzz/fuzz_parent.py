"""The test process's side: runs the child groups, tells crashes and hangs, shrinks them.

A group is one deliverable: one child process runs its operations in turn. When
the child dies or hangs, the call it was making is the last line of its log; the
operation is reported, the call is shrunk by replaying simpler forms of it in
fresh processes, and a new child goes on with the remaining operations.
"""

import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

import fuzz_values as fv
from fuzz_child import decode, describe_call
from fuzz_rows import HERE, all_rows

CHILD = os.path.join(HERE, "fuzz_child.py")

# CI: a fixed seed and a bounded number of examples; `make fuzz` sets FUZZ_SCALE=20 and a fresh seed.
SEED = int(os.environ.get("FUZZ_SEED", "20240611"))
SCALE = float(os.environ.get("FUZZ_SCALE", "1"))
EXAMPLES = max(1, int(int(os.environ.get("FUZZ_EXAMPLES", "25")) * SCALE))
EXIT_RUNS = max(1, int(int(os.environ.get("FUZZ_EXIT_RUNS", "12")) * SCALE))
GROUP_TIMEOUT = float(os.environ.get("FUZZ_GROUP_TIMEOUT", str(300 * max(1.0, SCALE))))
SHRINK_REPLAYS = int(os.environ.get("FUZZ_SHRINK_REPLAYS", "30"))

# What a clean exit never prints.
FATAL = ("Fatal Python error", "terminate called", "FATAL:", "Segmentation fault", "Aborted",
         "core dumped", "exception not rethrown", "Assertion", "double free", "corrupted")


class Stats:
    lock = threading.Lock()
    calls = 0
    runs = 0
    started = time.monotonic()

    @classmethod
    def add(cls, calls=0, runs=0):
        with cls.lock:
            cls.calls += calls
            cls.runs += runs


def child_env():
    # Hypothesis keeps its character tables in the build folder, not in the sources.
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", PYTHONFAULTHANDLER="1",
               HYPOTHESIS_STORAGE_DIRECTORY=os.path.join(os.path.dirname(os.path.dirname(HERE)), "build", "hypothesis"))
    env.pop("PYTHONPATH", None)
    return env


def how_it_died(returncode, stderr):
    if returncode is None:
        return "hang (killed after the group's time limit)"
    if "Timeout (" in stderr:
        return "hang (one example ran past its time limit)"
    if returncode < 0:
        try:
            return f"crash ({signal.Signals(-returncode).name})"
        except ValueError:
            return f"crash (signal {-returncode})"
    return f"crash (exit status {returncode})"


def tail(text, lines=25):
    return "\n".join(text.strip().splitlines()[-lines:])


def replay_dies(row_name, record, timeout=60):
    """Whether one logged call kills (or hangs) a fresh process."""
    import fuzz_child
    try:
        proc = subprocess.run([sys.executable, CHILD, "replay", "--row", row_name, "--record",
                               fuzz_child.encode(record)],
                              capture_output=True, text=True, env=child_env(), timeout=timeout)
    except subprocess.TimeoutExpired:
        return True
    return proc.returncode != 0


def candidates(record):
    """Simpler forms of a call: without its prelude, one argument usable again, one argument simpler."""
    out = []
    if record.get("prelude"):
        out.append({k: v for k, v in record.items() if k != "prelude"})
    args = record["args"]
    for i, (name, recipe) in enumerate(args):
        if recipe is not None:
            out.append({**record, "args": args[:i] + [(name, None)] + args[i + 1:]})
    for i, (name, recipe) in enumerate(args):
        if recipe is not None:
            for smaller in fv.smaller(recipe):
                out.append({**record, "args": args[:i] + [(name, smaller)] + args[i + 1:]})
    return out


def shrink(row_name, record):
    """The simplest form of a dying call found within the replay budget; None when it does not die alone."""
    budget = SHRINK_REPLAYS
    if not replay_dies(row_name, record):
        return None
    budget -= 1
    progress = True
    while progress and budget > 0:
        progress = False
        for candidate in candidates(record):
            if budget <= 0:
                break
            budget -= 1
            if replay_dies(row_name, candidate):
                record, progress = candidate, True
                break
    return record


def read_lines(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def run_group(row_name, ops=None):
    """Results of one deliverable's operations: {op: {"status", "detail", "calls"}}."""
    import json
    row = all_rows()[row_name]
    remaining = list(ops or row.op_names())
    results = {}
    with tempfile.TemporaryDirectory(prefix="fuzz-") as tmp:
        attempt = 0
        while remaining:
            attempt += 1
            log, out = os.path.join(tmp, f"log{attempt}"), os.path.join(tmp, f"out{attempt}")
            cmd = [sys.executable, CHILD, "run", "--row", row_name, "--ops", ",".join(remaining),
                   "--seed", str(SEED), "--examples", str(EXAMPLES), "--log", log, "--out", out]
            try:
                proc = subprocess.run(cmd, capture_output=True, text=True, env=child_env(), timeout=GROUP_TIMEOUT)
                returncode, stderr = proc.returncode, proc.stderr
            except subprocess.TimeoutExpired as e:
                returncode = None
                stderr = (e.stderr or b"").decode("utf-8", "replace") if isinstance(e.stderr, bytes) else (e.stderr or "")
            findings = {}
            for line in read_lines(out):
                result = json.loads(line)
                if "finding" in result:
                    findings.setdefault(result["op"], []).append(result["finding"])
                    continue
                results[result["op"]] = result
                Stats.add(calls=result["calls"])
            remaining = [op for op in remaining if op not in results]
            if not remaining:
                break
            if returncode == 0:
                for op in remaining:
                    results[op] = {"op": op, "status": "fail", "calls": 0,
                                   "detail": f"{row_name}.{op}: the child ended without a result\n{tail(stderr)}"}
                break
            op = remaining.pop(0)
            calls = [line for line in read_lines(log) if line and not line.startswith("#")]
            death = how_it_died(returncode, stderr)
            if not calls:
                detail = f"{row_name}: {death} before any call of {op}\n{tail(stderr)}"
            else:
                encoded = calls[-1].split("\t", 1)[0]
                record = decode(encoded)
                shrunk = shrink(row_name, record)
                shown = describe_call(row, record)
                if shrunk is None:
                    detail = (f"{row_name}.{op}: {death} at {shown} (a fresh process making that call alone "
                              f"did not die: it needs the calls before it)")
                else:
                    detail = f"{row_name}.{op}: {death} at {shown}\n  shrunk: {describe_call(row, shrunk)}"
                detail += f"\n  seed {SEED}; child's last output:\n{tail(stderr)}"
            detail = "\n".join(findings.get(op, []) + [detail])
            Stats.add(calls=len(calls))
            results[op] = {"op": op, "status": death.split(" ")[0], "detail": detail, "calls": len(calls)}
    return results


def run_exit(row_name, runs=None):
    """Runs a component's exit-under-callbacks child `runs` times; a list of the unclean runs' reports."""
    runs = runs or EXIT_RUNS
    bad = []
    for i in range(runs):
        seed = SEED * 1000 + i
        cmd = [sys.executable, CHILD, "exit", "--row", row_name, "--seed", str(seed)]
        try:
            proc = subprocess.run(cmd, capture_output=True, text=True, env=child_env(), timeout=60)
        except subprocess.TimeoutExpired:
            bad.append(f"run {i} (seed {seed}): hang at exit (killed after 60 s)")
            continue
        fatal = [m for m in FATAL if m in proc.stderr]
        if proc.returncode != 0 or fatal:
            bad.append(f"run {i} (seed {seed}): {how_it_died(proc.returncode, proc.stderr)}"
                       f"{' ' + repr(fatal) if fatal else ''}\n{tail(proc.stderr, 60)}")
    Stats.add(runs=runs)
    return bad
