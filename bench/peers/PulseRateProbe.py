"""The heartbeat sensor written in plain Python, making the same library calls."""

import time

import board
import busio
import adafruit_ads1x15.ads1115 as ADS
from adafruit_ads1x15.analog_in import AnalogIn


class PulseRateProbe:
    def __init__(self, analog_channel):
        try:
            i2c = busio.I2C(board.SCL, board.SDA)
            ads = ADS.ADS1115(i2c)
            self.voltageMax = 3.3
            self.chan0 = AnalogIn(ads, analog_channel)
            self.GAIN = 2 / 3
            self.curState = 0
            self.thresh = 525
            self.P = 512
            self.T = 512
            self.stateChanged = 0
            self.sampleCounter = 0
            self.lastBeatTime = 0
            self.firstBeat = True
            self.secondBeat = False
            self.Pulse = False
            self.IBI = 600
            self.rate = [0] * 10
            self.amp = 100
            self.lastTime = int(time.time() * 1000)
        except Exception as e:
            print("Error while initializing a sensor Ky039Sensor", e)

    def read_heartbeat(self):
        try:
            self.Signal = self.chan0.value
            self.curTime = int(time.time() * 1000)
            self.sampleCounter += self.curTime - self.lastTime
            self.lastTime = self.curTime
            self.N = self.sampleCounter - self.lastBeatTime

            if self.Signal < self.thresh and self.N > (self.IBI / 5.0) * 3.0:
                if self.Signal < self.T:
                    self.T = self.Signal
            if self.Signal > self.thresh and self.Signal > self.P:
                self.P = self.Signal

            if self.N > 250:
                if self.Signal > self.thresh and self.Pulse == False and self.N > (self.IBI / 5.0) * 3.0:  # noqa: E712
                    self.Pulse = True
                    self.IBI = self.sampleCounter - self.lastBeatTime
                    self.lastBeatTime = self.sampleCounter
                    if self.secondBeat:
                        self.secondBeat = False
                        for i in range(0, 10):
                            self.rate[i] = self.IBI
                    if self.firstBeat:
                        self.firstBeat = False
                        self.secondBeat = True
                    self.runningTotal = 0
                    for i in range(0, 9):
                        self.rate[i] = self.rate[i + 1]
                        self.runningTotal += self.rate[i]
                    self.rate[9] = self.IBI
                    self.runningTotal += self.rate[9]
                    self.runningTotal /= 10
                    self.BPM = 60000 / self.runningTotal

            if self.Signal > self.thresh and self.Pulse == True:  # noqa: E712
                self.Pulse = False
                self.amp = self.P - self.T
                self.thresh = self.amp / 2 + self.T
                self.P = self.thresh
                self.T = self.thresh

            if self.N > 2500:
                self.thresh = 512
                self.P = 512
                self.T = 512
                self.lastBeatTime = self.sampleCounter
                self.firstBeat = True
                self.secondBeat = False
            return self.BPM
        except Exception:
            return -1

    def read_raw_input_signal(self):
        try:
            return self.chan0.voltage
        except Exception:
            return -1
