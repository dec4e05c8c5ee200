"""Check boxes, two radio groups spread over two windows, and toggle switches."""

from PyQt5.QtWidgets import QLabel, QWidget

import OptionControl
import SwitchControl
import TickControl

NOTE_STYLE = "color: #e8e8e8; background: transparent; font-size: 12px;"
FONT = ("DejaVu Sans", "MiddleLeft", 12, False, False, False)


def note(parent, text, x, y, width=330, height=40):
    label = QLabel(text, parent)
    label.setStyleSheet(NOTE_STYLE)
    label.setWordWrap(True)
    label.setGeometry(x, y, width, height)
    return label


def window(title, x):
    win = QWidget()
    win.setWindowTitle(title)
    win.setStyleSheet("background-color: #283845;")
    win.setGeometry(x, 620, 560, 300)
    return win


def tick(parent, ident, text, y, state, checked, back="#3b5568"):
    return TickControl.TickControl(parent, ident, text, back, "white", 20, y, 180, 30, state, checked, *FONT)


def option(parent, ident, text, x, y, group, checked, back):
    return OptionControl.OptionControl(parent, ident, text, back, "white", x, y, 150, 30, "", checked, *FONT, group)


def build(ctx):
    first, second = window("Demo: choice widgets (A)", 40), window("Demo: choice widgets (B)", 620)
    kept = [first, second]

    kept.append(tick(first, "t1", "Checked", 12, "Checked", True))
    kept.append(tick(first, "t2", "Indeterminate", 48, "indeterminate", True))
    changed = tick(first, "t3", "Built checked", 84, "Checked", True)
    changed.set_property("checked", False)           # unchecks it; the box writes "Unchecked" back
    changed.set_property("text", "Unchecked later")
    changed.set_property("backColor", "#7b1fa2")
    kept.append(changed)
    kept.append(note(first, "Check boxes: ticked, partial, and a purple one unchecked through set_property "
                            f"(tree now says {changed.get_property('checkState')}).", 210, 12, 330, 100))

    # Group "fruit" in both windows, group 2 in both windows: one checked button per group overall.
    for win, names, checked in ((first, ("Apple", "Pear"), (True, False)), (second, ("Plum", "Fig"), (False, True))):
        for i, (name, on) in enumerate(zip(names, checked)):
            kept.append(option(win, f"fruit-{name}", name, 20 + 170 * i, 130 if win is first else 12,
                               "fruit", on, "#2e7d32"))
    for win, names in ((first, ("Red", "Blue")), (second, ("Green", "Gold"))):
        for i, name in enumerate(names):
            kept.append(option(win, f"colour-{name}", name, 20 + 170 * i, 170 if win is first else 52,
                               2, name == "Blue", "#1565c0"))
    kept.append(note(first, "Green buttons are one group \"fruit\" across both windows: only Fig (in B) is "
                            "checked. Blue buttons are group 2: only Blue is checked.", 20, 205, 520, 40))
    kept.append(note(second, "Radio buttons here belong to the groups of window A.", 360, 12, 190, 70))

    switch_off = SwitchControl.SwitchControl(first, "sw1", "#9e9e9e", "black", "Arial", False, "white", "#eeeeee",
                                             "#43a047", 60, 30, "switch", 20, 255, 1)
    switch_on = SwitchControl.SwitchControl(first, "sw2", "#9e9e9e", "black", "Arial", False, "white", "#eeeeee",
                                            "#43a047", 60, 30, "switch", 100, 255, 1)
    switch_on.toggle()
    wide = SwitchControl.SwitchControl(second, "sw3", "#9e9e9e", "black", "Arial", True, "#fff176", "#eeeeee",
                                       "#e65100", 60, 30, "switch", 20, 255, 1)
    wide.set_property("width", 120)                  # the knob follows the new width
    kept += [switch_off, switch_on, wide]
    kept.append(note(first, "Switches: grey track, white knob on the left (off); green track, knob on the "
                            "right (on).", 180, 250, 370, 40))
    kept.append(note(second, "A 120 px switch, on: orange track, yellow knob at the right end.", 160, 250, 390, 40))

    first.show()
    second.show()
    return kept


def shoot(ctx):
    ctx.app.processEvents()
    for demo_window in (w for w in kept if isinstance(w, QWidget) and w.isWindow()):
        name = "choice_a.png" if demo_window.windowTitle().endswith("(A)") else "choice_b.png"
        demo_window.grab().save(str(ctx.shots / name))


kept = []
