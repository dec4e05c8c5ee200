"""Sensor probes reading the simulated board: a panel of live readings while a
timer turns the converter voltages and toggles the input pins."""

import collections
import math

from PyQt5.QtCore import Qt, QTimer
from PyQt5.QtWidgets import QGridLayout, QLabel, QSizePolicy, QVBoxLayout, QWidget

import simboard
import RPi.GPIO as GPIO

import LevelThresholdProbe
import ObstacleProbe
import PhotoresistorProbe
import ReedSwitchProbe
import ThermistorProbe
import VoltageProbe

PANEL_STYLE = """
QWidget#panel { background: #1d2731; }
QLabel { color: #d8dee6; font-family: 'DejaVu Sans'; }
QLabel#title { font-size: 15px; font-weight: bold; color: #ffffff; }
QLabel#card { background: #2b3a49; border-radius: 8px; padding: 8px; }
"""
CARD = ("<div style='font-size:12px;color:#9fb3c8'>{name}</div>"
        "<div style='font-size:26px;font-weight:bold;color:{colour}'>{value}</div>"
        "<div style='font-size:12px;color:#c4ced8'>{detail}</div>"
        "<div style='font-size:11px;color:#7f93a8;margin-top:10px'>earlier ticks:<br>{history}</div>")

REED_PIN, OBSTACLE_PIN, LIMIT_PIN = 17, 27, 22
TICK_MS = 200

kept = []   # the host puts here what build() returned


class SensorPanel(QWidget):
    """Its own small window under the other demo windows."""

    def __init__(self):
        super().__init__()
        self.setObjectName("panel")
        self.setWindowTitle("Demo: sensor probes on the simulated board")
        self.setStyleSheet(PANEL_STYLE)
        self.setGeometry(100, 620, 1380, 250)
        self.setFixedSize(1380, 250)

        self.thermistor = ThermistorProbe.ThermistorProbe(0)
        self.light = PhotoresistorProbe.PhotoresistorProbe(1)
        self.voltmeter = VoltageProbe.VoltageProbe(2)
        self.limit = LevelThresholdProbe.LevelThresholdProbe(LIMIT_PIN, GPIO.PUD_DOWN, 3)
        self.reed = ReedSwitchProbe.ReedSwitchProbe(REED_PIN, GPIO.PUD_DOWN)
        self.obstacle = ObstacleProbe.ObstacleProbe(OBSTACLE_PIN, GPIO.PUD_DOWN)

        # Edge callbacks run on the GPIO event thread: they only append here,
        # and the Qt timer reads the counts.
        self.edges = []
        self.reed.add_event_listener(GPIO.BOTH, 0, self.edges.append)
        self.limit.add_event_listener(GPIO.RISING, 0, self.edges.append)

        layout = QVBoxLayout(self)
        title = QLabel("Sensor probes reading the simulated board (ADS1115 inputs 0-3, GPIO pins 17, 22, 27)")
        title.setObjectName("title")
        layout.addWidget(title)
        grid = QGridLayout()
        layout.addLayout(grid, 1)
        self.cards = []
        for column in range(6):
            card = QLabel()
            card.setObjectName("card")
            card.setTextFormat(Qt.RichText)
            card.setWordWrap(True)
            card.setAlignment(Qt.AlignLeft | Qt.AlignTop)
            card.setSizePolicy(QSizePolicy.Ignored, QSizePolicy.Preferred)
            grid.addWidget(card, 0, column)
            grid.setColumnStretch(column, 1)
            self.cards.append(card)
        self.history = [collections.deque(maxlen=5) for _ in self.cards]

        self.tick = 0
        self.timer = QTimer(self)
        self.timer.timeout.connect(self.step)
        self.step()
        self.timer.start(TICK_MS)

    def drive_board(self):
        t = self.tick * TICK_MS / 1000.0
        simboard.set_voltage(0, 1.65 + 0.9 * math.sin(t / 2.0))
        simboard.set_voltage(1, 1.65 + 1.3 * math.sin(t / 1.3 + 1.0))
        simboard.set_voltage(2, 1.6 + 1.5 * math.sin(t * 1.7))
        limit_volts = 1.5 + 1.2 * math.sin(t * 1.1)
        simboard.set_voltage(3, limit_volts)
        simboard.set_level(LIMIT_PIN, int(limit_volts > 2.2))
        simboard.set_level(REED_PIN, (self.tick // 3) % 2)
        simboard.set_level(OBSTACLE_PIN, int(self.tick % 7 < 2))

    def step(self):
        self.drive_board()
        self.tick += 1
        celsius = self.thermistor.read_temp_c()
        ohms = self.light.read_resistance()
        volts = self.voltmeter.read_raw_input_signal()
        reed_edges = self.edges.count(REED_PIN)
        limit_edges = self.edges.count(LIMIT_PIN)
        readings = [
            ("ThermistorProbe · input 0", f"{celsius:.2f} °C" if celsius != -1 else "read failed",
             "above 0 V: %s" % ("yes" if self.thermistor.read_raw_input_signal() is True else "no"), "#ffb86b"),
            ("PhotoresistorProbe · input 1", f"{ohms / 1000:.2f} kΩ" if ohms != -1 else "read failed",
             f"{self.light.read_raw_input_signal():.3f} V at the divider", "#f1fa8c"),
            ("VoltageProbe · input 2", f"{volts:.3f} V", "a new conversion every tick", "#8be9fd"),
            ("LevelThresholdProbe · pin 22", f"limit {self.limit.is_limit_reached()}",
             f"{self.limit.read_input():.3f} V on input 3 · {limit_edges} rising edges", "#ff79c6"),
            ("ReedSwitchProbe · pin 17", f"level {self.reed.read_raw_input_signal()}",
             f"{reed_edges} edges delivered to the callback", "#50fa7b"),
            ("ObstacleProbe · pin 27", "obstacle" if self.obstacle.is_obstacle_found() is True else "clear",
             f"tick {self.tick}", "#bd93f9"),
        ]
        for card, history, (name, value, detail, colour) in zip(self.cards, self.history, readings):
            card.setText(CARD.format(name=name, value=value, detail=detail, colour=colour,
                                     history=" · ".join(reversed(history)) or "none yet"))
            history.append(value)


def build(ctx):
    panel = SensorPanel()
    panel.show()
    return [panel]


def shoot(ctx):
    (panel,) = kept
    ctx.app.processEvents()
    panel.grab().save(str(ctx.shots / "sensors_panel.png"))

