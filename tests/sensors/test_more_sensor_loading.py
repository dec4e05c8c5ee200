"""Loading the encoder, 1-Wire, heartbeat, gas, joystick and bus sensor
modules, each in a fresh interpreter: the packages each body imports, in
order, the names it binds, and what it runs at load."""

import json

import pytest

from support import run_python

CONVERTER = ["tessal.shared", "board", "busio", "adafruit_ads1x15.ads1115", "adafruit_ads1x15.analog_in"]
CONVERTER_NAMES = ["utils", "board", "busio", "ADS", "AnalogIn"]

# Module -> (packages imported in order, names bound in order).
LOADS = {
    "RotaryEncoderProbe": (["tessal.shared", "RPi.GPIO"], ["utils", "GPIO"]),
    "OneWireThermoProbe": (["tessal.shared", "glob", "RPi.GPIO", "os"], ["utils", "glob", "GPIO", "os"]),
    "PulseRateProbe": (CONVERTER + ["time"], CONVERTER_NAMES + ["time"]),
    "AirQualityProbe": (CONVERTER + ["RPi.GPIO"], CONVERTER_NAMES + ["GPIO"]),
    "JoystickProbe": (CONVERTER + ["RPi.GPIO"], CONVERTER_NAMES + ["GPIO"]),
    "HumidityThermoProbe": (["tessal.shared", "adafruit_dht"], ["utils", "adafruit_dht"]),
    "MotionImuProbe": (["tessal.shared", "MPU6050", "RPi.GPIO"], ["utils", "MPU6050", "GPIO"]),
    "JunctionThermoProbe": (["tessal.shared", "time", "board", "digitalio", "adafruit_max31855"],
                            ["utils", "time", "board", "DigitalInOut", "adafruit_max31855"]),
}
BOUND = {"utils": "tessal.shared.utils", "GPIO": "RPi.GPIO", "ADS": "adafruit_ads1x15.ads1115",
         "AnalogIn": "adafruit_ads1x15.analog_in.AnalogIn", "MPU6050": "MPU6050.MPU6050",
         "DigitalInOut": "digitalio.DigitalInOut"}


def run(code):
    result = run_python(code)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout.strip().splitlines()[-1])


@pytest.mark.parametrize("name", LOADS)
def test_load_imports_binds_and_runs_its_statements(name):
    imports, names = LOADS[name]
    out = run(f"""
        import importlib, json, os, sys
        import simboard
        name, imports = {name!r}, {imports!r}
        events = []
        os.system = lambda command: events.append(command) or 0
        refused = {{}}
        for blocked in imports:
            saved = sys.modules.get(blocked)
            sys.modules[blocked] = None
            try:
                importlib.import_module(name)
                refused[blocked] = "loaded"
            except ImportError:
                refused[blocked] = name in sys.modules
            finally:
                if saved is None:
                    sys.modules.pop(blocked, None)
                else:
                    sys.modules[blocked] = saved
        events.clear()
        simboard.clear_calls()
        import RPi.GPIO
        setmode = RPi.GPIO.setmode
        RPi.GPIO.setmode = lambda mode: events.append(["setmode", mode]) or setmode(mode)
        module = importlib.import_module(name)
        def where(value):
            return getattr(value, "__module__", None) and value.__module__ + "." + value.__name__
        bound = {{k: getattr(v, "__name__", None) if type(v).__name__ == "module" else where(v)
                 for k, v in vars(module).items() if not k.startswith("__") and k != name}}
        cls = getattr(module, name)
        print(json.dumps(dict(
            refused=refused, events=events, order=[k for k in vars(module) if not k.startswith("__")],
            bound=bound, mode=simboard.mode(), cls=[cls.__bases__ == (object,), cls.__module__],
            methods=[k for k in vars(cls) if not k.startswith("__") or k == "__init__"])))
    """)
    assert out["refused"] == {blocked: False for blocked in imports}
    assert out["order"] == names + [name]
    assert all(out["bound"][n] == BOUND.get(n, n) for n in names), out["bound"]
    uses_gpio = "RPi.GPIO" in imports
    commands = ["sudo modprobe w1-gpio", "sudo modprobe w1-therm"] if name == "OneWireThermoProbe" else []
    assert out["events"] == commands + ([["setmode", 11]] if uses_gpio else [])
    assert out["mode"] == (11 if uses_gpio else None)
    assert out["cls"] == [True, name]


def test_operations_in_order():
    out = run(f"""
        import json, os
        os.system = lambda command: 0
        names = {list(LOADS)!r}
        print(json.dumps({{n: [k for k in vars(getattr(__import__(n), n)) if not k.startswith("__") or k == "__init__"]
                          for n in names}}))
    """)
    assert out == {
        "RotaryEncoderProbe": ["__init__", "add_event_listener_direction", "add_event_listener_button",
                               "event_direction", "event_button", "read_direction", "read_counter",
                               "read_raw_dt_input_signal", "read_raw_clk_input_signal",
                               "read_raw_button_input_signal"],
        "OneWireThermoProbe": ["__init__", "read_temp_raw", "read_temp_c", "read_temp_f"],
        "PulseRateProbe": ["__init__", "read_heartbeat", "read_raw_input_signal"],
        "AirQualityProbe": ["__init__", "is_limit_reached", "read_voltage", "add_event_listener"],
        "JoystickProbe": ["__init__", "read_x_axis", "read_y_axis", "read_button", "add_event_listener"],
        "HumidityThermoProbe": ["__init__", "read_temp_c", "read_temp_f", "read_humidity", "read_raw_input_signal"],
        "MotionImuProbe": ["__init__", "read_accelerometer", "read_gyroscope", "read_temp_c"],
        "JunctionThermoProbe": ["__init__", "read_temp_c"],
    }


def test_a_failing_modprobe_neither_stops_nor_reports_the_load():
    out = run("""
        import json, os
        os.system = lambda command: 256
        import OneWireThermoProbe
        print(json.dumps(hasattr(OneWireThermoProbe, "OneWireThermoProbe")))
    """)
    assert out is True
