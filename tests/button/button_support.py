"""Constructor arguments and style texts of the reference button the button tests share."""

# Constructor arguments of the reference button; tests override single ones.
ARGS = dict(
    id="b1", back_color="#112233", fore_color="white", border_size=3, border_color="red", border_enabled=True,
    bl=1, br=2, tl=3, tr=4, border_radius_enabled=True, bg_image_name="bg.png", image_path="pics/bg.png",
    image_align="center", text_font="DejaVu Sans", text_font_align="MiddleCenter", text_size=12,
    is_text_bold=False, is_text_italic=True, is_text_underline=True, read_only=False, width=120, height=40,
    type="button", pos_x=5, pos_y=6, text="Hello", z_index=2, image_enabled=False,
)

# The reference button's sheet: colour and font-size rules, then border and corner rules.
COLOURS = "background-color: #112233;color: white;font-size: 12px;"
BORDER = ("border: 3px solid red;border-top-left-radius: 3px;border-top-right-radius: 4px;"
          "border-bottom-left-radius: 1px;border-bottom-right-radius: 2px;")
REBUILT = COLOURS + BORDER
CENTRED = "text-align: center;"


def described(font):
    """What a QFont was made of: family, point size, bold, italic, underline."""
    return font.family(), font.pointSize(), font.bold(), font.italic(), font.underline()
