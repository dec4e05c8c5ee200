"""The rotary encoder's edge handler and the heartbeat's detector step."""

import os
import sys
import time
import types

import PulseRateProbe
import RotaryEncoderProbe
from peers import PulseRateProbe as plain_pulse
from peers import RotaryEncoderProbe as plain_encoder

CLK, DT, SW = 17, 18, 27


def cases(env):
    board = env.board
    # As on a real board, the GPIO library's read is a C function; the
    # encoder's reports go to a real file, and the host's callable is a C one.
    levels = {CLK: 1, DT: 0}
    c_gpio = types.SimpleNamespace(input=levels.__getitem__)
    saved = RotaryEncoderProbe.GPIO, plain_encoder.GPIO, sys.stdout
    compiled = RotaryEncoderProbe.RotaryEncoderProbe(CLK, DT, SW, board.PUD_UP)
    plain = plain_encoder.RotaryEncoderProbe(CLK, DT, SW, board.PUD_UP)
    compiled.direction_callback = plain.direction_callback = abs
    RotaryEncoderProbe.GPIO = plain_encoder.GPIO = c_gpio
    sys.stdout = open(os.devnull, "w")
    try:
        yield ("RotaryEncoderProbe.event_direction (counted step)",
               lambda: compiled.event_direction(CLK), lambda: plain.event_direction(CLK), None)
        levels[CLK] = 0
        yield ("RotaryEncoderProbe.event_direction (no step)",
               lambda: compiled.event_direction(CLK), lambda: plain.event_direction(CLK), None)
    finally:
        sys.stdout.close()
        RotaryEncoderProbe.GPIO, plain_encoder.GPIO, sys.stdout = saved

    # The converter's raw counts from a C-level attribute, as a register read would be.
    probes = PulseRateProbe.PulseRateProbe(0), plain_pulse.PulseRateProbe(0)
    for probe in probes:
        probe.chan0 = types.SimpleNamespace(value=600)
    yield ("PulseRateProbe.read_heartbeat", probes[0].read_heartbeat, probes[1].read_heartbeat,
           lambda: (probes[0].chan0.value, time.time()))
