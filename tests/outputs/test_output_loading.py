"""Loading the output drivers, each in a fresh interpreter: what each module
body imports and binds, in order, that Broadcom numbering is selected once
after the last import, and that a missing package fails the load."""

import json

import pytest

from support import run_python

# Module -> (packages its body imports, in order; names it binds, in order)
LOADS = {
    **{name: (["tessal.shared", "glob", "RPi.GPIO"], ["utils", "glob", "GPIO"])
       for name in ["SingleSwitchDrive", "DualSwitchDrive", "TripleSwitchDrive", "RgbLedDrive",
                    "FlashLedDrive", "PulseWidthDrive", "ToneBuzzerDrive"]},
    "BicolorLedDrive": (["tessal.shared", "RPi.GPIO"], ["utils", "GPIO"]),
    "BeeperDrive": (["tessal.shared", "RPi.GPIO", "time"], ["utils", "GPIO", "time"]),
    "RelayDrive": (["tessal.shared", "RPi.GPIO"], ["utils", "GPIO"]),
    "StepDrive": (["tessal.shared", "RPi.GPIO", "time"], ["utils", "GPIO", "sleep"]),
}


def run(code):
    result = run_python(code)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout.strip().splitlines()[-1])


@pytest.mark.parametrize("name", LOADS)
def test_each_import_is_a_load_requirement_and_the_module_binds_only_its_imports(name):
    imports, names = LOADS[name]
    out = run(f"""
        import importlib, json, sys, time, traceback
        import simboard
        name, imports = {name!r}, {imports!r}
        refused = {{}}
        for blocked in imports:
            saved = sys.modules.get(blocked)
            sys.modules[blocked] = None
            try:
                importlib.import_module(name)
                refused[blocked] = "loaded"
            except ImportError as e:
                text = "".join(traceback.format_exception(type(e), e, e.__traceback__))
                refused[blocked] = [name in sys.modules, "init " + name in text]
            finally:
                if saved is None:
                    del sys.modules[blocked]
                else:
                    sys.modules[blocked] = saved
        setmode_before = len(simboard.calls("GPIO.setmode"))
        module = importlib.import_module(name)
        expected = {{"utils": sys.modules["tessal.shared.utils"], "glob": sys.modules.get("glob"),
                     "GPIO": sys.modules["RPi.GPIO"], "time": time, "sleep": time.sleep}}
        bound = {{k: v is expected[k] for k, v in vars(module).items() if not k.startswith("__") and k != name}}
        cls = getattr(module, name)
        print(json.dumps(dict(
            refused=refused, setmode_before=setmode_before,
            setmode=[list(c.args) + [c.kwargs] for c in simboard.calls("GPIO.setmode")],
            calls=[c.name for c in simboard.calls()], bound=bound,
            order=[k for k in vars(module) if not k.startswith("__")],
            cls=[type(cls).__name__, cls.__module__, cls.__qualname__, [b.__name__ for b in cls.__bases__]],
        )))
    """)
    assert out["refused"] == {blocked: [False, True] for blocked in imports}
    assert out["setmode_before"] == 0
    assert out["setmode"] == [[11, {}]] and out["calls"] == ["GPIO.setmode"]     # BCM, once, nothing else
    assert out["order"] == names + [name]
    assert all(out["bound"].values()), out["bound"]
    assert out["cls"] == ["type", name, name, ["object"]]


def test_a_refused_setmode_fails_the_load_and_leaves_no_module():
    out = run(f"""
        import importlib, json, sys, traceback
        import RPi.GPIO as GPIO
        GPIO.setmode(GPIO.BOARD)
        results = {{}}
        for name in {list(LOADS)!r}:
            try:
                importlib.import_module(name)
                results[name] = "loaded"
            except ValueError as e:
                text = "".join(traceback.format_exception(type(e), e, e.__traceback__))
                results[name] = [str(e), name in sys.modules, "init " + name in text]
        print(json.dumps(results))
    """)
    assert out == {name: ["A different mode has already been set!", False, True] for name in LOADS}
