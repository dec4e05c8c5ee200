"""Hostile values, drawn as recipes.

A recipe is a small tuple of plain data (`("big", "1", 40000)`, `("raising", "__str__")`);
`build()` makes the value from it. Hypothesis draws, shrinks and prints recipes,
never the values, so a 100k-character text or an object whose `__repr__` raises
never reaches a report, and a crashing call can be written to a log and replayed
in another process.
"""

import math

from hypothesis import strategies as st


class Hostile(Exception):
    """What the hostile objects raise: any error of this kind came from the test's own values."""


# Dunders a hostile object refuses; "all" refuses every one of them.
DUNDERS = ("__str__", "__repr__", "__eq__", "__hash__", "__bool__", "__index__", "__float__",
           "__int__", "__len__", "__iter__", "__format__", "all")

_RAISING_CLASSES = {}


def _raising_class(dunder):
    if dunder not in _RAISING_CLASSES:
        names = DUNDERS[:-1] if dunder == "all" else (dunder,)

        def make(name):
            def refuse(self, *args):
                raise Hostile(f"{name} refused")
            return refuse
        namespace = {name: make(name) for name in names}
        _RAISING_CLASSES[dunder] = type(f"Raises{dunder.strip('_').title()}", (), namespace)
    return _RAISING_CLASSES[dunder]


def _raise_hostile(*args, **kwargs):
    raise Hostile("callable refused")


def _accept(*args, **kwargs):
    return None


# Markers of the text cut at NUL: in a value "<head>\0...<tail>", a head shown without the NUL after it was cut.
NUL_HEAD, NUL_TAIL = "HeadBeforeNul", "TailAfterNul"
_NUL_FORMS = ("\x00", "\\x00", "\\0", "\\u0000", "\\U00000000")


def cut_at_nul(text):
    """Whether a message shows a NUL-holding value's head without the NUL (raw or escaped) after it."""
    start = text.find(NUL_HEAD)
    while start >= 0:
        after = text[start + len(NUL_HEAD):]
        if not after.startswith(_NUL_FORMS):
            return True
        start = text.find(NUL_HEAD, start + 1)
    return False

# Units of the long texts: digits (numeric parsers), NUL, a lone surrogate, format and path characters.
UNITS = ("1", "9", "a", "\x00", "\ud800", "\u00e9", "/", "{}", "%s%n", " ", "#", "\U0001f600")


def build(recipe):
    kind = recipe[0]
    if kind == "none":
        return None
    if kind in ("bool", "int", "float", "text", "bytes", "pool"):
        value = recipe[1]
        return list(value) if isinstance(value, list) else value
    if kind == "bigint":
        digits, negative = recipe[1], recipe[2]
        value = 10 ** digits - 1
        return -value if negative else value
    if kind == "big":
        unit, size = recipe[1], recipe[2]
        return unit * (size // len(unit))
    if kind == "nul":
        return f"{NUL_HEAD}\x00{recipe[1]}{NUL_TAIL}{recipe[2]}"
    if kind == "list":
        return [build(r) for r in recipe[1]]
    if kind == "tuple":
        return tuple(build(r) for r in recipe[1])
    if kind == "dict":
        return {k: build(r) for k, r in recipe[1]}
    if kind == "selflist":
        value = [1]
        value.append(value)
        return value
    if kind == "selfdict":
        value = {"a": 1}
        value["self"] = value
        return value
    if kind == "raising":
        return _raising_class(recipe[1])()
    if kind == "callable":
        return _raise_hostile if recipe[1] == "raise" else _accept
    raise ValueError(f"unknown recipe {recipe!r}")


def describe(recipe):
    """A short readable form of the value a recipe makes."""
    kind = recipe[0]
    if kind == "none":
        return "None"
    if kind in ("bool", "int", "float", "bytes", "pool"):
        value = recipe[1]
        if isinstance(value, float) and not math.isfinite(value):
            return f"float({str(value)!r})"
        text = repr(value)
        return text if len(text) <= 200 else text[:200] + "...(%d chars)" % len(text)
    if kind == "text":
        text = repr(recipe[1])
        return text if len(text) <= 200 else text[:200] + "...(%d chars)" % len(recipe[1])
    if kind == "bigint":
        return f"{'-' if recipe[2] else ''}(10**{recipe[1]} - 1)"
    if kind == "big":
        return f"{recipe[1]!r} * {recipe[2] // len(recipe[1])}"
    if kind == "nul":
        return repr(build(recipe))
    if kind == "list":
        return "[" + ", ".join(describe(r) for r in recipe[1]) + "]"
    if kind == "tuple":
        return "(" + ", ".join(describe(r) for r in recipe[1]) + ("," if len(recipe[1]) == 1 else "") + ")"
    if kind == "dict":
        return "{" + ", ".join(f"{k!r}: {describe(r)}" for k, r in recipe[1]) + "}"
    if kind == "selflist":
        return "<list containing itself>"
    if kind == "selfdict":
        return "<dict containing itself>"
    if kind == "raising":
        return f"<object whose {'every dunder' if recipe[1] == 'all' else recipe[1]} raises>"
    if kind == "callable":
        return "<callable that raises>" if recipe[1] == "raise" else "<callable that returns None>"
    return repr(recipe)


def texts_in(recipe):
    """The texts a recipe's value holds (to tell a message echoing input from a leaked one)."""
    kind = recipe[0]
    if kind in ("text", "pool") and isinstance(recipe[1], str):
        return [recipe[1]]
    if kind in ("list", "tuple"):
        return [t for r in recipe[1] for t in texts_in(r)]
    if kind == "dict":
        return [t for k, r in recipe[1] for t in [k] + texts_in(r)]
    return []


def nul_recipes(recipe):
    kind = recipe[0]
    if kind == "nul":
        return [recipe]
    if kind in ("list", "tuple"):
        return [n for r in recipe[1] for n in nul_recipes(r)]
    if kind == "dict":
        return [n for _, r in recipe[1] for n in nul_recipes(r)]
    return []


# The fixed sweep: every argument of every operation meets each of these once.
CLASSIC = (
    ("none",), ("bool", True), ("bool", False), ("int", 0), ("int", -1), ("int", 2 ** 31), ("int", -2 ** 63 - 1),
    ("int", 2 ** 64), ("bigint", 5000, False), ("bigint", 400, True),
    ("float", float("nan")), ("float", float("inf")), ("float", float("-inf")), ("float", -0.0), ("float", 1e308),
    ("text", ""), ("text", "\ud800"), ("text", "#zz"), ("text", "a/b//c"), ("text", "{}{0}%s"),
    ("big", "1", 40000), ("big", "9", 5000), ("big", "a", 100000), ("big", "\x00", 1000),
    ("nul", "", ""), ("bytes", b"\x00\xff"), ("list", []), ("tuple", (("int", 1), ("int", 2))), ("dict", ()),
    ("selflist",), ("selfdict",), ("callable", "raise"),
) + tuple(("raising", d) for d in DUNDERS)


def _scalars():
    return st.one_of(
        st.just(("none",)),
        st.booleans().map(lambda b: ("bool", b)),
        st.integers().map(lambda i: ("int", i)),
        st.tuples(st.integers(1, 5000), st.booleans()).map(lambda t: ("bigint",) + t),
        st.floats().map(lambda x: ("float", x)),
        st.text(st.characters(blacklist_categories=()), max_size=40).map(lambda s: ("text", s)),
        st.tuples(st.sampled_from(UNITS), st.integers(0, 100_000)).map(lambda t: ("big",) + t),
        st.tuples(st.text(max_size=3), st.text(max_size=3)).map(lambda t: ("nul",) + t),
        st.binary(max_size=20).map(lambda b: ("bytes", b)),
        st.sampled_from([("selflist",), ("selfdict",), ("callable", "raise"), ("callable", "ok")]),
        st.sampled_from(DUNDERS).map(lambda d: ("raising", d)),
    )


def _containers(inner):
    items = st.lists(inner, max_size=3).map(tuple)
    return st.one_of(
        items.map(lambda l: ("list", l)),
        items.map(lambda l: ("tuple", l)),
        st.lists(st.tuples(st.text(max_size=8), inner), max_size=3).map(lambda l: ("dict", tuple(l))),
    )


HOSTILE = st.recursive(_scalars(), _containers, max_leaves=5)


def hostile_or_pool(pool):
    """Hostile values, and the argument's own usable values when it has a pool."""
    if not pool:
        return HOSTILE
    return st.one_of(st.sampled_from(list(pool)).map(lambda v: ("pool", v)), HOSTILE)


def smaller(recipe):
    """Simpler recipes to try when a crash is shrunk outside hypothesis (largest cut first)."""
    kind = recipe[0]
    out = []
    if kind == "big" and recipe[2] > len(recipe[1]):
        unit, size = recipe[1], recipe[2]
        out += [("big", unit, size // 2), ("big", unit, size * 3 // 4), ("big", unit, size - len(unit) * 1000)]
        if unit not in ("1", "a"):
            out += [("big", "1", size), ("big", "a", size)]
    elif kind == "bigint" and recipe[1] > 1:
        out += [("bigint", recipe[1] // 2, recipe[2]), ("bigint", recipe[1] * 3 // 4, recipe[2])]
    elif kind == "text" and recipe[1]:
        s = recipe[1]
        out += [("text", s[:len(s) // 2]), ("text", s[len(s) // 2:]), ("text", s[:-1])]
    elif kind in ("list", "tuple", "dict") and recipe[1]:
        items = tuple(recipe[1])
        out += [(kind, items[:i] + items[i + 1:]) for i in range(len(items))]
    return [r for r in out if r != recipe and (r[0] != "big" or r[2] >= 0)]
