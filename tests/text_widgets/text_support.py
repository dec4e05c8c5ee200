"""Constructor arguments and texts the text-widget tests share."""

from PyQt5.QtCore import QTimer
from PyQt5.QtWidgets import QApplication

LABEL_ARGS = dict(
    id="l1", back_color="#112233", fore_color="white", pos_x=5, pos_y=6, width=120, height=40, text="Hello",
    text_font="DejaVu Sans", text_font_align="MiddleCenter", text_size=12, is_text_bold=False,
    is_text_italic=True, is_text_underline=False,
)

ENTRY_ARGS = dict(
    id="e1", back_color="#112233", fore_color="white", border_size=3, border_color="red", border_enabled=True,
    bl=1, br=2, tl=3, tr=4, border_radius_enabled=True, text_font="DejaVu Sans", text_font_align="MiddleLeft",
    text_size=12, is_text_bold=False, is_text_italic=False, is_text_underline=False, read_only=False, width=160,
    height=30, type="entry", password_char="", pos_x=5, pos_y=6, right_to_left=False, text_value="hello",
    zIndex=2,
)

PICKER_ARGS = dict(
    id="p1", back_color="#112233", fore_color="white", border_size=3, border_color="red", border_enabled=True,
    bl=1, br=2, tl=3, tr=4, border_radius_enabled=True, text_font="DejaVu Sans", text_font_align="MiddleLeft",
    text_size=12, is_text_bold=False, is_text_italic=False, is_text_underline=False, read_only=False,
    right_to_left=False, width=200, height=30, type="picker", pos_x=5, pos_y=6,
    dateTimeValue="2024-02-29T13:45:30", zIndex=2,
)

# Converted colours of the reference arguments (text box and picker hold these in the tree).
BACK = "rgba(17, 34, 51, 1.0)"
FORE = "rgba(255, 255, 255, 1.0)"

LABEL_SHEET = "background-color: #112233;color: white;font-size: 12px;"
ONE_LINE = f"background-color: {BACK};color: {FORE};font-size: 12px;"
RADII = ("border-top-left-radius: 3px;border-top-right-radius: 4px;"
         "border-bottom-left-radius: 1px;border-bottom-right-radius: 2px;")
BORDER = "border: 3px solid red;" + RADII


def block(back=BACK, fore=FORE, size=12, selector="QLineEdit"):
    """The line-edit block sheet, written out line by line."""
    return ("\n"
            f"            {selector} {{\n"
            f"                background-color: {back};\n"
            f"                color: {fore};\n"
            f"                font-size: {size}px;\n"
            "                padding: 5px\n"
            "            }            \n"
            "        ")


def in_modal_loop(action, attempts=200):
    """Runs action(dialog) from a timer inside the modal loop of the dialog that opens next.

    If no dialog shows up the action is not run; a dialog left open is rejected
    after a while so a failing test cannot hang."""
    def run(left=attempts):
        dialog = QApplication.activeModalWidget()
        if dialog is None:
            if left:
                QTimer.singleShot(10, lambda: run(left - 1))
            return
        action(dialog)
        QTimer.singleShot(3000, lambda: QApplication.activeModalWidget() is dialog and dialog.reject())
    QTimer.singleShot(0, run)
