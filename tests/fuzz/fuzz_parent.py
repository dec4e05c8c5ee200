"""The test process's side: runs the child groups, tells crashes and hangs, shrinks them.

A group is one deliverable: one child process runs its operations in turn. When
the child dies or hangs, the call it was making is the last line of its log; the
operation is reported, the call is shrunk by replaying simpler forms of it in
fresh processes, and a new child goes on with the remaining operations.

A death the deliverable's plain-Python peer (peers/) dies alike in the same
conditions is the interpreter's or the toolkit's: such a call is left out, as a
row's `toolkit_faults` leaves values out, with every call of the row's
`toolkit_kinds` it falls in, and the operation runs again without them; such an
exit run is not counted. Both are listed in the summary.
"""

import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

import fuzz_values as fv
from fuzz_child import decode, describe_call, encode, has_peer
from fuzz_rows import HERE, all_rows

CHILD = os.path.join(HERE, "fuzz_child.py")

# CI: a fixed seed and a bounded number of examples; `make fuzz` sets FUZZ_SCALE=20 and a fresh seed.
SEED = int(os.environ.get("FUZZ_SEED", "20240611"))
SCALE = float(os.environ.get("FUZZ_SCALE", "1"))
EXAMPLES = max(1, int(int(os.environ.get("FUZZ_EXAMPLES", "25")) * SCALE))
EXIT_RUNS = max(1, int(int(os.environ.get("FUZZ_EXIT_RUNS", "12")) * SCALE))
# Every time limit is multiplied by FUZZ_TIME_SCALE (an emulated machine runs several times slower).
TIME_SCALE = float(os.environ.get("FUZZ_TIME_SCALE", "1"))
# A group's child may spend this long on each operation (a chart's constructor sweep makes
# hundreds of figures: a limit for the whole group would depend on how many operations it has).
OP_TIMEOUT = float(os.environ.get("FUZZ_OP_TIMEOUT", str(300 * max(1.0, SCALE)))) * TIME_SCALE
REPLAY_TIMEOUT = EXIT_TIMEOUT = 60 * TIME_SCALE
SHRINK_REPLAYS = int(os.environ.get("FUZZ_SHRINK_REPLAYS", "30"))
# Left-out calls per operation before the operation is reported anyway.
MAX_LEFT_OUT = 3
# Exit runs of a peer spent looking for the same abort.
PEER_EXIT_RUNS = 3 * EXIT_RUNS
# A child's output is read as UTF-8 with replacement: a process killed mid-write leaves half a character.
TEXT = dict(capture_output=True, encoding="utf-8", errors="replace")

# What a clean exit never prints.
FATAL = ("Fatal Python error", "terminate called", "FATAL:", "Segmentation fault", "Aborted",
         "core dumped", "exception not rethrown", "Assertion", "double free", "corrupted")


class Stats:
    lock = threading.Lock()
    calls = 0
    runs = 0
    started = time.monotonic()
    # Deaths shown to be the interpreter's or the toolkit's, by the peer.
    not_ours = []

    @classmethod
    def add(cls, calls=0, runs=0):
        with cls.lock:
            cls.calls += calls
            cls.runs += runs

    @classmethod
    def not_our_fault(cls, text):
        with cls.lock:
            cls.not_ours.append(text)


def child_env():
    # Hypothesis keeps its character tables in the build folder, not in the sources.
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", PYTHONFAULTHANDLER="1",
               HYPOTHESIS_STORAGE_DIRECTORY=os.path.join(os.path.dirname(os.path.dirname(HERE)), "build", "hypothesis"))
    env.pop("PYTHONPATH", None)
    return env


def how_it_died(returncode, stderr):
    if returncode is None:
        return "hang (killed after an operation's time limit)"
    if "Timeout (" in stderr:
        return "hang (one example ran past its time limit)"
    if returncode < 0:
        try:
            return f"crash ({signal.Signals(-returncode).name})"
        except ValueError:
            return f"crash (signal {-returncode})"
    return f"crash (exit status {returncode})"


def signature(returncode, stderr):
    """What a death looks like, to compare it with a peer's: how it died and the first fatal line."""
    lines = [line.strip() for line in stderr.splitlines()]
    first = next((line for line in lines if line.startswith(("Fatal Python error:", "X Error of failed request"))), "")
    if first.startswith("Fatal Python error:"):
        first = ":".join(first.split(":")[:2])          # the function that gave up, not its details
    return f"{how_it_died(returncode, stderr)}; {first}" if first else how_it_died(returncode, stderr)


def tail(text, lines=25):
    return "\n".join(text.strip().splitlines()[-lines:])


class Death(str):
    """A replay's death: its signature (compared with the peer's), with the child's last lines as `text`."""

    def __new__(cls, returncode, stderr):
        death = super().__new__(cls, signature(returncode, stderr))
        death.text = tail(stderr, 8)
        return death

    def described(self):
        return f"{self}\n{indent(self.text)}" if self.text else str(self)


def indent(text, by="      "):
    return "\n".join(by + line for line in text.splitlines())


def replay(row_name, record, peer=False, before=()):
    """How one logged call, made after the calls `before`, kills (or hangs) a fresh process (a Death);
    None when it does not."""
    with tempfile.NamedTemporaryFile("w", prefix="fuzz-replay-", suffix=".txt") as records:
        records.write("\n".join(encode(r) for r in [*before, record]) + "\n")
        records.flush()
        cmd = [sys.executable, CHILD, "replay", "--row", row_name, "--records", records.name] + (["--peer"] if peer else [])
        try:
            proc = subprocess.run(cmd, **TEXT, env=child_env(), timeout=REPLAY_TIMEOUT * (1 + len(before) // 100))
        except subprocess.TimeoutExpired as e:
            return Death(None, e.stderr.decode("utf-8", "replace") if isinstance(e.stderr, bytes) else e.stderr or "")
    return Death(proc.returncode, proc.stderr) if proc.returncode != 0 else None


def replay_dies(row_name, record):
    """Whether one logged call kills (or hangs) a fresh process."""
    return replay(row_name, record) is not None


def compare_with_peer(row_name, record, before=()):
    """Replays the call (after the calls `before`) for the deliverable and for its plain-Python peer,
    each in a fresh process: (the death both die of, or None; how each replay ended, for the report)."""
    if not has_peer(all_rows()[row_name].module):
        return None, "no plain-Python peer to compare with"
    ours = replay(row_name, record, before=before)
    peer = replay(row_name, record, peer=True, before=before)
    if ours is not None and ours == peer:
        return ours, f"ours and the plain-Python peer's replays died alike: {ours}"
    if ours is None and peer is None:
        verdict = "neither our replay nor the plain-Python peer's died"
    elif ours is None:
        verdict = f"our replay did not die; the plain-Python peer's did:\n    {peer.described()}"
    elif peer is None:
        verdict = f"the plain-Python peer's replay did not die; ours did:\n    {ours.described()}"
    else:
        verdict = (f"both replays died, differently:\n    ours: {ours.described()}\n"
                   f"    the plain-Python peer's: {peer.described()}")
    return None, verdict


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


def run_child(cmd, log):
    """Runs a group's child: (exit status, or None when killed after an operation's time limit; stderr).
    Each operation the child starts (a "#op" line in its log) gets the limit anew."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, encoding="utf-8",
                            errors="replace", env=child_env())
    started, deadline = 0, time.monotonic() + OP_TIMEOUT
    while True:
        try:
            _, stderr = proc.communicate(timeout=min(5.0, max(0.1, deadline - time.monotonic())))
            return proc.returncode, stderr
        except subprocess.TimeoutExpired:
            now = started
            started = sum(1 for line in read_lines(log) if line.startswith("#op "))
            if started > now:
                deadline = time.monotonic() + OP_TIMEOUT
            elif time.monotonic() >= deadline:
                proc.kill()
                _, stderr = proc.communicate()
                return None, stderr


def run_group(row_name, ops=None):
    """Results of one deliverable's operations: {op: {"status", "detail", "calls"}}."""
    import json
    row = all_rows()[row_name]
    remaining = list(ops or row.op_names())
    results = {}
    left_out = {}
    with tempfile.TemporaryDirectory(prefix="fuzz-") as tmp:
        attempt = 0
        leave_out = os.path.join(tmp, "leave-out")
        open(leave_out, "w").close()
        while remaining:
            attempt += 1
            log, out = os.path.join(tmp, f"log{attempt}"), os.path.join(tmp, f"out{attempt}")
            cmd = [sys.executable, CHILD, "run", "--row", row_name, "--ops", ",".join(remaining),
                   "--seed", str(SEED), "--examples", str(EXAMPLES), "--log", log, "--out", out,
                   "--leave-out", leave_out]
            returncode, stderr = run_child(cmd, log)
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
                logged = [decode(line.split("\t", 1)[0]) for line in calls]
                record = logged[-1]
                shrunk = shrink(row_name, record)
                shown = describe_call(row, record)
                if shrunk is not None:
                    (alike, verdict), culprit, after = compare_with_peer(row_name, shrunk), shrunk, ""
                else:
                    # It needs the calls before it (Tk's state, say): made after them, by both.
                    alike, verdict = compare_with_peer(row_name, record, before=logged[:-1])
                    culprit, after = record, f" after the {len(logged) - 1} calls before it"
                if alike and left_out.get(op, 0) < MAX_LEFT_OUT:
                    # The interpreter's or the toolkit's: the operation runs again without that call
                    # (as made and as shrunk), and without every call of the kind the row names it in.
                    left_out[op] = left_out.get(op, 0) + 1
                    kinds = [k for k, holds in row.toolkit_kinds.items() if holds(record) or holds(culprit)]
                    with open(leave_out, "a") as f:
                        for entry in [record] + ([culprit] if culprit is not record else []) + \
                                [{"kind": k} for k in kinds]:
                            f.write(encode(entry) + "\n")
                    whole = "".join(f", and every call of its kind: {k}" for k in kinds)
                    Stats.not_our_fault(f"{describe_call(row, culprit)}{after}: {alike}, the plain-Python peer too "
                                        f"(left out{whole})")
                    Stats.add(calls=len(calls))
                    remaining.insert(0, op)
                    continue
                if shrunk is None:
                    detail = (f"{row_name}.{op}: {death} at {shown} (a fresh process making that call alone "
                              f"did not die: it needs the calls before it)")
                else:
                    detail = f"{row_name}.{op}: {death} at {shown}\n  shrunk: {describe_call(row, shrunk)}"
                detail += f"\n  replayed{after}: {verdict}"
                detail += f"\n  seed {SEED}; child's last output:\n{tail(stderr)}"
            detail = "\n".join(findings.get(op, []) + [detail])
            Stats.add(calls=len(calls))
            results[op] = {"op": op, "status": death.split(" ")[0], "detail": detail, "calls": len(calls)}
    return results


def exit_once(row_name, seed, peer=False):
    """One exit run: None when clean, else (its death's signature, report)."""
    cmd = [sys.executable, CHILD, "exit", "--row", row_name, "--seed", str(seed)] + (["--peer"] if peer else [])
    try:
        proc = subprocess.run(cmd, **TEXT, env=child_env(), timeout=EXIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        return signature(None, ""), f"hang at exit (killed after {EXIT_TIMEOUT:.0f} s)"
    fatal = [m for m in FATAL if m in proc.stderr]
    if proc.returncode != 0 or fatal:
        return (signature(proc.returncode, proc.stderr),
                f"{how_it_died(proc.returncode, proc.stderr)}{' ' + repr(fatal) if fatal else ''}\n"
                f"{tail(proc.stderr, 60)}")
    return None


def run_exit(row_name, runs=None):
    """Runs a component's exit-under-callbacks child `runs` times; a list of the unclean runs' reports.
    Runs that die as the plain-Python peer also dies, exiting in the same way, are not counted."""
    runs = runs or EXIT_RUNS
    bad = []
    for i in range(runs):
        seed = SEED * 1000 + i
        death = exit_once(row_name, seed)
        if death is not None:
            bad.append((death[0], f"run {i} (seed {seed}): {death[1]}"))
    Stats.add(runs=runs)
    peer_deaths = set()
    if bad and has_peer(all_rows()[row_name].module):
        ours = {sig for sig, _ in bad}
        for i in range(PEER_EXIT_RUNS):
            death = exit_once(row_name, SEED * 1000 + i, peer=True)
            if death is not None:
                peer_deaths.add(death[0])
            if ours <= peer_deaths:
                break
    for sig in sorted({sig for sig, _ in bad} & peer_deaths):
        count = sum(1 for s, _ in bad if s == sig)
        Stats.not_our_fault(f"{row_name} exit runs: {count} of {runs} {sig}, the plain-Python peer too (not counted)")
    return [report for sig, report in bad if sig not in peer_deaths]
