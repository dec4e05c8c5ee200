"""Constructor arguments and sheet texts the choice-widget tests share."""

TICK_ARGS = dict(
    id="t1", text_value="Remember me", back_color="#112233", fore_color="white", pos_x=5, pos_y=6, width=140,
    height=30, check_state="Checked", checked=True, text_font="DejaVu Sans", text_font_align="MiddleLeft",
    text_size=12, is_text_bold=True, is_text_italic=False, is_text_underline=True,
)

OPTION_ARGS = dict(
    id="r1", text_value="Option", back_color="#223344", fore_color="yellow", pos_x=7, pos_y=8, width=120, height=28,
    check_state="anything", checked=False, text_font="DejaVu Sans", text_font_align="MiddleLeft", text_size=11,
    is_text_bold=False, is_text_italic=True, is_text_underline=False, radioGroupId=None,
)

SWITCH_ARGS = dict(
    id="s1", back_color="#ff0000", fore_color="blue", text_font="Arial", checked=False, togglerBackColorOn="white",
    togglerBackColorOff="#cccccc", backColorTwo="green", width=60, height=30, type="switch", pos_x=10, pos_y=20,
    zIndex=3,
)


def colour_rule(back, fore, size):
    return f"background-color: {back};color: {fore};font-size: {size}px;"


def on_track(colour):
    return ("\n                QPushButton {\n                    background-color: " + str(colour)
            + ";\n                    border: 0;\n                }\n            ")


def off_track(colour, width, height):
    return ("\n                QPushButton {\n                    background-color: " + str(colour)
            + "; \n                    padding: 5px;\n                    width: " + str(width)
            + "px;\n                    height: " + str(height) + "px;\n                    border: 0;\n"
            "                }\n            ")


def knob_sheet(colour):
    return "\n                background-color: " + str(colour) + ";\n                border: 0;\n            "


def described(font):
    """What a QFont was made of: family, point size, bold, italic, underline."""
    return font.family(), font.pointSize(), font.bold(), font.italic(), font.underline()
