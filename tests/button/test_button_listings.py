"""The style and property listings of the push button, printed through Python's print."""

import sys

from button_support import CENTRED, REBUILT

TREE_LISTING = """\
Button Properties:
id: b1
width: 120
height: 40
backColor: #112233
posX: 5
posY: 6
border:
    radius: {'bottomLeft': 1, 'bottomRight': 2, 'topLeft': 3, 'topRight': 4, 'enabled': True}
    borderEnabled: True
    borderSize: 3
    borderColor: red
image:
    enabled: False
    imageName: bg.png
    imageAlign: center
    width: 120
    height: 40
textFont:
    bold: False
    italic: True
    underline: True
    fontSize: 12
    fontFamily: DejaVu Sans
    textAlign: MiddleCenter
text: Hello
foreColor: white
zIndex: 2
"""


def test_property_listing_of_a_new_button(button, capsys):
    assert button.print_properties() is None
    assert capsys.readouterr().out == TREE_LISTING


def test_property_listing_follows_later_changes(button, capsys):
    button.set_property("extra/key", "two\nlines")
    button.properties["empty"] = {}
    button.properties["image"] = 7
    button.print_properties()
    out = capsys.readouterr().out
    assert "\nimage: 7\n" in out
    assert out.endswith("zIndex: 2\nextra:\n    key: two\nlines\nempty:\n")


def test_style_listing_prints_the_sheet_on_one_line(button, capsys):
    button.set_image("a b.png")
    assert button.print_current_styles() is None
    assert capsys.readouterr().out == f"Current Styles:\n{REBUILT}{CENTRED}background-image: url(a b.png);\n"
    button.setStyleSheet("")
    button.print_current_styles()
    assert capsys.readouterr().out == "Current Styles:\n\n"


def test_listings_go_wherever_the_host_put_stdout(button, monkeypatch):
    lines = []

    class Sink:
        def write(self, text):
            lines.append(text)

        def flush(self):
            pass
    monkeypatch.setattr(sys, "stdout", Sink())
    button.print_current_styles()
    assert "".join(lines).startswith("Current Styles:\n")
