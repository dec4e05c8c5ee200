"""The numeric up-down: construction, style text, alignment, value writes, range, callbacks, set_property."""

import pytest
from PyQt5.QtCore import Qt

import SpinFieldControl

SHEET = ("\n            QSpinBox {\n"
         "                background-color: {back};\n"
         "                color: {fore};\n"
         "                font-size: {size}px;\n"
         "                padding: 5px;\n"
         "                padding-right: 20px;\n"
         "            }\n"
         "            QSpinBox::up-button, QSpinBox::down-button {\n"
         "                width: 20px;\n"
         "                height: 20px;\n"
         "            }\n"
         "            \n"
         "        ")


def sheet(back="#ffffff", fore="black", size=12):
    return SHEET.replace("{back}", str(back)).replace("{fore}", str(fore)).replace("{size}", str(size))


class Callable:
    """A host callable that records (its name, the value) into a shared log."""

    def __init__(self, log, name):
        self.log, self.name = log, name

    def __call__(self, value):
        self.log.append((self.name, value))


def test_construction(make_spin):
    row_col = [0, 1]
    spin = make_spin(rowCol=row_col, back_color="rgb(1, 2, 3)")
    assert list(vars(spin)) == ["id", "width", "height", "pos_x", "pos_y", "rowCol", "properties"]
    assert spin.rowCol is row_col and (spin.width, spin.height) == (90, 30)
    tree = spin.properties
    assert list(tree) == ["id", "width", "height", "backColor", "posX", "posY", "foreColor", "textFont", "value",
                          "maximum", "minimum", "step"]
    assert tree["backColor"] == "rgb(1, 2, 3)" and tree["foreColor"] == "black"
    assert list(tree["textFont"]) == ["bold", "italic", "underline", "fontSize", "fontFamily", "textAlign"]
    assert (spin.minimum(), spin.maximum(), spin.singleStep(), spin.value()) == (0, 100, 1, 20)
    assert spin.geometry().getRect() == (5, 6, 90, 30)
    assert spin.font().bold() and spin.font().pointSize() == 12
    assert spin.alignment() == Qt.AlignVCenter | Qt.AlignRight
    assert spin.styleSheet() == sheet(back="rgb(1, 2, 3)")


def test_value_outside_the_range_at_construction(make_spin):
    spin = make_spin(value=500)
    assert spin.value() == 100 and spin.properties["value"] == 500


@pytest.mark.parametrize("name, flags", [
    ("TopLeft", Qt.AlignTop | Qt.AlignLeft), ("TopCenter", Qt.AlignTop | Qt.AlignHCenter),
    ("TopRight", Qt.AlignTop | Qt.AlignRight), ("MiddleLeft", Qt.AlignVCenter | Qt.AlignLeft),
    ("MiddleCenter", Qt.AlignVCenter | Qt.AlignHCenter), ("MiddleRight", Qt.AlignVCenter | Qt.AlignRight),
    ("BottomLeft", Qt.AlignBottom | Qt.AlignLeft), ("BottomCenter", Qt.AlignBottom | Qt.AlignHCenter),
    ("BottomRight", Qt.AlignBottom | Qt.AlignRight),
    ("middleleft", Qt.AlignTop | Qt.AlignLeft), (None, Qt.AlignTop | Qt.AlignLeft),
    (("TopLeft",), Qt.AlignTop | Qt.AlignLeft), (3, Qt.AlignTop | Qt.AlignLeft),
])
def test_alignment_names(make_spin, name, flags):
    spin = make_spin()
    assert spin.get_alignment(name) == flags
    spin.update_alignment(name)
    assert spin.alignment() == flags


def test_alignment_path_is_only_stored(make_spin):
    spin = make_spin()
    spin.set_property("textFont/textAlign", "TopLeft")
    assert spin.alignment() == Qt.AlignVCenter | Qt.AlignRight
    assert spin.get_property("textFont/textAlign") == "TopLeft"


def test_set_value_bounds_and_errors(make_spin):
    spin = make_spin()
    for edge in (0, 100):
        spin.set_value(edge)
        assert spin.value() == edge and spin.properties["value"] == edge
    for outside in (-1, 101):
        with pytest.raises(ValueError) as caught:
            spin.set_value(outside)
        assert caught.value.args == ("Value out of range!",)
        assert spin.value() == 100 and spin.properties["value"] == 100
    with pytest.raises(TypeError):
        spin.set_value("5")


def test_set_value_uses_the_widgets_bounds_not_the_tree(make_spin):
    spin = make_spin()
    spin.set_range(10, 20)
    with pytest.raises(ValueError, match="^Value out of range!$"):
        spin.set_value(50)
    assert spin.properties["maximum"] == 100


def test_callables_run_per_connection_in_order(make_spin):
    spin = make_spin()
    log = []
    a, b = Callable(log, "A"), Callable(log, "B")
    for callback in (a, b, a):
        spin.on_value_changed(callback)
    writes = []
    real_set_value = spin.set_value

    def counting_set_value(value):
        writes.append(value)
        real_set_value(value)
    spin.set_value = counting_set_value
    spin.set_value(30)
    assert log == [("A", 30), ("B", 30), ("A", 30)]
    assert writes == [30, 30, 30, 30] and spin.properties["value"] == 30
    spin.set_value(30)                      # unchanged: no emission
    assert len(log) == 3


def test_user_steps_reach_the_tree_only_through_connections(make_spin):
    spin = make_spin(value=5)
    spin.stepBy(1)
    assert spin.value() == 6 and spin.get_property("value") == 5
    log = []
    spin.on_value_changed(Callable(log, "A"))
    spin.stepBy(1)
    assert log == [("A", 7)] and spin.get_property("value") == 7


def test_handle_value_change_refuses_before_the_callable(make_spin):
    spin = make_spin()
    log = []
    with pytest.raises(ValueError, match="^Value out of range!$"):
        spin.handle_value_change(Callable(log, "A"), 1000)
    assert log == []
    spin.handle_value_change(Callable(log, "A"), 40)
    assert log == [("A", 40)] and spin.value() == 40 and spin.properties["value"] == 40


def test_set_property_value_out_of_range_is_not_kept(make_spin):
    spin = make_spin()
    spin.setStyleSheet("marker")
    with pytest.raises(ValueError, match="^Value out of range!$"):
        spin.set_property("value", 1000)
    assert spin.value() == 20 and spin.properties["value"] == 20
    assert spin.styleSheet() == sheet()         # rebuilt before the refusal
    spin.set_property("value", 60)
    assert spin.value() == 60 and spin.properties["value"] == 60


def test_range_paths_take_the_other_bound_from_the_tree(make_spin):
    spin = make_spin()
    spin.set_range(10, 20)
    assert (spin.minimum(), spin.maximum()) == (10, 20) and spin.properties["maximum"] == 100
    spin.set_property("maximum", 50)
    assert (spin.minimum(), spin.maximum()) == (0, 50)
    spin.set_property("minimum", 5)
    assert (spin.minimum(), spin.maximum()) == (5, 50)


@pytest.mark.parametrize("connected, tree_value", [(True, 30), (False, 20)])
def test_a_range_that_moves_the_value(make_spin, connected, tree_value):
    spin = make_spin()
    log = []
    if connected:
        spin.on_value_changed(Callable(log, "A"))
    spin.set_property("minimum", 30)
    assert spin.value() == 30 and spin.properties["value"] == tree_value
    assert log == ([("A", 30)] if connected else [])


def test_other_paths(make_spin):
    spin = make_spin()
    spin.set_property("height", 40)
    assert (spin.maximumWidth(), spin.maximumHeight()) == (90, 40) and spin.height == 30
    spin.set_property("posY", 12)
    assert (spin.x(), spin.y()) == (5, 12)
    spin.set_property("step", 5)
    assert spin.singleStep() == 1 and spin.properties["step"] == 5
    spin.set_property("textFont/fontSize", 20)
    assert spin.font().pointSize() == 20 and spin.styleSheet() == sheet(size=20)
    spin.set_property("zIndex", 3)
    assert spin.properties["zIndex"] == 3 and "z-index" not in spin.styleSheet()
    with pytest.raises(KeyError, match="Property 'border' not found in properties."):
        spin.get_property("border")


def test_a_callable_error_does_not_stop_the_write(make_spin, qtbot):
    spin = make_spin()

    def failing(value):
        raise RuntimeError("host failure")
    spin.on_value_changed(failing)
    with qtbot.capture_exceptions() as raised:
        spin.set_value(33)
    assert [type(e[1]) for e in raised] == [RuntimeError]
    assert spin.value() == 33 and spin.properties["value"] == 33


def test_the_handler_looks_up_handle_value_change_at_call_time(make_spin, monkeypatch):
    spin = make_spin()
    log = []
    spin.on_value_changed(Callable(log, "A"))
    seen = []
    monkeypatch.setattr(SpinFieldControl.SpinFieldControl, "handle_value_change",
                        lambda self, callback, value: seen.append(value), raising=False)
    spin.setValue(44)
    assert seen == [44] and log == []


def test_a_callback_that_cannot_be_called_is_refused_at_once(make_spin):
    spin = make_spin()
    with pytest.raises(TypeError, match="^'NoneType' object is not callable$"):
        spin.on_value_changed(None)
    spin.set_value(45)
    assert spin.value() == 45


def test_a_callable_error_in_the_slot_is_reported_and_the_process_goes_on():
    # PyQt ends the process on an error leaving a slot while sys.excepthook is the interpreter's own.
    from support import run_python
    result = run_python("""
        from PyQt5.QtWidgets import QApplication, QWidget
        import SpinFieldControl
        app = QApplication([])
        parent = QWidget()
        spin = SpinFieldControl.SpinFieldControl(parent, "s1", "white", "black", 0, 0, 90, 30, "DejaVu Sans",
                                                 "MiddleRight", 12, False, False, False, 20, 100, 0, 1)
        seen = []
        def failing(value):
            seen.append(value)
            raise RuntimeError("host failure")
        spin.on_value_changed(failing)
        spin.set_value(33)
        spin.setValue(34)
        print(seen, spin.value(), spin.properties["value"])
    """)
    assert result.returncode == 0, result.stderr
    assert result.stdout == "[33, 34] 34 34\n"
    assert result.stderr.count("RuntimeError: host failure") == 2
