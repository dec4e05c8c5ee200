"""A list box, a numeric field and a progress bar in their own Qt window, wired to one another:
the field sets the bar, the bar's completion and the list's selections are logged in the list."""

from PyQt5.QtWidgets import QLabel, QWidget

import GaugeControl
import ItemRosterControl
import SpinFieldControl

kept = []     # set by the host to what build() returned

NOTE_STYLE = "color: #e8e8e8; background: transparent; font-size: 12px;"


def note(parent, text, x, y, width, height):
    label = QLabel(text, parent)
    label.setStyleSheet(NOTE_STYLE)
    label.setWordWrap(True)
    label.setGeometry(x, y, width, height)
    return label


def build(ctx):
    window = QWidget()
    window.setWindowTitle("List and value widgets")
    window.setStyleSheet("background-color: #263238;")
    window.resize(640, 400)
    kept = [window]

    roster = ItemRosterControl.ItemRosterControl(
        window, "fruits", 220, 250, 20, 20, "#fffde7", "#37474f", ["Apple", "  Banana  ", "Cherry"], "list", 1,
        2, "#ff8f00", True, 6, 6, 6, 6, True, "DejaVu Sans", "MiddleLeft", 13, False, False, False)
    roster.add_item("Damson")
    roster.update_item("Cherry", "Cherry (ripe)")
    roster.select_item_by_name("Damson")

    spin = SpinFieldControl.SpinFieldControl(
        window, "level", "#e3f2fd", "#0d47a1", 270, 20, 120, 40, "DejaVu Sans", "MiddleCenter", 14, True, False,
        False, 40, 100, 0, 5)

    gauge = GaugeControl.GaugeControl(
        window, "progress", "#37474f", "#66bb6a", "DejaVu Sans", 40, 0, 100, 320, 26, "bar", 270, 80, 5, 1, 2,
        "#cfd8dc", True, 8, 8, 8, 8, True)

    def on_level(value):
        gauge.set_progress(value)
    spin.on_value_changed(on_level)
    gauge.progressCompleted.connect(lambda: roster.add_item("Bar reached 100"))
    roster.itemSelected.connect(lambda text: spin.set_value(min(100, 10 * len(text))))

    spin.set_value(70)
    kept += [roster, spin, gauge]
    kept.append(note(window, "Left: a cream list box with an orange 2 px border and rounded corners; rows Apple, "
                             "Banana, Cherry (ripe), Damson, Damson selected.", 20, 285, 600, 40))
    kept.append(note(window, "Right: a light-blue field showing 70 in bold, centred; below it a dark bar with "
                             "a green fill at 70 % and rounded light-grey border. Stepping the field moves the bar; "
                             "clicking a row sets the field to ten times the text's length.", 270, 120, 350, 90))
    window.show()
    return kept


def shoot(ctx):
    ctx.app.processEvents()
    kept[0].grab().save(str(ctx.shots / "list_widgets.png"))
