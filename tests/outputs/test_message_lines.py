"""A device message line that carries an error arrives whole: the message, a
blank, the error's text (made once, by str(), as print makes it) and the line
end go out in one write, so lines from several threads never interleave.

The file is written through os.write, one system call per write: the
interpreter's own buffered text file can lose or garble data that several
threads write at once (its pending buffer is swapped while a flush has let go
of the interpreter lock), whoever calls it."""

import os

import sys
import threading

import RelayDrive
import SingleSwitchDrive

THREADS = 8
ACTIONS = 400


class Failing(Exception):
    def __str__(self):
        return "refused " * 20      # a long error text, as a library's often is


class Appending:
    """A text file written by one system call per write (which lets other threads run)."""

    def __init__(self, fd):
        self.fd = fd

    def write(self, text):
        os.write(self.fd, text.encode())


def test_lines_of_failing_actions_from_several_threads_arrive_whole(tmp_path, monkeypatch):
    import RPi.GPIO as GPIO

    def output(pin, level):
        raise Failing()

    monkeypatch.setattr(GPIO, "output", output)
    relays = [RelayDrive.RelayDrive(18) for _ in range(THREADS // 2)]
    switches = [SingleSwitchDrive.SingleSwitchDrive(19) for _ in range(THREADS // 2)]
    actions = [r.turn_on for r in relays] + [lambda s=s: s.turn_output_one(GPIO.HIGH) for s in switches]
    path = tmp_path / "lines.txt"
    start = threading.Barrier(THREADS)

    def run(action):
        start.wait()
        for _ in range(ACTIONS):
            action()

    with open(path, "w") as out:
        monkeypatch.setattr(sys, "stdout", Appending(out.fileno()))
        threads = [threading.Thread(target=run, args=(a,)) for a in actions]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        monkeypatch.undo()
    text = "refused " * 20
    expected = {f"Error while turning red on Ky019Sensor {text}",
                f"Error while turning red led {GPIO.HIGH} OneOutputModule {text}"}
    lines = path.read_text().split("\n")
    assert lines[-1] == ""
    assert len(lines) - 1 == THREADS * ACTIONS
    assert set(lines[:-1]) <= expected, [line for line in lines if line not in expected][:3]


class Counting:
    def __init__(self):
        self.texts = []

    def write(self, text):
        self.texts.append(text)


def test_a_message_line_is_one_write(monkeypatch):
    import RPi.GPIO as GPIO

    def output(pin, level):
        raise ValueError("the pin is busy")

    relay = RelayDrive.RelayDrive(18)
    monkeypatch.setattr(GPIO, "output", output)
    stream = Counting()
    monkeypatch.setattr(sys, "stdout", stream)
    relay.turn_on()
    monkeypatch.undo()
    assert stream.texts == ["Error while turning red on Ky019Sensor the pin is busy\n"]
