import threading

import pytest

import simboard
import RPi.GPIO as GPIO


def _watch(pin, edge, callback, pull=GPIO.PUD_DOWN, **kw):
    GPIO.setup(pin, GPIO.IN, pull_up_down=pull)
    GPIO.add_event_detect(pin, edge, callback=callback, **kw)


def test_callbacks_get_the_channel_on_one_event_thread(make_recorder):
    a, b = make_recorder(), make_recorder()
    _watch(17, GPIO.RISING, a)
    _watch(27, GPIO.RISING, b)
    simboard.set_level(17, 1)
    simboard.set_level(27, 1)
    assert simboard.wait_idle(2)
    assert a.channels == [17] and b.channels == [27]
    (thread,) = set(a.threads + b.threads)
    assert thread is not threading.main_thread() and thread.daemon
    # Later edges, after another detection was set up, use the same thread.
    GPIO.cleanup(17)
    _watch(17, GPIO.FALLING, a, pull=GPIO.PUD_UP)
    simboard.set_level(17, 0)
    assert simboard.wait_idle(2)
    assert a.channels == [17, 17] and a.threads[-1] is thread


# Levels driven one after another on a pin pulled low.
SEQUENCE = [1, 1, 0, 1, 0, 0]


@pytest.mark.parametrize("kind,expected", [
    (GPIO.RISING, 2),
    (GPIO.FALLING, 2),
    (GPIO.BOTH, 4),
])
def test_edge_kind_against_level_changes(recorder, kind, expected):
    _watch(17, kind, recorder)
    for level in SEQUENCE:
        simboard.set_level(17, level)
    assert simboard.wait_idle(2)
    assert recorder.channels == [17] * expected


@pytest.mark.parametrize("kind,fired,expected", [
    (GPIO.RISING, GPIO.RISING, 1),
    (GPIO.RISING, GPIO.FALLING, 0),
    (GPIO.FALLING, GPIO.FALLING, 1),
    (GPIO.BOTH, GPIO.FALLING, 1),
])
def test_fired_edge_counts_even_at_the_same_level(recorder, kind, fired, expected):
    _watch(17, kind, recorder)
    simboard.set_level(17, 1 if fired == GPIO.RISING else 0)
    simboard.wait_idle(2)
    del recorder.channels[:]
    simboard.edge(17, fired)
    assert simboard.wait_idle(2)
    assert len(recorder.channels) == expected
    assert GPIO.input(17) == (1 if fired == GPIO.RISING else 0)


@pytest.mark.parametrize("bouncetime,times,delivered", [
    (200, [0, 100, 199.5, 200, 300, 450], [1, 0, 0, 1, 0, 1]),
    # The window runs from the last delivered edge, not the last edge seen.
    (200, [0, 150, 220], [1, 0, 1]),
    (None, [0, 1, 2], [1, 1, 1]),
    (0, [0, 0, 0], [1, 1, 1]),
])
def test_bounce_time_drops_edges_too_close_to_the_last_delivered(
        recorder, bouncetime, times, delivered):
    simboard.freeze_clock(1000.0)
    _watch(17, GPIO.RISING, recorder, bouncetime=bouncetime)
    got, now = [], 0
    for t in times:
        simboard.advance(t - now)
        now = t
        before = len(recorder.channels)
        simboard.edge(17, GPIO.RISING)
        assert simboard.wait_idle(2)
        got.append(len(recorder.channels) - before)
    assert got == delivered


def test_edges_of_the_other_kind_do_not_open_a_bounce_window(recorder):
    simboard.freeze_clock()
    _watch(17, GPIO.RISING, recorder, bouncetime=100)
    simboard.set_level(17, 1)     # t=0, delivered
    simboard.advance(150)
    simboard.set_level(17, 0)     # t=150, falling: not watched
    simboard.advance(10)
    simboard.set_level(17, 1)     # t=160, 160 ms after the last delivered one
    assert simboard.wait_idle(2)
    assert recorder.channels == [17, 17]


def test_removed_detection_delivers_nothing(recorder):
    _watch(17, GPIO.BOTH, recorder)
    GPIO.remove_event_detect(17)
    simboard.set_level(17, 1)
    assert simboard.wait_idle(2)
    assert recorder.channels == []
    assert simboard.pin(17).edge is None
    GPIO.add_event_detect(17, GPIO.FALLING, callback=recorder)
    simboard.set_level(17, 0)
    assert simboard.wait_idle(2)
    assert recorder.channels == [17]


def test_extra_callbacks_run_in_order_and_event_detected_is_one_shot():
    order = []
    GPIO.setup(22, GPIO.IN)
    GPIO.add_event_detect(22, GPIO.RISING)   # no callback: polled
    GPIO.add_event_callback(22, lambda ch: order.append(("first", ch)))
    GPIO.add_event_callback(22, lambda ch: order.append(("second", ch)))
    assert GPIO.event_detected(22) is False
    simboard.set_level(22, 1)
    assert simboard.wait_idle(2)
    assert order == [("first", 22), ("second", 22)]
    assert GPIO.event_detected(22) is True
    assert GPIO.event_detected(22) is False


def test_failing_callback_is_recorded_and_the_thread_goes_on(recorder, capsys):
    def broken(channel):
        raise ValueError("callback broke on %d" % channel)

    _watch(17, GPIO.RISING, broken)
    _watch(18, GPIO.RISING, recorder)
    simboard.set_level(17, 1)
    simboard.set_level(18, 1)
    assert simboard.wait_idle(2)
    assert recorder.channels == [18]
    (error,) = simboard.callback_errors()
    assert isinstance(error, ValueError) and str(error) == "callback broke on 17"
    assert "callback broke on 17" in capsys.readouterr().err


def test_callback_may_read_pins():
    seen = []
    _watch(17, GPIO.BOTH, lambda ch: seen.append(GPIO.input(ch)))
    simboard.set_level(17, 1)
    assert simboard.wait_idle(2)
    assert seen == [1]


def test_wait_idle_waits_for_a_running_callback():
    gate = threading.Event()
    _watch(17, GPIO.RISING, lambda ch: gate.wait(5))
    simboard.set_level(17, 1)
    assert simboard.wait_idle(0.05) is False
    gate.set()
    assert simboard.wait_idle(2) is True


def test_reset_drops_undelivered_edges(recorder):
    started, gate = threading.Event(), threading.Event()

    def slow(channel):
        started.set()
        gate.wait(5)
        recorder(channel)

    _watch(17, GPIO.BOTH, slow)
    simboard.set_level(17, 1)
    assert started.wait(2)
    simboard.set_level(17, 0)      # queued behind the running callback
    threading.Timer(0.05, gate.set).start()
    simboard.reset()               # waits for the running one, drops the other
    assert recorder.channels == [17]
    assert simboard.wait_idle(2)
    assert recorder.channels == [17]
