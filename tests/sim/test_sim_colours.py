"""The stand-in colour helper knows the colour names both toolkits know."""

import pytest

from tessal.shared import utils


def _names_of_both_toolkits():
    """(name, (r, g, b)) for every QColor name that Tk also accepts, as this machine's toolkits give them."""
    QtGui = pytest.importorskip("PyQt5.QtGui")
    tkinter = pytest.importorskip("tkinter")
    try:
        root = tkinter.Tk()
    except tkinter.TclError:
        pytest.skip("no display for Tk")
    try:
        both = []
        for name in QtGui.QColor.colorNames():
            try:
                tk_rgb = tuple(v // 257 for v in root.winfo_rgb(name))
            except tkinter.TclError:
                continue
            qt = QtGui.QColor(name)
            assert (qt.red(), qt.green(), qt.blue()) == tk_rgb, name
            both.append((name, tk_rgb))
        return both
    finally:
        root.destroy()


def test_every_name_both_toolkits_know_converts_to_their_value():
    both = _names_of_both_toolkits()
    assert len(both) > 140
    for name, (r, g, b) in both:
        assert utils.color_to_rgba(name) == f"rgba({r}, {g}, {b}, 1.0)", name
        assert utils.rgba_to_rgb(name) == f"#{r:02x}{g:02x}{b:02x}", name


@pytest.mark.parametrize("name, rgba, rgb", [
    ("darkorange", "rgba(255, 140, 0, 1.0)", "#ff8c00"),
    ("DarkOrange", "rgba(255, 140, 0, 1.0)", "#ff8c00"),
    ("dark orange", "rgba(255, 140, 0, 1.0)", "#ff8c00"),
    ("  MediumSeaGreen ", "rgba(60, 179, 113, 1.0)", "#3cb371"),
    ("transparent", "rgba(0, 0, 0, 0.0)", "#000000"),   # Tk has no alpha: the colour part stays
    ("Transparent", "rgba(0, 0, 0, 0.0)", "#000000"),
])
def test_names_match_without_case_or_blanks(name, rgba, rgb):
    assert utils.color_to_rgba(name) == rgba
    assert utils.rgba_to_rgb(name) == rgb


@pytest.mark.parametrize("colour", ["darkorang", "dark-orange", "transparentblue", "nocolour", "#12345"])
def test_unknown_names_still_raise_a_clear_error(colour):
    for convert in (utils.color_to_rgba, utils.rgba_to_rgb):
        with pytest.raises(ValueError, match="unknown colour: " + repr(colour).replace("#", r"\#")):
            convert(colour)
