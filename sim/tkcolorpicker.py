"""Stand-in for the colour-picker dialog package: no dialog, the answer is queued.

``askcolor`` returns what ``answer`` set last, else the initial colour as if the
user confirmed it: ((r, g, b), "#rrggbb"), or (None, None) for a cancel.
"""

from tessal.shared import utils as _utils

_answer = []


def answer(result):
    """Queue the result the next askcolor call gives, e.g. ((255, 0, 0), "#ff0000") or (None, None)."""
    _answer.append(result)


def askcolor(color="red", parent=None, title="Color Chooser", alpha=False):
    if _answer:
        return _answer.pop(0)
    hex_colour = _utils.rgba_to_rgb(color)
    rgb = tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return rgb, hex_colour
