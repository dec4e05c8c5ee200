"""Fuzz rows of the sensor inputs: GPIO probes, converter probes and both."""

import threading
import time

from fuzz_rows import Op, Row

PIN, CHANNEL = 17, 0
PUD_OFF, RISING, FALLING, BOTH = 20, 31, 32, 33      # the GPIO library's constants


def _callback(channel):
    pass


def listener_op():
    return Op("add_event_listener", kind="action",
              args=lambda env, obj: [("edge", BOTH), ("bounce_time", 0), ("callback", _callback)],
              pools={"edge": [RISING, FALLING, BOTH], "bounce_time": [0, 200]})


def read_op(name):
    return Op(name, kind="read")


def check_level(read):
    def check(env, probe):
        env.board.set_level(PIN, 1)
        assert getattr(probe, read)() == 1
        env.board.set_level(PIN, 0)
        assert getattr(probe, read)() == 0
    return check


def check_volts(read, also=None):
    def check(env, probe):
        env.board.set_voltage(CHANNEL, 1.25)
        assert getattr(probe, read)() == 1.25
        if also:
            also(env, probe)
    return check


def check_derived(read):
    def check(env, probe):
        env.board.set_voltage(CHANNEL, 1.65)
        value = getattr(probe, read)()
        assert value != -1 and value == value, value
    return check


def exit_under_edges(ctor, reads):
    """A probe whose edge callback reads the probe over and over while a thread keeps toggling the
    pin and three more threads read it too."""
    def start(env, module, name):
        board = env.board
        probe = getattr(module, name)(*ctor)
        calls = [getattr(probe, r) for r in reads]

        def callback(channel):
            for _ in range(20):
                for call in calls:
                    call()
        probe.add_event_listener(BOTH, 0, callback)

        def drive():
            level = 0
            while True:
                level ^= 1
                board.set_level(PIN, level)
                time.sleep(0.0002)
        def poll():
            while True:
                for call in calls:
                    call()
        threading.Thread(target=drive, daemon=True).start()
        for _ in range(3):        # host threads reading the probe meanwhile
            threading.Thread(target=poll, daemon=True).start()
        time.sleep(0.01)          # callbacks are being delivered
    return start


def digital(name, tag, extra_reads=()):
    reads = ["read_raw_input_signal", *extra_reads]
    start = exit_under_edges((PIN, PUD_OFF), reads)
    return Row(module=name, kind="device", tag=tag,
               ctor_args=lambda env: [("pin_number", PIN), ("pull_up_down", PUD_OFF)],
               ops=[listener_op()] + [read_op(r) for r in reads],
               check=check_level("read_raw_input_signal"),
               exit_run=lambda env, module: start(env, module, name))


def limit_pin(name, tag, volt_reads):
    reads = [*volt_reads, "is_limit_reached"]
    start = exit_under_edges((PIN, PUD_OFF, CHANNEL), reads)
    return Row(module=name, kind="device", tag=tag,
               ctor_args=lambda env: [("pin_number", PIN), ("pull_up_down", PUD_OFF), ("analog_channel", CHANNEL)],
               ops=[listener_op()] + [read_op(r) for r in reads],
               check=check_volts(volt_reads[0], check_level("is_limit_reached")),
               exit_run=lambda env, module: start(env, module, name))


def analog(name, tag, reads, check, ctor=None):
    return Row(module=name, kind="device", tag=tag,
               ctor_args=ctor or (lambda env: [("analog_channel", CHANNEL)]),
               ops=[read_op(r) for r in reads], check=check)


ROWS = [
    digital("LogicLevelProbe", "DigitalInputSensor"),
    digital("ReedSwitchProbe", "Ky021Sensor"),
    digital("LightBarrierProbe", "Ky010Sensor"),
    digital("KnockProbe", "Ky031Sensor"),
    digital("VibrationProbe", "Ky002Sensor"),
    digital("KeySwitchProbe", "Ky004Sensor"),
    digital("TiltSwitchProbe", "Ky017Sensor"),
    digital("ObstacleProbe", "Ky032Sensor", ["is_obstacle_found"]),
    digital("LineTrackProbe", "Ky033Sensor", ["is_obstacle_found"]),
    analog("VoltageProbe", "AnalogInputSensor", ["read_raw_input_signal"], check_volts("read_raw_input_signal")),
    analog("LiquidDepthProbe", "WaterLevelSensor", ["read_input"], check_volts("read_input"),
           ctor=lambda env: [("pin_number", PIN), ("analog_channel", CHANNEL)]),
    limit_pin("LevelThresholdProbe", "AnalogDigitalInputSensor", ["read_input"]),
    limit_pin("LinearHallProbe", "Ky024Sensor", ["read_input"]),
    limit_pin("EarthWetnessProbe", "SoilMoistureSensor", ["read_input", "read_voltage"]),
    analog("ThermistorProbe", "Ky013Sensor", ["read_temp_c", "read_raw_input_signal"], check_derived("read_temp_c")),
    analog("PhotoresistorProbe", "Ky018Sensor", ["read_resistance", "read_raw_input_signal"],
           check_volts("read_raw_input_signal")),
    analog("AnalogHallProbe", "Ky035Sensor", ["read_resistance", "read_raw_input_signal"],
           check_volts("read_raw_input_signal")),
]
