"""A read looks its names up as they are at the call: the module's global, the
library's function and the probe's own attribute, whatever changed in between."""

import types

import pytest

import simboard
import LogicLevelProbe


@pytest.fixture
def probe(monkeypatch):
    probe = LogicLevelProbe.LogicLevelProbe(17, simboard.PUD_UP)
    gpio = types.ModuleType("GPIO")
    gpio.input = lambda pin: pin * 10
    monkeypatch.setattr(LogicLevelProbe, "GPIO", gpio)
    assert probe.read_raw_input_signal() == 170      # the read has been made once before each change
    return probe


def replace_global(probe):
    other = types.ModuleType("GPIO")
    other.input = lambda pin: pin + 1
    LogicLevelProbe.GPIO = other
    return 18


def replace_function(probe):
    LogicLevelProbe.GPIO.input = lambda pin: -pin
    return -17


def global_not_a_module(probe):
    LogicLevelProbe.GPIO = types.SimpleNamespace(input=lambda pin: pin * 2)
    return 34


def global_deleted(probe):
    del LogicLevelProbe.GPIO
    return -1


def many_new_globals(probe):
    for i in range(200):        # the module's table grows and moves
        setattr(LogicLevelProbe, f"extra_{i}", i)
    LogicLevelProbe.GPIO.input = lambda pin: pin * 3
    try:
        return 51
    finally:
        for i in range(200):
            delattr(LogicLevelProbe, f"extra_{i}")


def attribute_replaced(probe):
    probe.pin_number = 4
    return 40


def attribute_deleted(probe):
    del probe.pin_number
    return -1


def attribute_after_many_others(probe):
    for i in range(100):
        setattr(probe, f"field_{i}", i)
    probe.pin_number = 6
    return 60


def namespace_written(probe):
    vars(probe)["pin_number"] = 7
    return 70


def key_of_another_object(probe):
    del probe.pin_number
    vars(probe)["".join(["pin_", "number"])] = 8     # equal text, not the interned name
    return 80


def class_property(probe):
    LogicLevelProbe.LogicLevelProbe.pin_number = property(lambda self: 9)
    return 90


def class_plain_attribute(probe):
    del probe.pin_number
    LogicLevelProbe.LogicLevelProbe.pin_number = 5
    return 50


@pytest.mark.parametrize("change", [
    replace_global, replace_function, global_not_a_module, global_deleted, many_new_globals,
    attribute_replaced, attribute_deleted, attribute_after_many_others, namespace_written,
    key_of_another_object, class_property, class_plain_attribute,
])
def test_a_read_sees_each_change_at_once(probe, change):
    cls = LogicLevelProbe.LogicLevelProbe
    try:
        expected = change(probe)
        assert [probe.read_raw_input_signal() for _ in range(3)] == [expected] * 3
    finally:
        if "pin_number" in vars(cls):
            delattr(cls, "pin_number")


def test_a_subclass_reading_attributes_its_own_way_is_asked(probe, monkeypatch):
    class Watched(LogicLevelProbe.LogicLevelProbe):
        def __getattribute__(self, name):
            return 3 if name == "pin_number" else object.__getattribute__(self, name)

    watched = Watched(17, simboard.PUD_UP)
    assert [watched.read_raw_input_signal(), probe.read_raw_input_signal()] == [30, 170]


def test_reads_alternating_between_probes_of_other_layouts(monkeypatch):
    gpio = types.ModuleType("GPIO")
    gpio.input = lambda pin: pin
    first = LogicLevelProbe.LogicLevelProbe(17, simboard.PUD_UP)
    second = LogicLevelProbe.LogicLevelProbe(22, simboard.PUD_UP)
    monkeypatch.setattr(LogicLevelProbe, "GPIO", gpio)
    second.other = 1
    del second.pin_number
    second.pin_number = 23                          # stored at another place than the first probe's
    assert [first.read_raw_input_signal(), second.read_raw_input_signal()] * 2 == [17, 23] * 2
