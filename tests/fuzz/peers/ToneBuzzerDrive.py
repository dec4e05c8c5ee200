"""The passive buzzer: the PWM driver under its own name and message tag."""

from PulseWidthDrive import driver

ToneBuzzerDrive = driver("ToneBuzzerDrive", "Ky006Sensor")
