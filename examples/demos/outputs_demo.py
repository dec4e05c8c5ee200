"""Output drivers on the simulated board: an RGB LED cycling its colours, a
relay switched by an interval timer on its worker thread, and a stepper
turning both ways, each shown with the levels of its simulated pins."""

from PyQt5.QtCore import Qt, QTimer
from PyQt5.QtWidgets import QGridLayout, QLabel, QSizePolicy, QVBoxLayout, QWidget

import simboard

import IntervalTicker
import RelayDrive
import RgbLedDrive
import StepDrive

PANEL_STYLE = """
QWidget#panel { background: #1f2a24; }
QLabel { color: #dde6df; font-family: 'DejaVu Sans'; }
QLabel#title { font-size: 13px; font-weight: bold; color: #ffffff; }
QLabel#card { background: #2c3b33; border-radius: 6px; padding: 4px 8px; }
"""
CARD = ("<span style='font-size:12px;color:#a7bdb0'>{name}</span>&nbsp;&nbsp;"
        "<span style='font-size:17px;font-weight:bold;color:{colour}'>{value}</span>"
        "<div style='font-size:11px;color:#c8d4cc'>{detail}</div>"
        "<div style='font-family:DejaVu Sans Mono;font-size:11px;color:#8fa89a'>{pins}</div>")

RED, GREEN, BLUE = 23, 24, 25    # the encoder of the sensor demo is on 5, 6 and 13
RELAY = 16
PULSE, DIRECTION = 20, 21
TICK_MS = 400
COLOURS = [(1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 1, 1), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 0, 0)]

kept = []


def level_text(channel):
    return "high" if simboard.pin(channel).level else "low"


class OutputPanel(QWidget):
    def __init__(self, app):
        super().__init__()
        self.setObjectName("panel")
        self.setWindowTitle("Demo: output drivers on the simulated board")
        self.setStyleSheet(PANEL_STYLE)
        # A band above the other demo windows.
        self.setGeometry(100, 0, 1380, 96)
        self.setFixedSize(1380, 96)

        self.led = RgbLedDrive.RgbLedDrive(RED, GREEN, BLUE)
        self.relay = RelayDrive.RelayDrive(RELAY)
        self.stepper = StepDrive.StepDrive(PULSE, DIRECTION)
        self.stepper.delay = 0.0005
        self.steps = 0

        # The relay is switched on the timer's worker thread; the panel only reads it.
        self.ticker = IntervalTicker.IntervalTicker(1000, True, self.toggle_relay)
        self.ticker.start()
        app.aboutToQuit.connect(self.ticker.stop)   # a running loop worker would hold the exit

        layout = QVBoxLayout(self)
        layout.setContentsMargins(8, 4, 8, 4)
        layout.setSpacing(2)
        title = QLabel(f"Output drivers (RGB LED on pins {RED}/{GREEN}/{BLUE}, relay on pin {RELAY}, "
                       f"stepper on pins {PULSE}/{DIRECTION})")
        title.setObjectName("title")
        layout.addWidget(title)
        grid = QGridLayout()
        layout.addLayout(grid, 1)
        self.cards = []
        for column in range(3):
            card = QLabel()
            card.setObjectName("card")
            card.setTextFormat(Qt.RichText)
            card.setAlignment(Qt.AlignLeft | Qt.AlignTop)
            card.setSizePolicy(QSizePolicy.Ignored, QSizePolicy.Preferred)
            grid.addWidget(card, 0, column)
            grid.setColumnStretch(column, 1)
            self.cards.append(card)

        self.tick = 0
        self.timer = QTimer(self)
        self.timer.timeout.connect(self.step)
        self.step()
        self.timer.start(TICK_MS)

    def toggle_relay(self):
        if self.relay.is_on():
            self.relay.turn_off()
        else:
            self.relay.turn_on()

    def step(self):
        red, green, blue = COLOURS[self.tick % len(COLOURS)]
        self.led.turn_red_led(red)
        self.led.turn_green_led(green)
        self.led.turn_blue_led(blue)
        direction = StepDrive.StepDrive.CLOCKWISE if (self.tick // 4) % 2 == 0 else \
            StepDrive.StepDrive.COUNTER_CLOCKLWISE
        simboard.clear_levels(PULSE)
        self.stepper.rotate_motor(5, direction)
        self.steps += 5 if direction == StepDrive.StepDrive.CLOCKWISE else -5
        pulses = sum(1 for entry in simboard.levels(PULSE) if entry.level == 1)
        self.tick += 1

        shown = "#%02x%02x%02x" % (255 * red, 255 * green, 255 * blue) if (red, green, blue) != (0, 0, 0) \
            else "#56635b"
        cards = [
            ("RgbLedDrive", "on: " + (", ".join(n for n, on in zip(("red", "green", "blue"),
                                                                   (self.led.is_red_on(), self.led.is_green_on(),
                                                                    self.led.is_blue_on())) if on) or "none"),
             "switched every tick", shown,
             f"pin {RED} {level_text(RED)} · pin {GREEN} {level_text(GREEN)} · pin {BLUE} {level_text(BLUE)}"),
            ("RelayDrive · IntervalTicker", "closed" if self.relay.is_on() else "open",
             "toggled every second on the timer's worker thread", "#ffd479",
             f"pin {RELAY} {level_text(RELAY)}"),
            ("StepDrive", f"position {self.steps:+d} steps",
             f"{pulses} pulses this tick, " + ("clockwise" if direction == 1 else "counter-clockwise"), "#8be9fd",
             f"pulse pin {PULSE} {level_text(PULSE)} · direction pin {DIRECTION} {level_text(DIRECTION)}"),
        ]
        for card, (name, value, detail, colour, pins) in zip(self.cards, cards):
            card.setText(CARD.format(name=name, value=value, detail=detail, colour=colour, pins=pins))


def build(ctx):
    panel = OutputPanel(ctx.app)
    panel.show()
    return [panel]


def shoot(ctx):
    (panel,) = kept
    ctx.app.processEvents()
    panel.grab().save(str(ctx.shots / "outputs_panel.png"))
