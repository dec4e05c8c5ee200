"""Stand-in for the maker's shared utility module.

Converts the host's colour notation for the toolkits: ``color_to_rgba`` gives
the "rgba(r, g, b, a)" text Qt style sheets take, ``rgba_to_rgb`` the "#rrggbb"
text Tk takes. Both give None for None and an empty text for an empty text, and
raise ValueError for anything they cannot read, so a converted value is always
told apart from the raw one.
"""

import re

RESOURCES_DIR = ""

_NAMES = {
    "black": (0, 0, 0), "white": (255, 255, 255), "red": (255, 0, 0), "lime": (0, 255, 0),
    "green": (0, 128, 0), "blue": (0, 0, 255), "yellow": (255, 255, 0), "cyan": (0, 255, 255),
    "aqua": (0, 255, 255), "magenta": (255, 0, 255), "fuchsia": (255, 0, 255), "gray": (128, 128, 128),
    "grey": (128, 128, 128), "silver": (192, 192, 192), "maroon": (128, 0, 0), "olive": (128, 128, 0),
    "navy": (0, 0, 128), "purple": (128, 0, 128), "teal": (0, 128, 128), "orange": (255, 165, 0),
    "pink": (255, 192, 203), "brown": (165, 42, 42), "gold": (255, 215, 0), "lightgray": (211, 211, 211),
    "lightgrey": (211, 211, 211), "darkgray": (169, 169, 169), "darkgrey": (169, 169, 169),
    "lightblue": (173, 216, 230), "skyblue": (135, 206, 235), "steelblue": (70, 130, 180),
    "darkblue": (0, 0, 139), "darkgreen": (0, 100, 0), "lightgreen": (144, 238, 144),
    "crimson": (220, 20, 60), "coral": (255, 127, 80), "salmon": (250, 128, 114), "khaki": (240, 230, 140),
    "violet": (238, 130, 238), "indigo": (75, 0, 130), "beige": (245, 245, 220), "ivory": (255, 255, 240),
    "tomato": (255, 99, 71), "turquoise": (64, 224, 208), "slategray": (112, 128, 144),
    "whitesmoke": (245, 245, 245), "gainsboro": (220, 220, 220),
}

_HEX = re.compile(r"#([0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})")
_FUNC = re.compile(r"rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*([0-9]*\.?[0-9]+)\s*)?\)")


def _parse(colour):
    """(r, g, b, alpha) of a colour text; alpha from 0.0 to 1.0."""
    if not isinstance(colour, str):
        raise ValueError(f"not a colour: {colour!r}")
    text = colour.strip()
    m = _HEX.fullmatch(text)
    if m:
        digits = m.group(1)
        if len(digits) == 3:
            digits = "".join(d * 2 for d in digits)
        r, g, b = (int(digits[i:i + 2], 16) for i in (0, 2, 4))
        alpha = int(digits[6:8], 16) / 255 if len(digits) == 8 else 1.0
        return r, g, b, round(alpha, 3)
    m = _FUNC.fullmatch(text.lower())
    if m:
        r, g, b = (int(m.group(i)) for i in (1, 2, 3))
        alpha = float(m.group(4)) if m.group(4) is not None else 1.0
        if max(r, g, b) > 255 or alpha > 1.0:
            raise ValueError(f"colour out of range: {colour!r}")
        return r, g, b, alpha
    if text.lower() in _NAMES:
        return (*_NAMES[text.lower()], 1.0)
    raise ValueError(f"unknown colour: {colour!r}")


def color_to_rgba(colour):
    """The colour as "rgba(r, g, b, a)" for Qt style sheets."""
    if colour is None or colour == "":
        return colour
    r, g, b, a = _parse(colour)
    return f"rgba({r}, {g}, {b}, {a})"


def rgba_to_rgb(colour):
    """The colour as "#rrggbb" for Tk (the alpha is dropped)."""
    if colour is None or colour == "":
        return colour
    r, g, b, _ = _parse(colour)
    return f"#{r:02x}{g:02x}{b:02x}"


def calculate_coords(x, y, width, height):
    """Corners (x1, y1, x2, y2) of a rectangle given by its corner and size."""
    return x, y, x + width, y + height
