"""The landed sensor probes: a digital read, a converter read, the thermistor formula."""

import operator
import types

import LogicLevelProbe
import ThermistorProbe
import VoltageProbe
from peers import probes


def cases(env):
    board = env.board
    compiled = LogicLevelProbe.LogicLevelProbe(17, board.PUD_UP)
    plain = probes.LogicLevelProbe(17, board.PUD_UP)
    # As on a real board, the GPIO library's read is a C function.
    c_gpio = types.SimpleNamespace(input=operator.index)
    saved = LogicLevelProbe.GPIO, probes.GPIO
    LogicLevelProbe.GPIO = probes.GPIO = c_gpio
    yield ("LogicLevelProbe.read_raw_input_signal (C GPIO)",
           compiled.read_raw_input_signal, plain.read_raw_input_signal, lambda: c_gpio.input(17))
    LogicLevelProbe.GPIO, probes.GPIO = saved

    board.set_voltage(0, 1.2)
    volts = VoltageProbe.VoltageProbe(0), probes.VoltageProbe(0)
    yield ("VoltageProbe.read_raw_input_signal", volts[0].read_raw_input_signal, volts[1].read_raw_input_signal,
           None)
    thermistors = ThermistorProbe.ThermistorProbe(0), probes.ThermistorProbe(0)
    yield ("ThermistorProbe.read_temp_c", thermistors[0].read_temp_c, thermistors[1].read_temp_c, None)
