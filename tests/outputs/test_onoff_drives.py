"""The buzzer, relay and flashing-LED modules: their set-up steps, the levels
their actions write, the state flag, their message lines, the partial object
a refused pin leaves, and the buzzer's wait."""

import importlib
import threading
import time
import types
from dataclasses import dataclass

import pytest

import simboard
import RPi.GPIO as GPIO
from simboard import call

PIN = 18


@dataclass(frozen=True)
class Kind:
    name: str
    tag: str
    steps: tuple        # (call, attributes stored right after it, in order); None: before any call
    levels: tuple       # what turn_on / turn_off write
    on_off: tuple       # action message texts
    waits: bool

    @property
    def module(self):
        return importlib.import_module(self.name)

    def make(self, pin=PIN):
        return getattr(self.module, self.name)(pin)


SETUP = call("GPIO.setup", PIN, GPIO.OUT)
KINDS = [
    Kind("BeeperDrive", "Ky012Sensor", ((None, ("state",)), (SETUP, ("pin_number",))),
         (GPIO.HIGH, GPIO.LOW), ("Error while turning red on", "Error while turning red off"), True),
    Kind("RelayDrive", "Ky019Sensor",
         ((None, ("pin_number", "state")), (SETUP, ()), (call("GPIO.output", PIN, False), ())),
         (True, False), ("Error while turning red on", "Error while turning red off"), False),
    Kind("FlashLedDrive", "Ky034Sensor",
         ((None, ("state",)), (call("GPIO.setup", PIN, GPIO.OUT, initial=GPIO.LOW), ("pin_number",))),
         (GPIO.HIGH, GPIO.LOW), ("Error while turning on", "Error while turning off"), False),
]
IDS = [k.name for k in KINDS]
for _kind in KINDS:
    importlib.import_module(_kind.name)     # loading selects the numbering, once


def act(drive, kind, on):
    op = getattr(drive, "turn_on" if on else "turn_off")
    return op(0) if kind.waits else op()


def attributes(kind, upto=None):
    return [a for _, after in kind.steps[:upto] for a in after]


@pytest.mark.parametrize("kind", KINDS, ids=IDS)
def test_construction_steps_and_the_pin_level_they_leave(capsys, kind):
    simboard.set_level(PIN, 1)          # only a written level brings the pin down
    drive = kind.make()
    assert simboard.calls() == [c for c, _ in kind.steps if c is not None]
    assert list(vars(drive)) == attributes(kind)
    assert drive.state is False and drive.pin_number == PIN and drive.is_on() is False
    assert simboard.pin(PIN)[:3] == (GPIO.OUT, GPIO.PUD_OFF, 1 if kind.name == "BeeperDrive" else 0)
    assert capsys.readouterr().out == ""
    cls = type(drive)
    assert cls.__bases__ == (object,) and [k for k in vars(cls) if not k.startswith("__")] == [
        "turn_on", "turn_off", "is_on"]


@pytest.mark.parametrize("kind", KINDS, ids=IDS)
def test_actions_write_their_level_and_then_the_state(capsys, kind):
    drive = kind.make()
    simboard.clear_calls()
    for on, expected in [(True, 1), (True, 1), (False, 0), (True, 1)]:
        assert act(drive, kind, on) is None
        written = simboard.calls("GPIO.output")[-1]
        assert written == call("GPIO.output", PIN, kind.levels[not on])
        assert type(written.args[1]) is type(kind.levels[not on])
        assert simboard.pin(PIN).level == expected and drive.is_on() is on and drive.state is on
    assert len(simboard.calls("GPIO.output")) == 4          # a repeated action writes again
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("kind", KINDS, ids=IDS)
def test_a_refused_pin_leaves_a_partial_object_whose_actions_print_their_lines(capsys, kind):
    drive = kind.make(pin=40)
    assert capsys.readouterr().out == f"Error while initializing a sensor {kind.tag} The channel sent is invalid: 40\n"
    stored = [a for a in attributes(kind, 1)]
    assert list(vars(drive)) == stored and drive.is_on() is False
    for on in (True, False):
        act(drive, kind, on)
        reason = ("The channel sent is invalid: 40" if "pin_number" in stored
                  else f"'{kind.name}' object has no attribute 'pin_number'")
        assert capsys.readouterr().out == f"{kind.on_off[not on]} {kind.tag} {reason}\n"
        assert drive.is_on() is False


@pytest.mark.parametrize("kind", KINDS, ids=IDS)
def test_a_failed_write_keeps_the_state_and_interrupts_pass(capsys, kind):
    drive = kind.make()
    act(drive, kind, True)
    simboard.fail("GPIO.output", RuntimeError())
    act(drive, kind, False)
    assert capsys.readouterr().out == f"{kind.on_off[1]} {kind.tag} \n"
    assert drive.is_on() is True and simboard.pin(PIN).level == 1
    for interrupt in (KeyboardInterrupt, SystemExit):
        simboard.fail("GPIO.output", interrupt)
        with pytest.raises(interrupt):
            act(drive, kind, False)
        simboard.fail("GPIO.setup", interrupt)
        with pytest.raises(interrupt):
            kind.make()
    assert capsys.readouterr().out == "" and drive.is_on() is True


@pytest.mark.parametrize("kind", KINDS, ids=IDS)
def test_argument_errors_come_before_any_step(kind):
    cls = getattr(kind.module, kind.name)
    for args, kwargs in [((), {}), ((PIN, 1), {}), ((), {"pin": PIN})]:
        with pytest.raises(TypeError):
            cls(*args, **kwargs)
    drive = cls(pin_number=PIN)
    simboard.clear_calls()
    bad = [(1, 2), ()] if kind.waits else [(1,), ()]
    for args in bad[:1]:
        for op in (drive.turn_on, drive.turn_off):
            with pytest.raises(TypeError):
                op(*args)
    with pytest.raises(TypeError):
        drive.turn_on(wait=1)
    with pytest.raises(TypeError):
        drive.is_on(1)
    assert simboard.calls() == [] and drive.is_on() is False


# ---- The buzzer's wait -------------------------------------------------------

import BeeperDrive  # noqa: E402


@pytest.mark.parametrize("on", [True, False])
@pytest.mark.parametrize("args, kwargs, seconds", [((), {}, 2.0), ((0,), {}, 0.0), ((), {"sleep_time": 0.5}, 0.5)],
                         ids=["default", "zero", "keyword"])
def test_the_buzzer_holds_the_caller_for_its_sleep_time_after_switching(on, args, kwargs, seconds):
    beeper = BeeperDrive.BeeperDrive(PIN)
    if not on:
        beeper.turn_on(0)
    simboard.clear_levels()
    started = time.monotonic()
    getattr(beeper, "turn_on" if on else "turn_off")(*args, **kwargs)
    took = time.monotonic() - started
    assert seconds - 0.01 <= took < seconds + 1.5
    (written,) = simboard.levels(PIN)
    assert written.level == int(on) and beeper.is_on() is on
    # The level changed at the start of the action, not at its end.
    assert written.time_ms - started * 1000 < 200


def test_the_buzzer_state_follows_the_pin_when_the_wait_fails(capsys):
    beeper = BeeperDrive.BeeperDrive(PIN)
    beeper.turn_on(-1)
    assert capsys.readouterr().out == "Error while turning red on Ky012Sensor sleep length must be non-negative\n"
    assert simboard.pin(PIN).level == 1 and beeper.is_on() is True
    beeper.turn_off("soon")
    out = capsys.readouterr().out
    assert out.startswith("Error while turning red off Ky012Sensor ") and "str" in out
    assert simboard.pin(PIN).level == 0 and beeper.is_on() is False


def test_the_buzzer_sleeps_through_the_module_time_looked_up_at_each_call(monkeypatch):
    beeper = BeeperDrive.BeeperDrive(PIN)
    slept = []

    def interrupted(seconds):
        slept.append((seconds, simboard.pin(PIN).level, beeper.is_on()))
        raise KeyboardInterrupt

    monkeypatch.setattr(BeeperDrive, "time", types.SimpleNamespace(sleep=interrupted))
    with pytest.raises(KeyboardInterrupt):
        beeper.turn_on(3)
    # Interrupted in its wait, the buzzer sounds and the object says so.
    assert slept == [(3, 1, True)] and beeper.is_on() is True


def test_other_threads_run_while_the_buzzer_waits():
    beeper = BeeperDrive.BeeperDrive(PIN)
    done = threading.Event()
    ticks = []

    def count():
        while not done.is_set():
            ticks.append(1)
            time.sleep(0.01)

    worker = threading.Thread(target=count)
    worker.start()
    time.sleep(0.05)
    before = len(ticks)
    beeper.turn_on(0.4)
    during = len(ticks) - before
    done.set()
    worker.join()
    assert during >= 5
