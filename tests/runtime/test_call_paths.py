"""Each method is called through a path made for its body: every way of
passing the arguments binds as a Python function binds them, and the names a
body reads, the builtins among them, are looked up at each call."""

import builtins
import operator

import pytest

from support import MODULES, board_at_power_on

import simboard
import RPi.GPIO as GPIO

import LogicLevelProbe
import RelayDrive
import RotaryEncoderProbe


@pytest.fixture(autouse=True)
def board():
    yield from board_at_power_on()


def callback(channel):
    pass


@pytest.mark.parametrize("args, kwargs", [
    ((GPIO.RISING, 30, callback), {}),
    ((), {"edge": GPIO.RISING, "bounce_time": 30, "callback": callback}),
    ((), {"callback": callback, "bounce_time": 30, "edge": GPIO.RISING}),
    ((GPIO.RISING,), {"callback": callback, "bounce_time": 30}),
])
def test_positional_and_keyword_calls_bind_alike(args, kwargs):
    probe = LogicLevelProbe.LogicLevelProbe(17, GPIO.PUD_UP)
    simboard.clear_calls()
    assert probe.add_event_listener(*args, **kwargs) is None
    assert simboard.calls() == [
        simboard.call("GPIO.add_event_detect", 17, GPIO.RISING, callback=callback, bouncetime=30)]


def test_self_passed_by_name_reaches_the_body():
    relay = RelayDrive.RelayDrive(18)
    RelayDrive.RelayDrive.turn_on(self=relay)
    assert relay.is_on() is True


def add_many_builtins(monkeypatch):
    for i in range(300):          # the builtins' table grows and moves
        monkeypatch.setattr(builtins, f"extra_{i}", i, raising=False)


@pytest.mark.parametrize("change", [None, add_many_builtins])
def test_a_replaced_builtin_is_used_at_the_next_call(monkeypatch, change):
    encoder = RotaryEncoderProbe.RotaryEncoderProbe(17, 18, 27, GPIO.PUD_DOWN)
    encoder.direction_callback = abs
    simboard.set_level(17, 1)
    seen = []
    for tag in ("first", "second", "third"):
        monkeypatch.setattr(builtins, "print", lambda *items, tag=tag: seen.append(tag))
        if change and tag == "third":
            change(monkeypatch)
        encoder.event_direction(17)
    assert seen == ["first", "first", "second", "second", "third", "third"]



def add_property(monkeypatch, relay, seen):
    monkeypatch.setattr(RelayDrive.RelayDrive, "state",
                        property(lambda self: "property", lambda self, v: seen.append(v)), raising=False)


def delete_attribute(monkeypatch, relay, seen):
    del relay.state


def give_own_dict(monkeypatch, relay, seen):
    vars(relay)["other"] = 1      # the instance's values move into a dict of its own


@pytest.mark.parametrize("change, expected, seen_sets", [
    (add_property, "property", [False]),
    (delete_attribute, False, []),
    (give_own_dict, False, []),
])
def test_an_attribute_set_follows_a_change_after_earlier_calls(monkeypatch, change, expected, seen_sets):
    relay = RelayDrive.RelayDrive(18)
    for _ in range(3):
        relay.turn_on()           # each call site has found its name by now
    seen = []
    change(monkeypatch, relay, seen)
    relay.turn_off()
    assert relay.is_on() == expected
    assert seen == seen_sets

def test_a_subclass_setattr_sees_every_set():
    names = []

    class Logged(RelayDrive.RelayDrive):
        def __setattr__(self, name, value):
            names.append(name)
            super().__setattr__(name, value)

    RelayDrive.RelayDrive(18).turn_on()
    relay = Logged(18)
    names.clear()
    relay.turn_on()
    relay.turn_off()
    assert names == ["state", "state"] and relay.is_on() is False


DELETED = object()      # sys.stdout taken away


class Recording:
    def __init__(self):
        self.texts = []

    def write(self, text):
        self.texts.append(text)


class Refusing:
    def write(self, text):
        raise OSError("stream closed")


class Loud:
    def __str__(self):
        return "loud"


class Mute:
    def __str__(self):
        raise ValueError("no text")


class Marked(str):
    pass


class Told:
    def __str__(self):
        return Marked("told")


def outcome(monkeypatch, stdout, say, first, second):
    """What a print of two items leaves: the text written, or the error raised."""
    if stdout is DELETED:
        monkeypatch.delattr("sys.stdout")
    else:
        monkeypatch.setattr("sys.stdout", stdout)
    try:
        say(first, second)
    except Exception as e:
        return type(e), str(e)
    finally:
        monkeypatch.undo()
    return "".join(stdout.texts) if isinstance(stdout, Recording) else None


@pytest.mark.parametrize("stdout, first, second", [
    (Recording, "Rotation detected:", "Clockwise"),
    (Recording, "", "\udc80 lone"),
    (Recording, "count", 3),
    (Recording, Loud(), "after"),
    (Recording, "message", ValueError("the error")),
    (Recording, "message", Mute()),
    (Recording, Mute(), "after"),
    (Recording, Told(), "\udc80"),
    (Refusing, "message", ValueError("the error")),
    (None, "message", Mute()),
    (None, "a", "b"),
    (DELETED, "a", "b"),
    (Refusing, "a", "b"),
    (object, "a", "b"),
])
def test_a_print_writes_what_the_builtin_writes(monkeypatch, stdout, first, second):
    monkeypatch.syspath_prepend(str(MODULES.parent / "test_modules"))
    import RtPlain
    plain = RtPlain.Plain()

    def stream():
        return stdout() if isinstance(stdout, type) else stdout

    ours = outcome(monkeypatch, stream(), plain.say, first, second)
    assert ours == outcome(monkeypatch, stream(), print, first, second)


def test_a_print_of_a_line_is_one_write(monkeypatch):
    monkeypatch.syspath_prepend(str(MODULES.parent / "test_modules"))
    import RtPlain
    stream = Recording()
    monkeypatch.setattr("sys.stdout", stream)
    RtPlain.Plain().say("message", ValueError("the error"))
    monkeypatch.undo()
    assert stream.texts == ["message the error\n"]


class Indexed:
    def __index__(self):
        return 7


# Built-ins of each calling convention (one object, an argument array, a
# tuple), a Python function and a bound method, with good and bad arguments.
@pytest.mark.parametrize("f, args", [
    (operator.index, (5,)),
    (operator.index, (Indexed(),)),
    (operator.index, ("x",)),
    (len, ([1, 2],)),
    (len, (3,)),
    ([].append, (1,)),
    ({1: "one"}.__getitem__, (1,)),
    ({}.__getitem__, (1,)),
    (divmod, (7, 2)),
    (divmod, (7, 0)),
    (isinstance, (1, int)),
    (max, (1, 2)),
    (divmod, (7,)),
    (operator.index, (1, 2)),
    (lambda a, b=0: a + b, (1, 2)),
    ("{}-{}".format, ("a", "b")),
])
def test_a_call_returns_or_raises_what_the_callable_does(monkeypatch, f, args):
    monkeypatch.syspath_prepend(str(MODULES.parent / "test_modules"))
    import RtPlain
    plain = RtPlain.Plain()
    call = plain.call_one if len(args) == 1 else plain.call_two

    def result(run):
        try:
            return run()
        except Exception as e:
            return type(e), str(e)

    assert result(lambda: call(f, *args)) == result(lambda: f(*args))


def test_a_builtin_called_in_place_still_meets_the_recursion_limit(monkeypatch):
    monkeypatch.syspath_prepend(str(MODULES.parent / "test_modules"))
    import RtPlain
    plain = RtPlain.Plain()

    class Deep:
        def __index__(self):
            return plain.call_one(operator.index, self)

    with pytest.raises(RecursionError):
        plain.call_one(operator.index, Deep())
