"""A host that exits while the GPIO event thread delivers edges whose callbacks
call a probe exits cleanly, every time."""

import pytest

SCRIPT = """
import threading, time
import simboard, LogicLevelProbe, VoltageProbe

probe = LogicLevelProbe.LogicLevelProbe(17, simboard.PUD_UP)
volts = VoltageProbe.VoltageProbe(0)

# The library's read takes a while, so the event thread is mostly inside a
# compiled read when the interpreter shuts down.
import RPi.GPIO as GPIO
real_input = GPIO.input
def slow_input(channel):
    sum(range(2000))
    return real_input(channel)
GPIO.input = slow_input

def on_edge(channel):
    for _ in range(50):
        probe.read_raw_input_signal()
        volts.read_raw_input_signal()

probe.add_event_listener(simboard.BOTH, 0, on_edge)

def toggle():
    level = 0
    while True:
        level ^= 1
        simboard.set_level(17, level)

threading.Thread(target=toggle, daemon=True).start()
time.sleep(0.05)
print("exiting")
"""


@pytest.mark.parametrize("run", range(30))
def test_exit_while_callbacks_run(python, run):
    result = python(SCRIPT)
    assert result.returncode == 0, result.stderr[-2000:]
    assert result.stdout.strip() == "exiting"
    assert "FATAL" not in result.stderr
