"""Fuzz rows of the sensor modules with their own handlers, detectors and libraries:
the rotary encoder, the 1-Wire probe, the heartbeat, gas and joystick modules,
and the sensors read through their own libraries."""

import threading
import time

from fuzz_rows import Op, Row
from rows_sensors import (BOTH, CHANNEL, FALLING, PIN, PUD_OFF, RISING, check_level, check_volts,
                          exit_under_edges, listener_op, read_op)

CLK, DT, SW = 17, 18, 27
PUD_UP, PUD_DOWN = 22, 21


def _callback(channel):
    pass


def _gpio():
    import RPi.GPIO as GPIO
    return GPIO


def attr_op(names):
    """Host code setting the object's attributes: hostile values then meet the reads that follow."""
    return Op("__setattr__", args=lambda env, obj: [("name", names[0]), ("value", getattr(obj, names[0], 0))],
              pools={"name": names})


def keep_attrs(obj):
    return dict(vars(obj))


def put_attrs(env, obj, snap):
    # A value the host stored stays stored; the host stores usable ones back.
    vars(obj).clear()
    vars(obj).update(snap)


# ---- the rotary encoder ----------------------------------------------------

# The reads of counter and direction answer the attributes as they stand, so a host's value there is
# its own; the handlers' steps meet the hostile pins and callables.
ENCODER_ATTRS = ["clk_pin", "dt_pin", "button_pin", "PIN_CLK_LAST", "PIN_CLK_CURRENT",
                 "direction_callback", "button_callback"]


def encoder_listener(name):
    # The encoder's listeners print their own message lines, not the shared one: judged as calls.
    return Op(name, args=lambda env, obj: [("edge", BOTH), ("bounce_time", 0), ("callback", _callback)],
              pools={"edge": [RISING, FALLING, BOTH], "bounce_time": [0, 200]})


def encoder_snapshot(enc):
    enc.direction_callback = _callback
    enc.button_callback = _callback
    return keep_attrs(enc)


def check_encoder(env, enc):
    GPIO = _gpio()
    for pin in (CLK, SW):       # no handler runs meanwhile on the event thread
        GPIO.remove_event_detect(pin)
    env.board.set_level(CLK, 1)
    env.board.set_level(DT, 0)
    counter = enc.read_counter()
    assert enc.event_direction(CLK) is None
    assert (enc.read_counter(), enc.read_direction()) == (counter + 1, True), (enc.read_counter(), counter)
    assert enc.read_raw_clk_input_signal() == 1 and enc.read_raw_dt_input_signal() == 0
    env.board.set_level(SW, 1)
    assert enc.read_raw_button_input_signal() == 1
    assert enc.event_button(SW) is None
    assert enc.read_counter() == 0


def encoder_exit(env, module):
    """Both handlers on the event thread, each calling a host callable that reads the encoder, while
    a thread turns the knob and presses the switch and three more read it."""
    board = env.board
    enc = module.RotaryEncoderProbe(CLK, DT, SW, PUD_UP)
    reads = [enc.read_counter, enc.read_direction, enc.read_raw_clk_input_signal,
             enc.read_raw_dt_input_signal, enc.read_raw_button_input_signal]

    def callback(channel):
        for _ in range(10):
            for call in reads:
                call()
    enc.add_event_listener_direction(BOTH, 0, callback)
    enc.add_event_listener_button(BOTH, 0, callback)

    def turn():
        step = 0
        while True:
            step += 1
            board.set_level(DT, step & 1)
            board.set_level(CLK, (step >> 1) & 1)
            if step % 7 == 0:
                board.set_level(SW, step & 8 and 1)
            time.sleep(0.0002)

    def poll():
        while True:
            for call in reads:
                call()
    threading.Thread(target=turn, daemon=True).start()
    for _ in range(3):
        threading.Thread(target=poll, daemon=True).start()
    time.sleep(0.01)


# ---- the 1-Wire probe -------------------------------------------------------

def one_wire_setup(env):
    import tempfile
    from unittest import mock
    with mock.patch("os.system", return_value=0):       # no kernel drivers to load here
        import OneWireThermoProbe
    bus = env.board.w1_bus(tempfile.mkdtemp(prefix="fuzz-w1-"))
    bus.add_probe()
    bus.attach(OneWireThermoProbe)


def check_one_wire(env, probe):
    lines = probe.read_temp_raw()
    assert isinstance(lines, list) and lines[1].endswith("t=21500\n"), lines
    assert probe.read_temp_c() == 21.5
    assert probe.read_temp_f() == 21.5 * 9 / 5 + 32


# ---- the heartbeat ------------------------------------------------------------

PULSE_ATTRS = ["thresh", "P", "T", "IBI", "rate", "amp", "Pulse", "firstBeat", "secondBeat", "lastBeatTime",
               "sampleCounter", "lastTime", "chan0"]


def check_pulse(env, probe):
    env.board.set_voltage(CHANNEL, 1.25)
    assert probe.read_raw_input_signal() == 1.25
    rate = probe.read_heartbeat()
    assert isinstance(rate, (int, float)) and rate == rate, rate


# ---- the gas sensor and the joystick --------------------------------------------

def check_joystick(env, stick):
    env.board.set_voltage(0, 1.25)
    env.board.set_voltage(1, 2.5)
    assert (stick.read_x_axis(), stick.read_y_axis()) == (1.25, 2.5)
    check_level("read_button")(env, stick)


# ---- sensors read through their own libraries ----------------------------------

def board_pin(number):
    def pin(env):
        import board
        return getattr(board, f"D{number}")
    return pin


def check_dht(env, probe):
    assert (probe.read_temp_c(), probe.read_humidity(), probe.read_raw_input_signal()) == (22, 45, 22)
    assert probe.read_temp_f() == 22 * 1.8 + 32


def check_imu(env, probe):
    assert probe.read_accelerometer() == {"x": 0.0, "y": 0.0, "z": 9.81}
    assert probe.read_gyroscope() == {"x": 0.0, "y": 0.0, "z": 0.0}
    assert probe.read_temp_c() == 24.5


def check_junction(env, probe):
    assert probe.read_temp_c() == 21.5


ROWS = [
    Row(module="RotaryEncoderProbe", kind="device", tag="Ky040Sensor",
        ctor_args=lambda env: [("clk_pin", CLK), ("dt_pin", DT), ("button_pin", SW), ("pull_up_down", PUD_DOWN)],
        ops=[encoder_listener("add_event_listener_direction"), encoder_listener("add_event_listener_button"),
             # The handlers print their own lines and call the host's callables: judged as calls.
             Op("event_direction", args=lambda env, e: [("event", CLK)], pools={"event": [CLK, DT, SW]}),
             Op("event_button", args=lambda env, e: [("event", SW)]),
             read_op("read_direction"), read_op("read_counter"), read_op("read_raw_dt_input_signal"),
             read_op("read_raw_clk_input_signal"), read_op("read_raw_button_input_signal"),
             attr_op(ENCODER_ATTRS)],
        check=check_encoder, snapshot=encoder_snapshot, restore=put_attrs, exit_run=encoder_exit),
    Row(module="OneWireThermoProbe", kind="device", tag="Ky001Sensor", setup=one_wire_setup,
        ctor_args=lambda env: [("pin_number", 4)],
        # The raw read answers the readout's lines, not a number: judged as a call.
        ops=[Op("read_temp_raw"), read_op("read_temp_c"), read_op("read_temp_f"), attr_op(["device_file"])],
        check=check_one_wire, snapshot=keep_attrs, restore=put_attrs),
    Row(module="PulseRateProbe", kind="device", tag="Ky039Sensor",
        ctor_args=lambda env: [("analog_channel", CHANNEL)],
        ops=[read_op("read_heartbeat"), read_op("read_raw_input_signal"), attr_op(PULSE_ATTRS)],
        check=check_pulse, snapshot=keep_attrs, restore=put_attrs),
    Row(module="AirQualityProbe", kind="device", tag="GasSensor",
        ctor_args=lambda env: [("limit_pin_number", PIN), ("pull_up_down", PUD_OFF), ("analog_channel", CHANNEL)],
        ops=[listener_op(), read_op("is_limit_reached"), read_op("read_voltage")],
        check=check_volts("read_voltage", check_level("is_limit_reached")),
        exit_run=lambda env, module: exit_under_edges((PIN, PUD_OFF, CHANNEL), ["is_limit_reached", "read_voltage"])(
            env, module, "AirQualityProbe")),
    Row(module="JoystickProbe", kind="device", tag="Ky023Sensor",
        ctor_args=lambda env: [("pin_number", PIN), ("pull_up_down", PUD_OFF), ("x_analog_channel", 0),
                               ("y_analog_channel", 1)],
        ops=[listener_op(), read_op("read_x_axis"), read_op("read_y_axis"), read_op("read_button")],
        check=check_joystick,
        exit_run=lambda env, module: exit_under_edges((PIN, PUD_OFF, 0, 1), ["read_button", "read_x_axis",
                                                                             "read_y_axis"])(
            env, module, "JoystickProbe")),
    Row(module="HumidityThermoProbe", kind="device", tag="Ky015Sensor",
        ctor_args=lambda env: [("pin_number", board_pin(4)(env))],
        ops=[read_op("read_temp_c"), read_op("read_temp_f"), read_op("read_humidity"),
             read_op("read_raw_input_signal")],
        check=check_dht),
    # The motion reads answer dicts of x, y, z: judged as calls.
    Row(module="MotionImuProbe", kind="device", tag="MpuSensor",
        ctor_args=lambda env: [],
        ops=[Op("read_accelerometer"), Op("read_gyroscope"), read_op("read_temp_c")],
        check=check_imu),
    Row(module="JunctionThermoProbe", kind="device", tag="ThermocoupleSensor",
        ctor_args=lambda env: [("pin_number", board_pin(5)(env))],
        ops=[read_op("read_temp_c")],
        check=check_junction),
]
