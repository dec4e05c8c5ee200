"""The heartbeat sensor's beat detector on a scripted signal (raw converter
counts) and a scripted wall clock."""

import pytest

import simboard
import board
from simboard import call

import PulseRateProbe

START_S = 1_700_000_000.0


class Clock:
    """Stands in for the module's `time`: wall-clock seconds moved by the test
    in whole milliseconds (half a millisecond in, so truncation is exact)."""

    def __init__(self):
        self.now_ms = int(START_S * 1000)

    def time(self):
        return (self.now_ms + 0.5) / 1000.0


@pytest.fixture
def clock(monkeypatch):
    c = Clock()
    monkeypatch.setattr(PulseRateProbe, "time", c)
    return c


@pytest.fixture
def probe(clock):
    return PulseRateProbe.PulseRateProbe(0)


def step(probe, clock, after_ms, counts):
    clock.now_ms += after_ms
    simboard.queue_value(0, counts)
    return probe.read_heartbeat()


def test_construction_opens_the_converter_and_sets_the_detector_in_order(clock, capsys):
    probe = PulseRateProbe.PulseRateProbe(1)
    (ads,) = simboard.converters()
    assert [c.name for c in simboard.calls()] == ["busio.I2C", "ADS1115", "AnalogIn"]
    assert simboard.calls("busio.I2C") == [call("busio.I2C", board.SCL, board.SDA)]
    assert simboard.calls("AnalogIn") == [call("AnalogIn", ads, 1)]
    state = vars(probe)
    assert list(state) == ["voltageMax", "chan0", "GAIN", "curState", "thresh", "P", "T", "stateChanged",
                           "sampleCounter", "lastBeatTime", "firstBeat", "secondBeat", "Pulse", "IBI", "rate",
                           "amp", "lastTime"]
    assert {k: v for k, v in state.items() if k != "chan0"} == dict(
        voltageMax=3.3, GAIN=2 / 3, curState=0, thresh=525, P=512, T=512, stateChanged=0, sampleCounter=0,
        lastBeatTime=0, firstBeat=True, secondBeat=False, Pulse=False, IBI=600, rate=[0] * 10, amp=100,
        lastTime=int(START_S * 1000))
    assert capsys.readouterr().out == ""


def test_first_beat_second_beat_running_average_and_reset_after_silence(probe, clock):
    assert step(probe, clock, 100, 500) == -1               # no beat yet
    # First beat 500 ms into the clock: its interval alone is no rate yet.
    assert step(probe, clock, 400, 600) == -1
    assert (probe.IBI, probe.firstBeat, probe.secondBeat, probe.Pulse) == (500, False, True, False)
    assert probe.rate == [0] * 10 and not hasattr(probe, "runningTotal") and not hasattr(probe, "BPM")
    assert (probe.amp, probe.thresh, probe.P, probe.T) == (88, 556.0, 556.0, 556.0)

    assert step(probe, clock, 350, 500) == -1               # the trough, past three fifths of 500 ms
    assert probe.T == 500
    # Second beat: the list is filled with its interval.
    assert step(probe, clock, 450, 700) == 75.0
    assert probe.rate == [800] * 10 and (probe.firstBeat, probe.secondBeat) == (False, False)
    assert (probe.amp, probe.thresh) == (200, 600.0)
    # Steady: the mean of the last ten intervals.
    bpm = step(probe, clock, 1000, 650)
    assert bpm == 60000 / 820.0 and probe.rate == [800] * 9 + [1000]

    # Silence: more than 2500 ms since the beat resets the detector, not the list.
    assert step(probe, clock, 2600, 500) == bpm
    assert (probe.thresh, probe.P, probe.T, probe.firstBeat, probe.secondBeat) == (512, 512, 512, True, False)
    assert probe.lastBeatTime == probe.sampleCounter == 4900 and probe.rate == [800] * 9 + [1000]
    # The first beat after it keeps the last rate and leaves the stale intervals alone ...
    assert step(probe, clock, 700, 600) == bpm
    assert (probe.IBI, probe.secondBeat, probe.BPM) == (700, True, bpm) and probe.rate == [800] * 9 + [1000]
    # ... the second fills the list again: its own interval only.
    assert step(probe, clock, 600, 700) == 100.0
    assert probe.rate == [600] * 10 and probe.runningTotal == 600.0


def test_a_beat_after_long_silence_counts_then_resets_in_the_same_step(probe, clock):
    assert step(probe, clock, 3000, 600) == -1
    assert (probe.IBI, probe.lastBeatTime, probe.firstBeat, probe.thresh, probe.P, probe.T) == (
        3000, 3000, True, 512, 512, 512)
    assert probe.Pulse is False and probe.rate == [0] * 10


@pytest.mark.parametrize("after_ms, counts, changed", [
    (400, 525, {}),                                     # the signal at the threshold: nothing
    (250, 600, {"P": 600}),                             # N at 250: a peak but no beat
    (2500, 500, {"T": 500}),                            # N at 2500: a trough, no reset
])
def test_boundaries_are_strict(probe, clock, after_ms, counts, changed):
    before = dict(vars(probe))
    assert step(probe, clock, after_ms, counts) == -1
    after = dict(vars(probe))
    for key in ("Signal", "curTime", "lastTime", "sampleCounter", "N"):
        after.pop(key)
        before.pop(key, None)
    assert after == dict(before, **changed)
    assert probe.N == after_ms


def test_irregular_calls_are_absorbed_by_the_clock(probe, clock):
    for after_ms in (7, 13, 250, 1):
        step(probe, clock, after_ms, 400)
    assert probe.sampleCounter == probe.N == 271 and probe.curTime == probe.lastTime


def test_a_failing_conversion_changes_nothing(probe, clock, capsys):
    step(probe, clock, 500, 600)
    before = dict(vars(probe))
    clock.now_ms += 1000
    simboard.fail("AnalogIn.value", OSError("i2c"))
    assert probe.read_heartbeat() == -1
    assert vars(probe) == before and capsys.readouterr().out == ""
    simboard.fail("AnalogIn.value", KeyboardInterrupt)
    with pytest.raises(KeyboardInterrupt):
        probe.read_heartbeat()


def test_volts_of_the_same_input(probe):
    simboard.set_voltage(0, 1.75)
    assert probe.read_raw_input_signal() == 1.75
    assert [c.name for c in simboard.calls("AnalogIn.")] == ["AnalogIn.voltage"]


def test_failed_construction_answers_minus_one(clock, capsys):
    simboard.fail("ADS1115", OSError("No I2C device at address: 0x48"))
    probe = PulseRateProbe.PulseRateProbe(0)
    assert capsys.readouterr().out == "Error while initializing a sensor Ky039Sensor No I2C device at address: 0x48\n"
    assert vars(probe) == {}
    assert (probe.read_heartbeat(), probe.read_raw_input_signal()) == (-1, -1)


def run_beats(probe, clock, counts, until_ms):
    """Calls every 20 ms up to until_ms, the count 500 except at the times given;
    answers {time: (N, IBI, thresh, returned)} at each beat."""
    beats = {}
    for t in range(20, until_ms + 1, 20):
        last = probe.lastBeatTime
        returned = step(probe, clock, 20, counts.get(t, 500))
        if probe.lastBeatTime != last:
            beats[t] = (probe.N, probe.IBI, probe.thresh, returned)
    return beats


def test_a_beat_waits_for_three_fifths_of_the_last_interval(probe, clock):
    # The rise at 300 ms is past 250 ms but not past 360 (three fifths of 600); the
    # spike at 1780 ms is 400 ms after a beat, not past 600 (three fifths of 1000).
    counts = {**{t: 600 for t in range(300, 381, 20)}, 1380: 700, 1780: 700, 2280: 700}
    beats = run_beats(probe, clock, counts, 2400)
    assert beats == {380: (380, 380, 556.0, -1), 1380: (1000, 1000, 600.0, 60.0),
                     2280: (900, 900, 600.0, 60000 / 990)}


def test_a_count_that_stays_high_beats_again_without_falling_below_the_threshold(probe, clock):
    counts = {**{t: 600 for t in range(300, 381, 20)}, **{t: 700 for t in range(1380, 2101, 20)}}
    beats = run_beats(probe, clock, counts, 2100)
    assert beats[2000] == (620, 620, 650.0, 60000 / 962)
    assert list(beats) == [380, 1380, 2000]
