"""Sensor probes reading the simulated board: a panel of live readings while a
timer turns the converter voltages and toggles the input pins."""

import collections
import math
import os
import tempfile
import time

from PyQt5.QtCore import Qt, QTimer
from PyQt5.QtWidgets import QApplication, QGridLayout, QLabel, QSizePolicy, QVBoxLayout, QWidget

import simboard
import RPi.GPIO as GPIO

import IntervalTicker
import LevelThresholdProbe
import ObstacleProbe
import PhotoresistorProbe
import PulseRateProbe
import ReedSwitchProbe
import RotaryEncoderProbe
import ThermistorProbe
import VoltageProbe

# Loading the 1-Wire probe asks the kernel for its drivers; on the simulated
# board the host shows the commands instead of running them.
_system = os.system
os.system = lambda command: print("simulated board, not run:", command) or 0
try:
    import OneWireThermoProbe
finally:
    os.system = _system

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


ENC_CLK, ENC_DT, ENC_SW = 5, 6, 13
HEART_INPUT = 0         # on a converter of its own; the raw counts are set per converter
BEAT_MS = 830           # about 72 beats per minute
SETTLE_TIMEOUT_S = 20.0
CARD_PLAIN = ("<div style='font-size:12px;color:#9fb3c8'>{name}</div>"
              "<div style='font-size:26px;font-weight:bold;color:{colour}'>{value}</div>"
              "<div style='font-size:12px;color:#c4ced8'>{detail}</div>"
              "<div style='font-size:11px;color:#7f93a8;margin-top:10px'>{extra}</div>")


def pulse_counts(phase):
    """Raw counts of the simulated pulse wave at a phase of its period: a steep
    rise at mid-period (the detector counts a beat at the first sample after
    it, whatever its threshold), a slow decay that keeps the pulse above the
    threshold for a third of a second, and a shallow notch."""
    rise = 180 * math.exp(-(phase - 0.45) / 0.4) if phase >= 0.45 else 0.0
    notch = 40 * math.exp(-((phase - 0.85) / 0.06) ** 2)
    return 520 + int(rise) - int(notch)


class MoreSensorsPanel(QWidget):
    """The rotary encoder, a 1-Wire probe and the heartbeat sensor."""

    def __init__(self):
        super().__init__()
        self.setObjectName("panel")
        self.setWindowTitle("Demo: encoder, 1-Wire probe and heartbeat")
        self.setStyleSheet(PANEL_STYLE)
        self.setGeometry(1000, 60, 600, 240)
        self.setFixedSize(600, 240)

        self.encoder = RotaryEncoderProbe.RotaryEncoderProbe(ENC_CLK, ENC_DT, ENC_SW, GPIO.PUD_UP)
        self.turns = []         # the encoder's callables run on the GPIO event thread: they only append
        self.encoder.add_event_listener_direction(GPIO.RISING, 0, self.turns.append)
        self.encoder.add_event_listener_button(GPIO.FALLING, 0, self.turns.append)

        # A 1-Wire bus folder laid out in a temporary folder in place of the kernel's.
        self.w1_folder = tempfile.TemporaryDirectory(prefix="w1-")
        self.w1 = simboard.w1_bus(self.w1_folder.name)
        self.w1.add_probe()
        self.w1.attach(OneWireThermoProbe)
        self.thermo = OneWireThermoProbe.OneWireThermoProbe(4)

        self.heart = PulseRateProbe.PulseRateProbe(HEART_INPUT)
        self.heart_start = time.monotonic()     # the simulated pulse wave starts with the probe
        self.heart_converter = simboard.converters()[-1]
        self.bpm = -1
        self.steady_beats = 0     # beats since the detector's first two
        self.last_beat_time = self.heart.lastBeatTime

        layout = QVBoxLayout(self)
        title = QLabel("Encoder, 1-Wire probe and heartbeat on the simulated board")
        title.setObjectName("title")
        layout.addWidget(title)
        grid = QGridLayout()
        layout.addLayout(grid, 1)
        self.cards = []
        for column in range(3):
            card = QLabel()
            card.setObjectName("card")
            card.setTextFormat(Qt.RichText)
            card.setWordWrap(True)
            card.setAlignment(Qt.AlignLeft | Qt.AlignTop)
            grid.addWidget(card, 0, column)
            grid.setColumnStretch(column, 1)
            self.cards.append(card)

        self.tick = 0
        self.timer = QTimer(self)
        self.timer.timeout.connect(self.step)
        self.timer.start(TICK_MS)
        # The beat detector samples often: the host's calling rate is its sampling
        # rate. An interval timer samples on its own thread, so a busy GUI thread
        # does not make it miss beats; the card reads the rate on the GUI thread.
        self.sampler = IntervalTicker.IntervalTicker(20, True, self.sample_heart)
        self.sampler.start()
        QApplication.instance().aboutToQuit.connect(self.sampler.stop)   # its thread would hold the exit
        self.step()

    def sample_heart(self):
        phase = ((time.monotonic() - self.heart_start) * 1000.0) % BEAT_MS / BEAT_MS
        simboard.set_value(HEART_INPUT, pulse_counts(phase), ads=self.heart_converter)
        bpm = self.heart.read_heartbeat()
        if bpm != -1:
            self.bpm = bpm
        # A new beat moves the detector's beat clock on; its first two beats
        # (after construction or a reset) only fill its interval history.
        if self.heart.firstBeat or self.heart.secondBeat:
            self.steady_beats = 0
        elif self.heart.lastBeatTime != self.last_beat_time:
            self.steady_beats += 1
        self.last_beat_time = self.heart.lastBeatTime

    def heart_settled(self):
        # The rate is the mean of the detector's last ten beat intervals: settled
        # once all ten were measured in the steady phase and they agree.
        intervals = self.heart.rate
        return (self.steady_beats >= len(intervals) and min(intervals) > 0
                and max(intervals) < 1.25 * min(intervals))

    def turn(self):
        # One detent: DT low then a CLK edge turns clockwise, DT high counterclockwise.
        clockwise = (self.tick // 8) % 2 == 0
        simboard.set_level(ENC_DT, 0 if clockwise else 1)
        simboard.set_level(ENC_CLK, 0)
        simboard.set_level(ENC_CLK, 1)

    def step(self):
        self.tick += 1
        if self.tick % 2:
            self.turn()
        if self.tick % 40 == 0:
            simboard.set_level(ENC_SW, 0)       # a press resets the count
            simboard.set_level(ENC_SW, 1)
        millidegrees = int(21500 + 2500 * math.sin(self.tick / 15.0))
        self.w1.set_readout(simboard.w1_readout(millidegrees))

        celsius, fahrenheit = self.thermo.read_temp_c(), self.thermo.read_temp_f()
        readings = [
            ("RotaryEncoderProbe · pins 5/6/13", f"count {self.encoder.read_counter()}",
             "clockwise" if self.encoder.read_direction() is True else "counterclockwise",
             f"{self.turns.count(ENC_CLK)} turns, {self.turns.count(ENC_SW)} presses seen", "#8be9fd"),
            ("OneWireThermoProbe · w1_slave", f"{celsius:.3f} °C" if celsius not in (-1, None) else "no reading",
             f"{fahrenheit:.2f} °F" if fahrenheit not in (-1, None) else "",
             os.path.basename(os.path.dirname(self.thermo.device_file)), "#ffb86b"),
            ("PulseRateProbe · raw counts", f"{self.bpm:.0f} BPM" if self.bpm != -1 else "waiting for beats",
             f"{self.heart.read_raw_input_signal():.3f} V on the input", "sampled every 20 ms on a timer thread", "#ff5555"),
        ]
        for card, (name, value, detail, extra, colour) in zip(self.cards, readings):
            card.setText(CARD_PLAIN.format(name=name, value=value, detail=detail, colour=colour, extra=extra))


def build(ctx):
    panel = SensorPanel()
    panel.show()
    more = MoreSensorsPanel()
    more.show()
    return [panel, more]


def shoot(ctx):
    panel, more = kept
    # The heartbeat card is shot once the beat detector has settled.
    deadline = time.monotonic() + SETTLE_TIMEOUT_S
    while not more.heart_settled() and time.monotonic() < deadline:
        ctx.app.processEvents()
        time.sleep(0.005)
    more.step()
    ctx.app.processEvents()
    panel.grab().save(str(ctx.shots / "sensors_panel.png"))
    more.grab().save(str(ctx.shots / "more_sensors_panel.png"))

