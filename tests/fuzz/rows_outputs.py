"""Fuzz rows of the output drivers: switched channels, on/off modules, PWM and the stepper.

Waits are the host's to choose (the beeper's sleep time, the stepper's pulse
count), so values that would make a usable call wait for minutes are left out
(`by_design`); everything that fails or returns at once is still called, so a
hang of the driver's own making is caught.
"""

import threading
import time

from fuzz_rows import Op, Row

RED, GREEN, BLUE = 17, 27, 22
COLOURS = ("red", "green", "blue")
PINS = (RED, GREEN, BLUE)

# The longest sleep (s) a hostile beeper call may ask for; longer ones up to
# what time.sleep still takes are left out. Larger values fail at once.
SLEEP_CAP, SLEEP_MAX = 0.05, 1e10
# The most pulses a hostile rotation may ask for (each is two outputs and two sleeps).
PULSE_CAP = 300


def _real(value):
    return isinstance(value, (int, float))


def _long_sleep(value):
    return _real(value) and SLEEP_CAP < value <= SLEEP_MAX


def _arg(args, name):
    for n, v in args:
        if n == name:
            return v
    return None


def level(env, pin):
    return env.board.pin(pin).level


def busy_exit(make, calls):
    """Host daemon threads calling the driver over and over; the child exits under them."""
    def start(env, module):
        obj = make(module)
        steps = calls(obj)

        def loop(step):
            while True:
                step()
        for step in steps:
            threading.Thread(target=loop, args=(step,), daemon=True).start()
        time.sleep(0.01)
    return start


# ---- switched channels ------------------------------------------------------

SWITCH_NAMES = {
    False: (("turn_output_one", "is_output_one_on"), ("turn_output_two", "is_output_two_on"),
            ("turn_output_three", "is_output_three_on")),
    True: (("turn_red_led", "is_red_on"), ("turn_green_led", "is_green_on"), ("turn_blue_led", "is_blue_on")),
}


def _switch_unprintable(value):
    """A state whose comparison fails (the switch's error path) and whose text form fails too: the
    message line itself cannot be made, and the error reaches the host as it does in Python."""
    try:
        bool(value == 1)
        return False
    except Exception:
        pass
    try:
        "{}".format(value)
        return False
    except Exception:
        return True


def switch(name, tag, channels, led):
    names = SWITCH_NAMES[led][:channels]
    params = [f"{c}_pin_number" for c in COLOURS[:channels]]

    def check(env, obj):
        for (turn, getter), pin in zip(names, PINS):
            getattr(obj, turn)(1)
            assert level(env, pin) == 1 and getattr(obj, getter)() is True
            getattr(obj, turn)(0)
            assert level(env, pin) == 0 and getattr(obj, getter)() is False

    def by_design(op, args):
        return op.startswith("turn_") and _switch_unprintable(_arg(args, "state"))

    def make(module):
        return getattr(module, name)(*PINS[:channels])

    def calls(obj):
        out = []
        for turn, getter in names:
            out.append(lambda t=getattr(obj, turn): (t(1), t(0), t("on")))
            out.append(getattr(obj, getter))
        return out

    ops = []
    for c, (turn, _) in enumerate(names):
        ops.append(Op(turn, kind="action", args=lambda env, obj: [("state", 1)],
                      pools={"state": [0, 1, True, False, 2, "on"]},
                      message=f"Error while turning {COLOURS[c]} led "))
    ops += [Op(getter, kind="read") for _, getter in names]
    return Row(module=name, kind="device", tag=tag,
               ctor_args=lambda env: list(zip(params, PINS)),
               ops=ops, check=check, by_design=by_design,
               exit_run=busy_exit(make, calls))


# ---- on/off modules -----------------------------------------------------------

def beeper_by_design(op, args):
    return op in ("turn_on", "turn_off") and _long_sleep(_arg(args, "sleep_time"))


def beeper_check(env, obj):
    obj.turn_on(0)
    assert level(env, RED) == 1 and obj.is_on() is True
    obj.turn_off(0)
    assert level(env, RED) == 0 and obj.is_on() is False


def onoff_check(env, obj):
    obj.turn_on()
    assert level(env, RED) == 1 and obj.is_on() is True
    obj.turn_off()
    assert level(env, RED) == 0 and obj.is_on() is False


def onoff(name, tag, on_message, off_message):
    def calls(obj):
        return [obj.turn_on, obj.turn_off, obj.is_on]
    return Row(module=name, kind="device", tag=tag,
               ctor_args=lambda env: [("pin_number", RED)],
               ops=[Op("turn_on", kind="action", message=on_message),
                    Op("turn_off", kind="action", message=off_message),
                    Op("is_on", kind="read")],
               check=onoff_check,
               exit_run=busy_exit(lambda module: getattr(module, name)(RED), calls))


def beeper():
    def calls(obj):
        return [lambda: obj.turn_on(0.0005), lambda: obj.turn_off(0.0002), obj.is_on]
    sleeps = {"sleep_time": [0, 0.001, 0.0, False]}
    return Row(module="BeeperDrive", kind="device", tag="Ky012Sensor",
               ctor_args=lambda env: [("pin_number", RED)],
               ops=[Op("turn_on", kind="action", args=lambda env, obj: [("sleep_time", 0)], pools=sleeps,
                       message="Error while turning red on Ky012Sensor "),
                    Op("turn_off", kind="action", args=lambda env, obj: [("sleep_time", 0)], pools=sleeps,
                       message="Error while turning red off Ky012Sensor "),
                    Op("is_on", kind="read")],
               check=beeper_check, by_design=beeper_by_design,
               exit_run=busy_exit(lambda module: module.BeeperDrive(RED), calls))


# ---- PWM outputs ----------------------------------------------------------------

def pwm_check(env, obj):
    obj.set_frequency(750)
    state = env.board.pwm(RED)
    assert state is not None and (state.frequency, state.duty_cycle, state.running) == (750, 50, True), state


def pwm(name, tag):
    def calls(obj):
        return [lambda: obj.set_frequency(1000), lambda: obj.set_frequency(-1), lambda: obj.frequency]
    return Row(module=name, kind="device", tag=tag,
               ctor_args=lambda env: [("pin_number", RED), ("frequency", 500)],
               ops=[Op("set_frequency", kind="action", args=lambda env, obj: [("frequency", 1000)],
                       pools={"frequency": [1, 0.5, 1000, 0, -1]},
                       message=f"Error while changing the frequency {tag} ")],
               check=pwm_check,
               exit_run=busy_exit(lambda module: getattr(module, name)(RED, 500), calls))


# ---- stepper --------------------------------------------------------------------

def step_by_design(op, args):
    count = _arg(args, "nb_pulses")
    return op == "rotate_motor" and isinstance(count, int) and count > PULSE_CAP


def step_check(env, obj):
    board = env.board
    board.clear_levels()
    obj.rotate_motor(3, obj.CLOCKWISE)
    assert [c.level for c in board.levels(RED)] == [1, 0] * 3
    assert level(env, GREEN) == 0
    obj.rotate_motor(1, obj.COUNTER_CLOCKLWISE)
    assert level(env, GREEN) == 1 and level(env, RED) == 0
    obj.run()
    assert [c.level for c in board.levels(RED)][-2:] == [1, 0]
    assert obj.delay == 0.0000001


def stepper():
    def calls(obj):
        return [lambda: obj.rotate_motor(40, 1), lambda: obj.rotate_motor(40, 2), obj.run]
    return Row(module="StepDrive", kind="device", tag="StepperMotor",
               init_message="Error while initializing a StepperMotor ",
               ctor_args=lambda env: [("pulse_pin", RED), ("dir_pin", GREEN), ("enable_pin", BLUE)],
               ops=[Op("rotate_motor", kind="action", args=lambda env, obj: [("nb_pulses", 2), ("direction", 1)],
                       pools={"nb_pulses": [0, 1, 3, -1], "direction": [1, 2, 0]},
                       message="Error while rotating StepperMotor "),
                    Op("run")],
               check=step_check, by_design=step_by_design,
               exit_run=busy_exit(lambda module: module.StepDrive(RED, GREEN, BLUE), calls))


ROWS = [
    switch("SingleSwitchDrive", "OneOutputModule", 1, False),
    switch("DualSwitchDrive", "TwoOutputModule", 2, False),
    switch("TripleSwitchDrive", "ThreeOutputModule", 3, False),
    switch("BicolorLedDrive", "Ky029Sensor", 2, True),
    switch("RgbLedDrive", "Ky009Sensor", 3, True),
    beeper(),
    onoff("RelayDrive", "Ky019Sensor", "Error while turning red on Ky019Sensor ",
          "Error while turning red off Ky019Sensor "),
    onoff("FlashLedDrive", "Ky034Sensor", "Error while turning on Ky034Sensor ", "Error while turning off Ky034Sensor "),
    pwm("PulseWidthDrive", "PwmOutputSensor"),
    pwm("ToneBuzzerDrive", "Ky006Sensor"),
    stepper(),
]
