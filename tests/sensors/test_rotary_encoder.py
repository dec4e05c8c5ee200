"""The rotary encoder: its own handlers between the GPIO library and the
host's callables count steps, keep the direction, print their reports and
call the host on the event thread."""

import threading

import pytest

import simboard
import RPi.GPIO as GPIO
from simboard import call

import RotaryEncoderProbe

CLK, DT, SW = 17, 18, 27
CLOCKWISE = ["Rotation detected: ", "direction of rotation: Clockwise"]
COUNTER = ["Rotation detected: ", "direction of rotation: counterclockwise"]


@pytest.fixture
def encoder():
    enc = RotaryEncoderProbe.RotaryEncoderProbe(CLK, DT, SW, GPIO.PUD_DOWN)
    simboard.clear_calls()
    return enc


def lines(capsys):
    return capsys.readouterr().out.splitlines()


def test_construction_sets_every_attribute_then_pulls_up_the_quadrature_pins(capsys):
    enc = RotaryEncoderProbe.RotaryEncoderProbe(CLK, DT, SW, GPIO.PUD_DOWN)
    assert simboard.calls() == [
        call("GPIO.setup", CLK, GPIO.IN, pull_up_down=GPIO.PUD_UP),
        call("GPIO.setup", DT, GPIO.IN, pull_up_down=GPIO.PUD_UP),
        call("GPIO.setup", SW, GPIO.IN, pull_up_down=GPIO.PUD_DOWN)]
    assert list(vars(enc).items()) == [
        ("clk_pin", CLK), ("dt_pin", DT), ("button_pin", SW), ("counter", 0), ("direction", True),
        ("PIN_CLK_LAST", 0), ("PIN_CLK_CURRENT", 0), ("delayTime", 0.01)]
    assert (enc.read_direction(), enc.read_counter()) == (True, 0)
    assert capsys.readouterr().out == ""
    assert type(enc).__bases__ == (object,) and type(enc).__module__ == "RotaryEncoderProbe"


def test_refused_clk_pin_leaves_a_complete_object_and_the_other_pins_alone(capsys):
    simboard.fail("GPIO.setup", ValueError("The channel sent is invalid"))
    enc = RotaryEncoderProbe.RotaryEncoderProbe(CLK, DT, SW, GPIO.PUD_UP)
    assert capsys.readouterr().out == "Error while initializing a sensor Ky040Sensor The channel sent is invalid\n"
    assert len(vars(enc)) == 8 and (enc.counter, enc.direction) == (0, True)
    assert [simboard.pin(p).direction for p in (CLK, DT, SW)] == [None, None, None]

    simboard.fail("GPIO.setup", KeyboardInterrupt)
    with pytest.raises(KeyboardInterrupt):
        RotaryEncoderProbe.RotaryEncoderProbe(CLK, DT, SW, GPIO.PUD_UP)


@pytest.mark.parametrize("clk, dt, counter, direction, printed", [
    (0, 1, 0, True, []),
    (1, 0, 1, True, CLOCKWISE),
    (1, 1, -1, False, COUNTER),
])
def test_clk_event_by_the_levels_read(capsys, recorder, encoder, clk, dt, counter, direction, printed):
    encoder.direction_callback = recorder
    simboard.set_level(CLK, clk)
    simboard.set_level(DT, dt)
    assert encoder.event_direction(CLK) is None
    assert (encoder.read_counter(), encoder.read_direction(), encoder.PIN_CLK_CURRENT) == (counter, direction, clk)
    assert encoder.PIN_CLK_LAST == 0
    assert lines(capsys) == printed
    assert recorder.channels == [CLK]
    # DT is read only for a counted step, after CLK.
    assert [c.args for c in simboard.calls("GPIO.input")] == [(CLK,)] + ([(DT,)] if clk else [])


def test_steps_count_against_the_fixed_reference_level(capsys, encoder):
    encoder.direction_callback = print
    simboard.set_level(CLK, 1)
    simboard.set_level(DT, 0)
    for _ in range(3):
        encoder.event_direction(CLK)
    assert encoder.read_counter() == 3
    assert lines(capsys) == (CLOCKWISE + ["17"]) * 3
    simboard.set_level(DT, 1)
    for _ in range(5):
        encoder.event_direction(CLK)
    assert (encoder.read_counter(), encoder.read_direction()) == (-2, False)


@pytest.mark.parametrize("callback, error", [
    (None, "'NoneType' object is not callable"),
    (lambda channel: 1 / 0, "division by zero"),
    ("missing", "'RotaryEncoderProbe' object has no attribute 'direction_callback'"),
])
def test_failing_direction_callback_comes_after_the_step_and_its_report(capsys, encoder, callback, error):
    if callback != "missing":
        encoder.direction_callback = callback
    simboard.set_level(CLK, 1)
    simboard.set_level(DT, 1)
    encoder.event_direction(CLK)
    assert lines(capsys) == COUNTER + [f"Error while reading direction Ky040Sensor {error}"]
    assert encoder.counter == -1


def test_failing_reads_in_the_clk_handler(capsys, recorder, encoder):
    encoder.direction_callback = recorder
    simboard.fail("GPIO.input", RuntimeError("clk gone"))
    encoder.event_direction(CLK)
    assert vars(encoder)["PIN_CLK_CURRENT"] == 0 and recorder.channels == []
    simboard.set_level(CLK, 1)
    simboard.fail("GPIO.input", RuntimeError("dt gone"), when=lambda c: c.args == (DT,))
    encoder.event_direction(CLK)
    assert encoder.PIN_CLK_CURRENT == 1 and encoder.counter == 0 and recorder.channels == []
    assert lines(capsys) == ["Error while reading direction Ky040Sensor clk gone",
                             "Error while reading direction Ky040Sensor dt gone"]


def test_switch_resets_the_count_even_when_the_host_fails(capsys, recorder, encoder):
    encoder.counter, encoder.direction = 7, False
    encoder.event_button(SW)
    assert capsys.readouterr().out == ("Error while calling button callback Ky040Sensor "
                                       "'RotaryEncoderProbe' object has no attribute 'button_callback'\n")
    assert (encoder.counter, encoder.direction) == (0, False)
    encoder.counter = 4
    encoder.button_callback = recorder
    encoder.event_button(SW)
    assert encoder.counter == 0 and recorder.channels == [SW] and capsys.readouterr().out == ""


@pytest.mark.parametrize("handler", ["event_direction", "event_button"])
def test_interrupts_pass_through_the_handlers(capsys, encoder, handler):
    def interrupt(channel):
        raise KeyboardInterrupt

    encoder.direction_callback = encoder.button_callback = interrupt
    with pytest.raises(KeyboardInterrupt):
        getattr(encoder, handler)(CLK)
    assert "Error" not in capsys.readouterr().out


def test_edges_run_the_handlers_on_the_event_thread(capsys, make_recorder, encoder):
    counts = []
    direction = make_recorder(also=lambda ch: counts.append(encoder.read_counter()))
    button = make_recorder(also=lambda ch: counts.append(encoder.read_counter()))
    assert encoder.add_event_listener_direction(GPIO.RISING, 2, direction) is None
    assert encoder.add_event_listener_button(GPIO.FALLING, 300, button) is None
    assert simboard.calls("GPIO.add_event_detect") == [
        call("GPIO.add_event_detect", CLK, GPIO.RISING, callback=encoder.event_direction, bouncetime=2),
        call("GPIO.add_event_detect", SW, GPIO.FALLING, callback=encoder.event_button, bouncetime=300)]
    assert (encoder.direction_callback, encoder.button_callback) == (direction, button)

    simboard.freeze_clock()
    simboard.set_level(DT, 0)
    for _ in range(3):                       # three clockwise detents
        simboard.set_level(CLK, 0)
        simboard.advance(10)
        simboard.set_level(CLK, 1)
        assert simboard.wait_idle()
    simboard.set_level(SW, 1)
    simboard.set_level(SW, 0)                # a press
    assert simboard.wait_idle()
    assert direction.channels == [CLK] * 3 and button.channels == [SW]
    assert counts == [1, 2, 3, 0]
    assert all(t.name == "GPIO-events" and t is not threading.main_thread()
               for t in direction.threads + button.threads)
    assert lines(capsys) == CLOCKWISE * 3 and simboard.callback_errors() == []


def test_refused_listener_keeps_the_new_callable_for_the_handler_already_registered(capsys, make_recorder, encoder):
    first, second = make_recorder(), make_recorder()
    encoder.add_event_listener_direction(GPIO.BOTH, 0, first)
    encoder.add_event_listener_direction(GPIO.BOTH, 0, second)      # the library refuses a second detection
    assert lines(capsys) == ["Error while adding direction event detection Ky040Sensor "
                             "Conflicting edge detection already enabled for this GPIO channel"]
    simboard.fail("GPIO.add_event_detect", ValueError("bad edge"))
    encoder.add_event_listener_button(99, 0, print)
    assert lines(capsys) == ["Error while adding button event detection Ky040Sensor bad edge"]
    assert encoder.button_callback is print

    simboard.set_level(CLK, 0)
    assert simboard.wait_idle()
    assert (first.channels, second.channels) == ([], [CLK])

    simboard.fail("GPIO.add_event_detect", SystemExit)
    with pytest.raises(SystemExit):
        encoder.add_event_listener_button(GPIO.BOTH, 0, print)


@pytest.mark.parametrize("read, pin", [("read_raw_clk_input_signal", CLK), ("read_raw_dt_input_signal", DT),
                                       ("read_raw_button_input_signal", SW)])
def test_raw_reads_give_the_library_level_or_minus_one(capsys, encoder, read, pin):
    simboard.set_level(pin, 0)
    assert getattr(encoder, read)() == 0
    encoder_pin_attr = {CLK: "clk_pin", DT: "dt_pin", SW: "button_pin"}[pin]
    setattr(encoder, encoder_pin_attr, 5)    # read at call time: pin 5 is not set up
    assert getattr(encoder, read)() == -1
    setattr(encoder, encoder_pin_attr, pin)
    simboard.fail("GPIO.input", OSError("gpio"))
    assert getattr(encoder, read)() == -1
    assert capsys.readouterr().out == ""


def test_counter_and_direction_reads_answer_minus_one_without_their_attributes(encoder):
    del encoder.counter, encoder.direction
    assert (encoder.read_counter(), encoder.read_direction()) == (-1, -1)


def test_exit_while_handlers_run_on_the_event_thread_is_clean(python):
    result = python("""
        import threading, time
        import simboard, RotaryEncoderProbe
        import RPi.GPIO as GPIO
        enc = RotaryEncoderProbe.RotaryEncoderProbe(17, 18, 27, GPIO.PUD_UP)
        running = threading.Event()
        def busy(channel):
            running.set()
            sum(range(20000))            # still inside the handler at exit
        enc.add_event_listener_direction(GPIO.BOTH, 0, busy)
        enc.add_event_listener_button(GPIO.BOTH, 0, busy)
        for i in range(2000):
            simboard.set_level(17, i % 2)
            simboard.set_level(27, i % 2)
        running.wait(5)
        print("leaving")
    """)
    assert result.returncode == 0, result.stderr
    assert "leaving" in result.stdout
    assert "terminate" not in result.stderr and "Fatal" not in result.stderr


def test_a_descriptor_the_host_puts_on_the_class_is_honoured(monkeypatch, capsys, encoder):
    counts = []

    def set_counter(self, value):
        counts.append(value)
        self.__dict__["counter"] = value

    monkeypatch.setattr(RotaryEncoderProbe.RotaryEncoderProbe, "counter",
                        property(lambda self: self.__dict__["counter"], set_counter), raising=False)
    encoder.direction_callback = lambda channel: None
    simboard.set_level(CLK, 1)
    simboard.set_level(DT, 0)
    encoder.event_direction(CLK)
    assert counts == [1] and encoder.read_counter() == 1
