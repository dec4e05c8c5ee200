"""Loading the probes, each in a fresh interpreter: what each module body
imports and binds, and that only the modules importing the GPIO library select
Broadcom numbering."""

import json

import pytest

from support import run_python

DIGITAL = ["tessal.shared", "glob", "RPi.GPIO"]
CONVERTER = ["tessal.shared", "board", "busio", "adafruit_ads1x15.ads1115", "adafruit_ads1x15.analog_in"]

# Module -> the packages its body imports, in order, and the names it binds.
LOADS = {
    **{name: (DIGITAL, ["utils", "glob", "GPIO"])
       for name in ["LogicLevelProbe", "ReedSwitchProbe", "LightBarrierProbe", "KnockProbe", "VibrationProbe",
                    "KeySwitchProbe", "TiltSwitchProbe", "ObstacleProbe", "LineTrackProbe"]},
    "VoltageProbe": (CONVERTER, ["utils", "board", "busio", "ADS", "AnalogIn"]),
    "LiquidDepthProbe": (CONVERTER + ["RPi.GPIO"], ["utils", "board", "busio", "ADS", "AnalogIn", "GPIO"]),
    **{name: (CONVERTER + ["RPi.GPIO"], ["utils", "board", "busio", "ADS", "AnalogIn", "GPIO"])
       for name in ["LevelThresholdProbe", "LinearHallProbe", "EarthWetnessProbe"]},
    "ThermistorProbe": (CONVERTER + ["math"], ["utils", "board", "busio", "ADS", "AnalogIn", "math"]),
    "PhotoresistorProbe": (CONVERTER, ["utils", "board", "busio", "ADS", "AnalogIn"]),
    "AnalogHallProbe": (CONVERTER, ["utils", "board", "busio", "ADS", "AnalogIn"]),
}


def run(code):
    result = run_python(code)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout.strip().splitlines()[-1])


@pytest.mark.parametrize("name", LOADS)
def test_each_import_is_a_load_requirement_and_the_module_binds_only_its_imports(name):
    imports, names = LOADS[name]
    uses_gpio = "RPi.GPIO" in imports
    out = run(f"""
        import importlib, json, sys, traceback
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
        # Failed loads stop at their import, before any setmode.
        setmode_before = len(simboard.calls("GPIO.setmode"))
        if "RPi.GPIO" not in imports:
            sys.modules["RPi.GPIO"] = None          # not needed by this module
        module = importlib.import_module(name)
        expected = {{
            "utils": "tessal.shared.utils", "glob": "glob", "GPIO": "RPi.GPIO", "board": "board",
            "busio": "busio", "ADS": "adafruit_ads1x15.ads1115", "math": "math",
        }}
        bound = {{}}
        for key, value in vars(module).items():
            if key.startswith("__") or key == name:
                continue
            if key == "AnalogIn":
                from adafruit_ads1x15.analog_in import AnalogIn
                bound[key] = value is AnalogIn
            else:
                bound[key] = value is sys.modules[expected[key]]
        print(json.dumps(dict(
            refused=refused, setmode_before=setmode_before,
            setmode=[list(c.args) + [c.kwargs] for c in simboard.calls("GPIO.setmode")],
            mode=simboard.mode(), bound=bound, order=[k for k in vars(module) if not k.startswith("__")],
            cls=[type(getattr(module, name)).__name__, getattr(module, name).__module__],
        )))
    """)
    assert out["refused"] == {blocked: [False, True] for blocked in imports}
    assert out["setmode_before"] == 0
    assert out["setmode"] == ([[11, {}]] if uses_gpio else [])     # BCM, once
    assert out["mode"] == (11 if uses_gpio else None)
    assert out["order"] == names + [name]
    assert all(out["bound"].values())
    assert out["cls"] == ["type", name]


def test_a_refused_setmode_fails_the_load_of_every_module_that_uses_the_library():
    out = run(f"""
        import importlib, json, sys, traceback
        import RPi.GPIO as GPIO
        import simboard
        GPIO.setmode(GPIO.BOARD)          # another numbering already chosen
        results = {{}}
        for name in {list(LOADS)!r}:
            try:
                importlib.import_module(name)
                results[name] = "loaded"
            except ValueError as e:
                text = "".join(traceback.format_exception(type(e), e, e.__traceback__))
                results[name] = [str(e), name in sys.modules, "init " + name in text]
        print(json.dumps(dict(results=results, mode=simboard.mode())))
    """)
    for name, (imports, _) in LOADS.items():
        if "RPi.GPIO" in imports:
            assert out["results"][name] == ["A different mode has already been set!", False, True], name
        else:
            assert out["results"][name] == "loaded", name
    assert out["mode"] == 10       # BOARD: the modules that do not use the library left it alone


def test_a_module_that_failed_to_load_loads_once_its_package_is_back():
    out = run("""
        import json, sys
        import simboard
        sys.modules["RPi.GPIO"] = None
        try:
            import ObstacleProbe
        except ImportError:
            pass
        del sys.modules["RPi.GPIO"]
        import ObstacleProbe
        probe = ObstacleProbe.ObstacleProbe(4, ObstacleProbe.GPIO.PUD_UP)
        print(json.dumps([probe.is_obstacle_found(), len(simboard.calls("GPIO.setmode"))]))
    """)
    assert out == [True, 1]
