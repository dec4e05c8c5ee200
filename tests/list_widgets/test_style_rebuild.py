"""The style rebuild of the three widgets: the direct Qt path and the steps by name end alike,
and a host's override or an unusual value is honoured."""

import pytest
from PyQt5.QtCore import Qt


class Colour:
    """A colour value that is not a text: the sheet takes its str()."""

    def __str__(self):
        return "#336699"


WIDGETS = {
    "list": ("make_list", "textFont/fontSize", 18),
    "spin": ("make_spin", "textFont/fontSize", 18),
    "gauge": ("make_gauge", "border/borderColor", "blue"),
}


def store(tree, path, value):
    *groups, last = path.split("/")
    for key in groups:
        tree = tree[key]
    tree[last] = value


def by_name(widget):
    """update_styles as separate steps, as an overriding host would write them."""
    widget.setStyleSheet("")
    if hasattr(type(widget), "create_font"):
        widget.setFont(widget.create_font())
    widget.update_style()
    if hasattr(type(widget), "update_border"):
        widget.update_border()


def looks(widget, qapp):
    qapp.processEvents()
    return (widget.styleSheet(), widget.font().toString(), widget.palette().color(widget.backgroundRole()).name(),
            widget.grab().toImage())


@pytest.mark.parametrize("kind", WIDGETS)
@pytest.mark.parametrize("shown", [False, True])
def test_set_property_ends_as_the_steps(request, parent, qapp, kind, shown):
    maker, path, value = WIDGETS[kind]
    make = request.getfixturevalue(maker)
    direct, stepped = make(pos_x=0, pos_y=0), make(pos_x=0, pos_y=160)
    for widget in (direct, stepped):
        widget.setFocusPolicy(Qt.NoFocus)      # no blinking text cursor in the pictures
    if shown:
        parent.show()
        qapp.processEvents()
    direct.set_property(path, value)
    store(stepped.properties, path, value)
    by_name(stepped)
    assert direct.font().toString() == stepped.font().toString()
    parent.show()
    assert looks(direct, qapp) == looks(stepped, qapp)


@pytest.mark.parametrize("kind", WIDGETS)
def test_an_overriding_update_style_is_used(request, kind):
    maker, path, value = WIDGETS[kind]
    make = request.getfixturevalue(maker)
    widget = make()
    calls = []
    cls = type(widget)

    class Host(cls):
        def update_style(self):
            calls.append("update_style")
            self.setStyleSheet("QWidget { color: red; }")

    widget.__class__ = Host
    widget.set_property(path, value)
    assert calls == ["update_style"] and widget.styleSheet().startswith("QWidget { color: red; }")


@pytest.mark.parametrize("kind", WIDGETS)
def test_an_instance_override_of_update_styles_is_used(request, kind):
    maker, path, value = WIDGETS[kind]
    widget = request.getfixturevalue(maker)()
    calls = []
    widget.update_styles = lambda: calls.append("host")
    widget.setStyleSheet("marker")
    widget.set_property(path, value)
    assert calls == ["host"] and widget.styleSheet() == "marker"


@pytest.mark.parametrize("kind", WIDGETS)
def test_a_colour_object_goes_in_by_its_text(request, kind):
    maker, _, _ = WIDGETS[kind]
    widget = request.getfixturevalue(maker)()
    widget.set_property("backColor", Colour())
    assert "#336699;" in widget.styleSheet()


@pytest.mark.parametrize("kind", ["list", "spin"])
def test_a_font_size_of_another_type_gives_the_bindings_error_after_clearing(request, kind):
    maker, _, _ = WIDGETS[kind]
    widget = request.getfixturevalue(maker)()
    with pytest.raises(TypeError):
        widget.set_property("textFont/fontSize", "big")
    assert widget.styleSheet() == "" and widget.get_property("textFont/fontSize") == "big"
