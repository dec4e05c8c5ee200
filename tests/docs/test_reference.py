"""docs/ names every class, method, constructor argument and signal of the built modules, and nothing else.

Each class of docs/ has a heading "### class `Module.Class`" (a module function
"### function `Module.name`") followed by a python block of signature lines:
`Class(args)` for the constructor, `.name(args)` for a method, `signal name(types)`
for a Qt signal the class declares. The lines are compared with the modules as
built: the classes and functions each module defines, the methods in each
class's own namespace, `inspect.signature` of each (the compiled methods carry
one), and the `pyqtSignal`s declared on the class.
"""

import importlib
import inspect
import os
import re
from pathlib import Path

import pytest

from support import MODULES, ROOT

DOCS = ROOT / "docs"
HEADING = re.compile(r"^### (class|function) `(\w+)\.(\w+)`\s*$")
CALL = re.compile(r"^(signal )?(\.)?(\w+)\((.*)\)$")


def module_names():
    return sorted({path.name.split(".")[0] for path in MODULES.glob("*.so")})


def load(name):
    if name == "OneWireThermoProbe":
        # Loading it asks the kernel for its 1-Wire drivers through os.system.
        system, os.system = os.system, lambda command: 0
        try:
            return importlib.import_module(name)
        finally:
            os.system = system
    return importlib.import_module(name)


def params_text(callable_, drop_first):
    params = list(inspect.signature(callable_).parameters.values())
    return ", ".join(str(p) for p in params[1 if drop_first else 0:])


def signal_types(signal):
    # "itemSelected(QString)" -> "str"
    text = signal.signatures[0]
    return text[text.index("(") + 1:-1].replace("QString", "str")


def built_entries(module):
    """{(kind, "Module.Name"): {line key: argument text}} for what the module defines."""
    from PyQt5.QtCore import pyqtSignal

    entries = {}
    for name, value in vars(module).items():
        if getattr(value, "__module__", None) != module.__name__ or name.startswith("_"):
            continue
        qualified = f"{module.__name__}.{name}"
        if inspect.isclass(value):
            lines = {}
            for attr, raw in vars(value).items():
                if isinstance(raw, pyqtSignal):
                    lines[f"signal {attr}"] = signal_types(raw)
                elif attr == "__init__":
                    lines[name] = params_text(raw, drop_first=True)
                elif attr.startswith("__"):
                    continue
                elif isinstance(raw, (classmethod, staticmethod)):
                    lines[f".{attr}"] = params_text(getattr(value, attr), drop_first=False)
                elif callable(raw):
                    lines[f".{attr}"] = params_text(raw, drop_first=True)
            entries[("class", qualified)] = lines
        elif callable(value):
            entries[("function", qualified)] = {name: params_text(value, drop_first=False)}
    return entries


def documented_entries():
    """The same shape, read from docs/; a heading given twice is reported."""
    entries, repeated = {}, []
    for page in sorted(DOCS.glob("*.md")):
        lines = page.read_text(encoding="utf-8").splitlines()
        for i, line in enumerate(lines):
            m = HEADING.match(line)
            if not m:
                continue
            key = (m.group(1), f"{m.group(2)}.{m.group(3)}")
            if key in entries:
                repeated.append(key)
            block = next(j for j in range(i + 1, len(lines)) if lines[j].startswith("```"))
            assert lines[block] == "```python", f"{page.name}: {key[1]} has no signature block"
            found = {}
            for text in lines[block + 1:]:
                if text.startswith("```"):
                    break
                text = text.split("  #")[0].strip()
                if not text:
                    continue
                call = CALL.match(text)
                assert call, f"{page.name}: cannot read {text!r} under {key[1]}"
                signal, dot, name, args = call.groups()
                line_key = f"signal {name}" if signal else (f".{name}" if dot else name)
                found[line_key] = args
            entries[key] = found
    return entries, repeated


def same_args(written, built):
    return written.replace(" ", "") == built.replace(" ", "")


@pytest.fixture(scope="module")
def documented():
    entries, repeated = documented_entries()
    assert not repeated, f"documented twice: {repeated}"
    return entries


@pytest.mark.parametrize("name", module_names())
def test_module_matches_its_reference(name, documented):
    built = built_entries(load(name))
    assert built, f"{name} defines nothing"
    problems = []
    for key, lines in built.items():
        if key not in documented:
            problems.append(f"{key[0]} {key[1]} is not documented")
            continue
        written = documented[key]
        for line, args in lines.items():
            if line not in written:
                problems.append(f"{key[1]}: {line}({args}) is not documented")
            elif not same_args(written[line], args):
                problems.append(f"{key[1]}: {line}({written[line]}) documented, built as {line}({args})")
        for line in written.keys() - lines.keys():
            problems.append(f"{key[1]}: {line}(...) is documented but absent")
    for key in documented:
        if key[1].split(".")[0] == name and key not in built:
            problems.append(f"{key[0]} {key[1]} is documented but absent")
    assert not problems, "\n".join(problems)


def test_every_documented_module_is_built(documented):
    built = set(module_names())
    missing = sorted({key[1].split(".")[0] for key in documented} - built)
    assert not missing, f"documented but not built: {missing}"
