"""Argument errors are worded as the running interpreter words them (3.8 names
the function, 3.10 and later its qualified name)."""

import pytest

import LogicLevelProbe
from support import python_peer


@python_peer("LogicLevelProbe.__init__")
def __init__(self, pin_number, pull_up_down):
    pass


def type_error(call):
    with pytest.raises(TypeError) as info:
        call()
    return str(info.value)


@pytest.mark.parametrize("args, kwargs", [
    ((), {}),
    ((1,), {}),
    ((1, 2, 3), {}),
    ((1,), {"pin_number": 2}),
    ((1, 2), {"colour": 3}),
])
def test_errors_read_as_the_running_interpreters(args, kwargs):
    probe = object.__new__(LogicLevelProbe.LogicLevelProbe)
    assert (type_error(lambda: LogicLevelProbe.LogicLevelProbe.__init__(probe, *args, **kwargs))
            == type_error(lambda: __init__(probe, *args, **kwargs)))
