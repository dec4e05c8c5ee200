"""The reference's table of what each module loads says what the modules need:
with one package made missing, exactly the modules whose row names it fail to
import, each with ModuleNotFoundError naming that package. Packages this
interpreter lacks are skipped, and so are the modules that need them."""

import json
import re

import pytest

from support import MODULES, ROOT, run_python

TABLE_HEADING = "### What each module loads"
NAME = re.compile(r"`([\w.]+)`")


def documented_needs():
    text = (ROOT / "docs" / "README.md").read_text(encoding="utf-8")
    section = text[text.index(TABLE_HEADING):]
    needs = {}
    for line in section.splitlines()[1:]:
        if line.startswith("#"):
            break
        cells = line.split("|")
        if not line.startswith("| `") or len(cells) != 4:
            continue
        for module in NAME.findall(cells[1]):
            needs[module] = set(NAME.findall(cells[2]))
    # The sentence below the table: every module but the timer loads the maker's utility package.
    for module, packages in needs.items():
        if module != "IntervalTicker":
            packages.add("tessal")
    return needs


NEEDS = documented_needs()
PACKAGES = sorted(set().union(*NEEDS.values()))

# Imports every module with one package (and its submodules) made missing, as a
# machine without it would have it, and reports each module's outcome.
IMPORT_ALL = """
import importlib, importlib.abc, importlib.util, json, os, sys
blocked = sys.argv[1]
os.system = lambda command: 0       # no kernel drivers to load for the 1-Wire probe here

class Missing(importlib.abc.MetaPathFinder):
    def find_spec(self, name, path=None, target=None):
        if blocked and (name == blocked or name.startswith(blocked + ".")):
            raise ModuleNotFoundError(f"No module named {name!r}", name=name)

def here(package):
    try:
        return importlib.util.find_spec(package) is not None
    except ImportError:
        return False

present = {p: here(p) for p in sys.argv[2].split()}
sys.meta_path.insert(0, Missing())
outcome = {}
for module in sys.argv[3].split():
    try:
        importlib.import_module(module)
        outcome[module] = "loaded"
    except ModuleNotFoundError as e:
        outcome[module] = ["missing", e.name, module in sys.modules]
print(json.dumps(dict(present=present, outcome=outcome)))
"""


def import_all(blocked):
    result = run_python(f"import sys; sys.argv[1:] = {[blocked, ' '.join(PACKAGES), ' '.join(NEEDS)]!r}\n"
                        + IMPORT_ALL)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


@pytest.fixture(scope="module")
def baseline():
    return import_all("")


def test_the_table_names_every_module():
    assert set(NEEDS) == set((MODULES.parent / "deliverables.txt").read_text().split())


@pytest.mark.parametrize("package", PACKAGES)
def test_a_missing_package_fails_exactly_the_modules_that_name_it(baseline, package):
    if not baseline["present"][package]:
        pytest.skip(f"{package} is not installed for this interpreter")
    testable = {m for m, outcome in baseline["outcome"].items() if outcome == "loaded"}
    outcome = import_all(package)["outcome"]
    failed = {m for m in testable if outcome[m] != "loaded"}
    assert failed == {m for m in testable if package in NEEDS[m]}
    for module in failed:
        assert outcome[module] == ["missing", package, False], module


@pytest.mark.parametrize("pil", ["installed", "missing"])
def test_the_spinner_loads_pil_when_it_is_there_and_turns_without(python, pil):
    result = python(f"""
        import importlib.util, sys, time
        missing = {pil!r} == "missing"
        if missing:
            sys.modules["PIL"] = None
        has_pil = not missing and importlib.util.find_spec("PIL") is not None
        import tkinter
        import SpinnerControl
        root = tkinter.Tk()
        spinner = SpinnerControl.SpinnerControl(root, "sp", None, "t", 0, 0, 60, 60, "Ring", 1)
        end = time.monotonic() + 0.5
        while time.monotonic() < end:
            root.update()
        print(has_pil, "PIL" in sys.modules and sys.modules["PIL"] is not None, spinner.loader.angle > 0)
        root.destroy()
    """)
    assert result.returncode == 0, result.stderr
    has_pil, loaded, turned = result.stdout.split()
    assert (loaded, turned) == (has_pil, "True")
