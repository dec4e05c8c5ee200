"""The child process of the fuzz harness: one deliverable's group of operations.

    fuzz_child.py run --row NAME --ops a,b --seed N --examples N --log FILE --out FILE
    fuzz_child.py replay --row NAME --record B64 | --records FILE
    fuzz_child.py exit --row NAME --seed N
    (replay and exit take --peer: the deliverable's plain-Python peer in its place)

`run` makes, for each operation: the wrong argument lists, the fixed sweep of
hostile values (each argument in turn, crossed with the argument pools), then
hypothesis's random examples (one argument or all arguments hostile, after an
optional hostile call of another operation). Before each call it writes the
call to the log, so a crash or hang names it; after each operation it appends
that operation's result to the out file. `replay` makes logged calls in a
fresh process, as `run` made them (exit status 0 unless it crashed). `exit`
starts a component's callbacks and lets the interpreter exit under them. `run`
leaves out the calls of its --leave-out file (logged calls the plain-Python peer
dies on alike, and the row's kinds of call named there once one of them did).
"""

import argparse
import base64
import contextlib
import faulthandler
import io
import json
import os
import pickle
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MODULES = os.environ.get("TESSAL_MODULES") or os.path.join(ROOT, "build", "modules")
for path in (HERE, os.path.join(ROOT, "sim"), MODULES):
    if path not in sys.path:
        sys.path.insert(0, path)
# Plain-Python peers of the deliverables: this folder's first, then the bench's.
PEER_DIRS = (os.path.join(HERE, "peers"), os.path.join(ROOT, "bench", "peers"))
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

import fuzz_values as fv  # noqa: E402
from fuzz_rows import INIT_MESSAGE, LISTENER_MESSAGE, Env, all_rows  # noqa: E402

# Seconds one example may take before the child counts as hung.
EXAMPLE_TIMEOUT = float(os.environ.get("FUZZ_EXAMPLE_TIMEOUT", "60")) * float(os.environ.get("FUZZ_TIME_SCALE", "1"))

# Texts of the binding library's internals (and of C++ failures) that must never reach the host.
INTERNALS = ("Unable to cast", "pybind11", "C++", "Unable to convert", "incompatible function arguments",
             "Invoked with:", "std::", "basic_string", "Caught an unknown exception", "debug mode",
             "cast_error", "error_already_set", "__cxa", "py::", "rt::", "terminate called", "what():")


def binding_deleted(error, message):
    """The Qt binding's own error for a call on a widget whose C++ object host code deleted: its text names C++."""
    return isinstance(error, RuntimeError) and message.startswith("wrapped C/C++ object of type ") \
        and message.endswith(" has been deleted")


# Where an error may come from: the interpreter and its standard library, the toolkits, the stand-ins.
ALLOWED_PACKAGES = {"PyQt5", "sip", "tkinter", "_tkinter", "tkcalendar", "PIL", "matplotlib", "av",
                    "simboard", "RPi", "board", "busio", "adafruit_ads1x15", "tessal", "tkcolorpicker",
                    "fuzz_values"}

# The standard library's top-level names (listed by the interpreter itself from 3.10 on).
STDLIB = getattr(sys, "stdlib_module_names", None) or frozenset(
    set(sys.builtin_module_names) | {os.path.splitext(n)[0].split(".")[0] for n in os.listdir(os.path.dirname(os.__file__))})

# Wrong argument lists: one argument short, one too many, an unknown keyword, a keyword given twice.
ARITY_FORMS = ("few", "many", "unknown_kw", "twice")


class Finding(AssertionError):
    """A broken rule, with the call that broke it; `rule` names the rule (to tell findings apart)."""

    def __init__(self, text, rule="broken"):
        super().__init__(text)
        self.rule = rule


class Calls:
    count = 0


def required_count(target):
    """How many arguments a callable cannot do without (all it names, when it has no signature)."""
    import inspect
    try:
        parameters = inspect.signature(target).parameters.values()
    except (TypeError, ValueError):
        return 1 << 30
    return sum(1 for p in parameters if p.default is p.empty and p.kind in (p.POSITIONAL_ONLY, p.POSITIONAL_OR_KEYWORD))


def encode(record):
    return base64.b64encode(pickle.dumps(record)).decode()


def decode(text):
    return pickle.loads(base64.b64decode(text))


def describe_call(row, record):
    """Deliverable.operation(name=value, ...) for a logged call, with its prelude."""
    def one(op, args, form="pos"):
        parts = [f"{name}={fv.describe(r)}" for name, r in args if r is not None]
        if len(parts) < len(args):
            parts.append("usable others" if parts else "usable arguments")
        shown = f"{row.name}.{'<constructor>' if op == '__init__' else op}({', '.join(parts)})"
        return shown if form == "pos" else f"{shown} [{form}]"
    text = one(record["op"], record["args"], record.get("form", "pos"))
    if record.get("prelude"):
        p = record["prelude"]
        text = f"after {one(p['op'], p['args'])}: {text}"
    return text


def has_peer(module):
    return any(os.path.exists(os.path.join(d, module + ".py")) for d in PEER_DIRS)


def use_peers():
    """Imports of deliverables find their plain-Python peers from now on."""
    sys.path[:0] = PEER_DIRS


def matches(step, pattern):
    """Whether a call makes a left-out call: the same operation and form, and each of its values."""
    return (step["op"] == pattern["op"] and step.get("form", "pos") == pattern.get("form", "pos")
            and all((n, r) in [tuple(a) for a in step["args"]] for n, r in pattern["args"] if r is not None))


def left_out(record, patterns):
    for p in patterns:
        if p.get("prelude"):
            if record.get("prelude") and matches(record["prelude"], p["prelude"]) and matches(record, p):
                return True
        elif any(matches(step, p) for step in [record] + ([record["prelude"]] if record.get("prelude") else [])):
            return True
    return False


def safe_str(value):
    try:
        return str(value)
    except BaseException:
        return "<str() of it raised>"


class Child:
    def __init__(self, row, env, log=None, findings_out=None, leave_out=()):
        self.findings_out = findings_out
        # Left-out calls, and kinds of call ({"kind": description}) left out whole.
        self.leave_out = [p for p in leave_out if "kind" not in p]
        self.kinds = [row.toolkit_kinds[p["kind"]] for p in leave_out if "kind" in p]
        self.row = row
        self.env = env
        self.log = log
        self.module = None
        self.cls = None

    # ---- making objects and calls -----------------------------------------

    def load(self):
        if self.row.setup:
            self.row.setup(self.env)
        import importlib
        self.module = importlib.import_module(self.row.module)
        self.cls = getattr(self.module, self.row.class_name)

    def reset_board(self):
        if self.row.kind == "device":
            self.env.board.reset()

    def usable_ctor_args(self):
        return list(self.row.ctor_args(self.env))

    def make(self):
        return self.cls(*[v for _, v in self.usable_ctor_args()])

    def dispose(self, obj):
        if obj is None:
            return
        try:
            if self.row.dispose:
                self.row.dispose(self.env, obj)
            elif hasattr(obj, "deleteLater"):
                obj.deleteLater()
            elif hasattr(obj, "destroy") and hasattr(obj, "tk"):
                obj.destroy()
        except Exception:
            pass

    def usable_args(self, op, obj):
        if op.name == "__init__":
            return self.usable_ctor_args()
        return list(op.args(self.env, obj))

    def write_log(self, record):
        if self.log is not None:
            self.log.write(encode(record) + "\t" + describe_call(self.row, record).replace("\n", " ") + "\n")
            self.log.flush()

    def call(self, obj, op, args, form="pos"):
        """Makes one call; returns (result, error, printed text). args: (name, value) pairs."""
        target = self.cls if op.name == "__init__" else getattr(obj, op.name)
        positional = [v for _, v in args]
        keywords = {}
        if form == "few":
            positional = positional[:max(0, required_count(target) - 1)]
        elif form == "many":
            positional = positional + [None]
        elif form == "unknown_kw":
            keywords = {"no_such_argument": 1}
        elif form == "twice":
            keywords = {args[0][0]: args[0][1]}
        out = io.StringIO()
        result = error = None
        Calls.count += 1
        with contextlib.redirect_stdout(out):
            try:
                result = target(*positional, **keywords)
            except Exception as e:
                error = e
            except BaseException as e:      # a compiled call must not raise SystemExit and the like
                error = e
        return result, error, out.getvalue()

    def values(self, op, obj, recipes):
        """(name, value) pairs: recipe None keeps the usable value."""
        usable = self.usable_args(op, obj)
        return [(name, value if r is None else fv.build(r)) for (name, value), (_, r) in zip(usable, recipes)]

    # ---- the rules --------------------------------------------------------

    def judge(self, op, record, result, error, out):
        row = self.row
        form = record.get("form", "pos")
        recipes = [r for _, r in record["args"] if r is not None]
        inputs = [t for r in recipes for t in fv.texts_in(r)]
        nuls = [n for r in recipes for n in fv.nul_recipes(r)]
        device = row.kind == "device"
        what = describe_call(row, record)

        def fail(text, rule):
            raise Finding(f"{what}: {text}", rule)

        def leaks(text, where):
            for marker in INTERNALS:
                if marker in text and not any(marker in t for t in inputs):
                    fail(f"{where} shows the binding's internals ({marker!r}): {text[:300]!r}", marker)
            if nuls and fv.cut_at_nul(text):
                fail(f"{where} has a text cut at NUL: {text[:300]!r}", "NUL")

        if error is not None:
            kind = type(error)
            message = safe_str(error)
            shown = f"{kind.__module__}.{kind.__qualname__}: {message[:300]!r}"
            if not isinstance(error, Exception):
                fail(f"raised {shown}, which is not an Exception", "BaseException")
            if isinstance(error, SystemError):
                fail(f"raised {shown} (an interpreter-level fault)", "SystemError")
            package = kind.__module__.split(".")[0]
            if not (package == "builtins" or package in STDLIB or package in ALLOWED_PACKAGES
                    or package == row.module):
                fail(f"raised {shown}, an error of no interpreter or toolkit kind", "foreign")
            if package in ("_tkinter", "tkinter", "PyQt5", "sip"):
                nuls = []           # the toolkit's own text: Tcl cuts its messages at NUL itself
            if not binding_deleted(error, message):
                leaks(message, "the error")
            if form != "pos":
                if not isinstance(error, TypeError):
                    fail(f"a wrong argument list raised {shown}, not TypeError", "arity")
            elif device and op.kind in ("ctor", "action", "read"):
                fail(f"raised {shown}; a device {op.kind} must not raise", "device raised")
        elif form != "pos":
            fail("a wrong argument list was accepted", "arity")

        leaks(out, "the printed text")
        if device and form == "pos":
            if op.kind in ("ctor", "action"):
                if op.kind == "ctor":
                    prefix = row.init_message or INIT_MESSAGE + row.tag + " "
                else:
                    prefix = op.message or LISTENER_MESSAGE + row.tag + " "
                if out and not (out.startswith(prefix) and out.endswith("\n") and out.count(prefix) == 1):
                    fail(f"printed {out[:300]!r}, not one message line {prefix!r}...", "message line")
            elif op.kind == "read":
                if out:
                    fail(f"a read printed {out[:300]!r}", "read printed")
                if not (isinstance(result, (int, float)) or result is None) or \
                        (isinstance(result, float) and result != result):
                    fail(f"a read returned {safe_str(result)[:100]!r}, neither a reading nor -1", "read value")

    def check_usable(self, obj, record, snap):
        """The object still works after the hostile calls (stored values put back first, where by design)."""
        what = describe_call(self.row, record)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            if self.row.restore and snap is not None:
                try:
                    self.row.restore(self.env, obj, snap)
                except Exception:
                    pass
            try:
                if self.row.check:
                    self.row.check(self.env, obj)
            except Exception as e:
                raise Finding(f"after {what}: a usable call fails: {type(e).__name__}: {safe_str(e)[:300]}")

    # ---- one example ------------------------------------------------------

    def by_design(self, op, obj, record):
        if not self.row.by_design:
            return False
        return self.row.by_design(op.name, [(n, None if r is None else fv.build(r)) for n, r in record["args"]])

    def toolkit_fault(self, record):
        """Whether a call holds values that crash the toolkit itself when plain Python passes them."""
        if left_out(record, self.leave_out) or any(holds(record) for holds in self.kinds):
            return True
        if not self.row.toolkit_faults:
            return False
        steps = [record] + ([record["prelude"]] if record.get("prelude") else [])
        return any(self.row.toolkit_faults(r) for step in steps for _, r in step["args"] if r is not None)

    def run_record(self, record, judge=True):
        """Makes a logged call (and its prelude) on a fresh object; True when made."""
        row = self.row
        op = row.op(record["op"])
        if self.toolkit_fault(record):
            return False
        self.reset_board()
        faulthandler.dump_traceback_later(EXAMPLE_TIMEOUT, exit=True)
        obj = None
        self.write_log(record)
        try:
            if op.name == "__init__":
                args = self.values(op, None, record["args"])
                result, error, out = self.call(None, op, args, record.get("form", "pos"))
                if row.after_ctor:
                    row.after_ctor(self.env)
                if judge:
                    self.judge(op, record, result, error, out)
                if row.kind == "device" and error is None:
                    obj = result
                    for read in row.ops:
                        if read.kind == "read":
                            rec = {"op": read.name, "args": [], "prelude": record}
                            r_result, r_error, r_out = self.call(obj, read, [])
                            if judge:
                                self.judge(read, rec, r_result, r_error, r_out)
                self.dispose(obj)
                if judge:
                    self.reset_board()
                    fresh = self.make()
                    self.check_usable(fresh, record, None)
                    self.dispose(fresh)
                return True
            obj = self.make()
            snap = row.snapshot(obj) if row.snapshot else None
            steps = ([record["prelude"]] if record.get("prelude") else []) + [record]
            for step in steps:
                step_op = row.op(step["op"])
                if self.by_design(step_op, obj, step):
                    continue
                args = self.values(step_op, obj, step["args"])
                result, error, out = self.call(obj, step_op, args, step.get("form", "pos"))
                if judge:
                    self.judge(step_op, step, result, error, out)
            if judge:
                self.check_usable(obj, record, snap)
            return True
        finally:
            faulthandler.cancel_dump_traceback_later()
            self.dispose(obj)

    # ---- one operation ----------------------------------------------------

    def arity_records(self, op):
        names = [n for n, _ in self.usable_args(op, self.make_probe_obj(op))]
        target = self.cls if op.name == "__init__" else getattr(self.make_probe_obj(op), op.name)
        forms = [f for f in ARITY_FORMS if f in ("many", "unknown_kw") or (names and f == "twice")
                 or (f == "few" and 0 < required_count(target) <= len(names))]
        return [{"op": op.name, "args": [(n, None) for n in names], "form": f} for f in forms]

    def make_probe_obj(self, op):
        # Only to learn the argument names of an operation.
        if op.name == "__init__":
            return None
        if not hasattr(self, "_probe_obj"):
            self.reset_board()
            self._probe_obj = self.make()
        return self._probe_obj

    def sweep_records(self, op):
        names = [n for n, _ in self.usable_args(op, self.make_probe_obj(op))]
        records = []
        for i, name in enumerate(names):
            crossings = [None]
            others = [j for j, other in enumerate(names) if j != i and op.pools.get(other)]
            for j in others:
                crossings += [(j, ("pool", v)) for v in op.pools[names[j]]]
            values = list(fv.CLASSIC) + [("pool", v) for v in op.pools.get(name, ())]
            for crossing in crossings:
                for recipe in values:
                    args = [(n, None) for n in names]
                    args[i] = (name, recipe)
                    if crossing is not None:
                        args[crossing[0]] = (names[crossing[0]], crossing[1])
                    records.append({"op": op.name, "args": args})
        return records

    def strategy(self, op):
        from hypothesis import strategies as st
        names = [n for n, _ in self.usable_args(op, self.make_probe_obj(op))]

        def calls_of(o, arg_names):
            if not arg_names:
                return st.just({"op": o.name, "args": []})

            def usable(name):
                pool = o.pools.get(name)
                return st.one_of(st.none(), st.sampled_from(list(pool)).map(lambda v: ("pool", v))) if pool \
                    else st.none()

            one = st.integers(0, len(arg_names) - 1).flatmap(lambda i: st.tuples(*[
                fv.hostile_or_pool(o.pools.get(n)) if j == i else usable(n) for j, n in enumerate(arg_names)]))
            every = st.tuples(*[fv.hostile_or_pool(o.pools.get(n)) for n in arg_names])
            return st.one_of(one, every).map(lambda rs: {"op": o.name, "args": list(zip(arg_names, rs))})

        target = calls_of(op, names)
        if op.name == "__init__":
            return target
        others = [o for o in self.row.ops if o.name != op.name]
        if not others:
            return target
        obj = self.make_probe_obj(op)
        prelude = st.sampled_from(others).flatmap(
            lambda o: calls_of(o, [n for n, _ in o.args(self.env, obj)]))
        return st.tuples(st.one_of(st.none(), prelude), target).map(
            lambda pt: {**pt[1], "prelude": pt[0]} if pt[0] else pt[1])

    def run_op(self, name, seed, examples):
        from hypothesis import HealthCheck, Phase, given, settings
        from hypothesis import seed as hseed
        op = self.row.op(name)
        start = Calls.count
        findings = {}
        detail = None
        try:
            # The fixed calls go on past a finding, to show each broken rule once.
            for record in self.arity_records(op) + self.sweep_records(op):
                try:
                    self.run_record(record)
                except Finding as e:
                    if e.rule not in findings:
                        findings[e.rule] = str(e)
                        if self.findings_out:       # kept, should a later call kill the process
                            self.findings_out(name, str(e))
                if Calls.count % 200 == 0:
                    self.env.settle()

            @settings(max_examples=examples, database=None, deadline=None, derandomize=False,
                      suppress_health_check=list(HealthCheck), phases=[Phase.generate, Phase.shrink],
                      report_multiple_bugs=False, print_blob=False)
            @hseed(seed)
            @given(self.strategy(op))
            def random_examples(record):
                self.run_record(record)
                if Calls.count % 200 == 0:
                    self.env.settle()
            random_examples()
        except Finding as e:
            findings.setdefault(e.rule, str(e))
        except Exception as e:          # the harness's own fault, or hypothesis giving up
            import traceback
            detail = f"{self.row.name}.{name}: {type(e).__name__}: {e}\n{traceback.format_exc()[-2000:]}"
        if findings:
            detail = "\n".join([*findings.values(), *([detail] if detail else [])])
        return {"op": name, "status": "pass" if detail is None else "fail", "detail": detail,
                "calls": Calls.count - start}


class Linger:
    """Dropped while the interpreter finalizes: it lets go of the GIL a few times, as a host's
    finalizer doing I/O does, so the callback threads run into the finalizing interpreter."""

    def __del__(self):
        for _ in range(5):
            time.sleep(0.001)


_linger = None


def child_main(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=("run", "replay", "exit"))
    parser.add_argument("--row", required=True)
    parser.add_argument("--ops", default="")
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--examples", type=int, default=30)
    parser.add_argument("--log")
    parser.add_argument("--out")
    parser.add_argument("--record")
    parser.add_argument("--records", help="a file of logged calls, replayed in order in this one process")
    parser.add_argument("--peer", action="store_true")
    parser.add_argument("--leave-out")
    args = parser.parse_args(argv)
    if args.peer:
        use_peers()

    faulthandler.enable(all_threads=True)
    row = all_rows()[args.row]
    env = Env()

    if args.mode == "exit":
        global _linger
        _linger = Linger()
        import importlib
        if row.setup:
            row.setup(env)
        module = importlib.import_module(row.module)
        rng = random.Random(args.seed)
        row.exit_run(env, module)
        time.sleep(rng.uniform(0.0, 0.05))
        if rng.random() < 0.5:
            sys.exit(0)
        return 0

    if args.mode == "replay":
        child = Child(row, env)
        child.load()
        records = open(args.records).read().split() if args.records else [args.record]
        for record in records:
            # As `run` makes it: the row's restore and check too (they run the Tk loop, where
            # an X error of the calls' drawing arrives), and the same settling every 200 calls.
            try:
                with contextlib.redirect_stdout(io.StringIO()):
                    child.run_record(decode(record))
            except Exception:
                pass
            if Calls.count % 200 == 0:
                env.settle()
        return 0

    with open(args.log, "a", buffering=1) as log, open(args.out, "a", buffering=1) as out:
        def finding(op, text):
            out.write(json.dumps({"op": op, "finding": text}) + "\n")
            out.flush()
        patterns = [decode(line) for line in open(args.leave_out).read().split()] if args.leave_out else []
        child = Child(row, env, log, finding, patterns)
        child.load()
        for name in [n for n in args.ops.split(",") if n]:
            log.write(f"#op {name}\n")
            result = child.run_op(name, args.seed, args.examples)
            out.write(json.dumps(result) + "\n")
            out.flush()
    return 0


if __name__ == "__main__":
    sys.exit(child_main())
