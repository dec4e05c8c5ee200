"""Constructor arguments of the reference list box, numeric field and progress bar the tests share."""

LIST_ARGS = dict(
    id="l1", width=200, height=150, pos_x=5, pos_y=6, back_color="#112233", fore_color="white",
    text_items=None, type="list", zIndex=1, border_size=2, border_color="red", border_enabled=True,
    bl=1, br=2, tl=3, tr=4, border_radius_enabled=True, text_font="DejaVu Sans", text_font_align="MiddleLeft",
    text_size=12, is_text_bold=False, is_text_italic=True, is_text_underline=False,
)

SPIN_ARGS = dict(
    id="s1", back_color="#ffffff", fore_color="black", pos_x=5, pos_y=6, width=90, height=30,
    text_font="DejaVu Sans", text_font_align="MiddleRight", text_size=12, is_text_bold=True,
    is_text_italic=False, is_text_underline=False, value=20, maximum=100, minimum=0, step=1,
)

GAUGE_ARGS = dict(
    id="g1", back_color="#222222", fore_color="lime", text_font="DejaVu Sans", value=50, minimum=0,
    maximum=100, width=200, height=20, type="bar", pos_x=5, pos_y=6, step=1, zIndex=0, border_size=2,
    border_color="red", border_enabled=True, bl=1, br=2, tl=3, tr=4, border_radius_enabled=True,
)
