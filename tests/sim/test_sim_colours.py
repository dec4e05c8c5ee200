"""The stand-in colour helper knows the colour names either toolkit knows."""

import os

import pytest

from tessal.shared import utils


# Names Tk knows beyond the X11 list and Qt's names.
TK_EXTRA = ["rebeccapurple", "WebGray", "WebGrey", "WebGreen", "WebMaroon", "WebPurple",
            "X11Gray", "X11Grey", "X11Green", "X11Maroon", "X11Purple"]


def _names_either_toolkit_knows():
    """{name: (r, g, b)} for every name that Qt's QColor or this machine's Tk accepts, as that toolkit gives it,
    from Qt's names, the X server's colour list and Tk's own additions."""
    QtGui = pytest.importorskip("PyQt5.QtGui")
    tkinter = pytest.importorskip("tkinter")
    try:
        root = tkinter.Tk()
    except tkinter.TclError:
        pytest.skip("no display for Tk")
    candidates = set(QtGui.QColor.colorNames()) | set(TK_EXTRA)
    for listing in ("/usr/share/X11/rgb.txt", "/etc/X11/rgb.txt"):
        if os.path.exists(listing):
            with open(listing) as lines:
                candidates |= {line.split(None, 3)[3].strip() for line in lines
                               if not line.startswith("!") and len(line.split(None, 3)) == 4}
    try:
        known = {}
        for name in sorted(candidates):
            try:
                known[name] = tuple(v // 257 for v in root.winfo_rgb(name))
            except tkinter.TclError:
                pass
            qt = QtGui.QColor(name)
            if qt.isValid() and name != "transparent":
                assert known.setdefault(name, (qt.red(), qt.green(), qt.blue())) == (qt.red(), qt.green(), qt.blue())
        return known
    finally:
        root.destroy()


def test_every_name_either_toolkit_knows_converts_to_its_value():
    known = _names_either_toolkit_knows()
    assert len(known) > 600
    for name, (r, g, b) in known.items():
        assert utils.color_to_rgba(name) == f"rgba({r}, {g}, {b}, 1.0)", name
        assert utils.rgba_to_rgb(name) == f"#{r:02x}{g:02x}{b:02x}", name


@pytest.mark.parametrize("name, rgba, rgb", [
    ("darkorange", "rgba(255, 140, 0, 1.0)", "#ff8c00"),
    ("DarkOrange", "rgba(255, 140, 0, 1.0)", "#ff8c00"),
    ("dark orange", "rgba(255, 140, 0, 1.0)", "#ff8c00"),
    ("  MediumSeaGreen ", "rgba(60, 179, 113, 1.0)", "#3cb371"),
    ("rebeccapurple", "rgba(102, 51, 153, 1.0)", "#663399"),   # Tk's; Qt 5 lacks it
    ("Gray50", "rgba(127, 127, 127, 1.0)", "#7f7f7f"),
    ("X11 Gray", "rgba(190, 190, 190, 1.0)", "#bebebe"),
    ("navy blue", "rgba(0, 0, 128, 1.0)", "#000080"),
    ("transparent", "rgba(0, 0, 0, 0.0)", "#000000"),   # Tk has no alpha: the colour part stays
    ("Transparent", "rgba(0, 0, 0, 0.0)", "#000000"),
])
def test_names_match_without_case_or_blanks(name, rgba, rgb):
    assert utils.color_to_rgba(name) == rgba
    assert utils.rgba_to_rgb(name) == rgb


@pytest.mark.parametrize("colour", ["darkorang", "dark-orange", "transparentblue", "nocolour", "#12345", "gray101",
                                    "DebianRed"])
def test_unknown_names_still_raise_a_clear_error(colour):
    for convert in (utils.color_to_rgba, utils.rgba_to_rgb):
        with pytest.raises(ValueError, match="unknown colour: " + repr(colour).replace("#", r"\#")):
            convert(colour)
