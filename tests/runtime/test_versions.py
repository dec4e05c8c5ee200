"""Modules built for another interpreter: the target 3.8 build loads what
3.8 has packages for, and a version mismatch warns and loads on."""

import glob
import os
import shutil
import subprocess
import sys

import pytest

from support import ROOT, SIM

PY38 = glob.glob(os.path.expanduser("~/.pyenv/versions/3.8*/bin/python3.8"))
PY39 = glob.glob(os.path.expanduser("~/.pyenv/versions/3.9*/bin/python3.9"))
PY310 = glob.glob(os.path.expanduser("~/.pyenv/versions/3.10*/bin/python3.10"))
BUILD38 = ROOT / "build" / "py38" / "modules"
BUILD39 = ROOT / "build" / "py39" / "modules"
NEED_38 = "pyenv's CPython 3.8 and the native 3.8 build (build/py38)"
NEED_38_ON_39 = "pyenv's CPython 3.9 and the native 3.8 build (build/py38)"
NEED_39_ON_38 = "pyenv's CPython 3.8 and a native 3.9 build (build/py39)"
# What 3.8 lacks here: Debian's binding packages exist for its own 3.11 only.
MISSING_FOR_38 = ("PyQt5", "PIL", "matplotlib", "tkcalendar", "av")


def run(python, code, path):
    env = dict(os.environ, PYTHONPATH=f"{path}:{SIM}", QT_QPA_PLATFORM="offscreen")
    return subprocess.run([python, "-c", code], capture_output=True, text=True, env=env, timeout=120)


def modules_38():
    return sorted(os.path.basename(p).split(".")[0] for p in glob.glob(str(BUILD38 / "*.so")))


@pytest.mark.skipif(not PY38 or not BUILD38.is_dir(), reason=f"needs {NEED_38}")
@pytest.mark.parametrize("name", modules_38())
def test_every_module_built_for_38_loads_or_names_the_package_38_lacks(name):
    code = f"""
import traceback
try:
    import {name}
    print("loaded")
except ImportError as e:
    print("missing", e.name)
"""
    result = run(PY38[0], code, BUILD38)
    assert result.returncode == 0, result.stderr
    words = result.stdout.split()
    assert words[0] == "loaded" or words[1].split(".")[0] in MISSING_FOR_38, result.stdout


def copy_as_plain_extension(built, name, tmp_path):
    """The module under the plain .so suffix that every interpreter accepts."""
    source = glob.glob(str(built / f"{name}.*.so"))[0]
    shutil.copy(source, tmp_path / f"{name}.so")
    return tmp_path


@pytest.mark.parametrize("runner,running", [(PY39, "3.9"), (PY310, "3.10")], ids=["3.9", "3.10"])
def test_a_module_built_for_the_target_warns_and_loads_on_a_newer_interpreter(runner, running, tmp_path):
    built, compiled = BUILD38, "3.8"
    if not runner or not built.is_dir():
        pytest.skip(f"needs pyenv's CPython {running} and the native 3.8 build (build/py38)")
    path = copy_as_plain_extension(built, "ZoneControl", tmp_path)
    code = """
import warnings
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter("always")
    import ZoneControl
print(ZoneControl.ZoneControl.__name__)
for w in caught:
    print(w.category.__name__, w.message)
"""
    result = run(runner[0], code, path)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [
        "ZoneControl",
        f"RuntimeWarning compiletime version {compiled} of module 'ZoneControl' does not match runtime version {running}",
    ]


@pytest.mark.skipif(sys.version_info < (3, 11) or not BUILD38.is_dir(),
                    reason="needs CPython 3.11 or later and the native 3.8 build (build/py38)")
def test_a_module_built_for_the_target_is_refused_from_3_11_on(tmp_path):
    # 3.11 dropped a private function the 3.8 headers' inline code names.
    path = copy_as_plain_extension(BUILD38, "ZoneControl", tmp_path)
    result = run(sys.executable, "import ZoneControl", path)
    assert result.returncode == 1
    assert "ImportError" in result.stderr and "undefined symbol: _PySys_GetObjectId" in result.stderr


def test_a_module_built_for_a_newer_interpreter_is_refused_cleanly_by_an_older_one(tmp_path):
    # A newer interpreter's module names C functions the older one lacks: the
    # loader refuses it with an ImportError, before the module runs.
    if not PY38 or not BUILD39.is_dir():
        pytest.skip(f"needs {NEED_39_ON_38}")
    path = copy_as_plain_extension(BUILD39, "ZoneControl", tmp_path)
    result = run(PY38[0], "import ZoneControl", path)
    assert result.returncode == 1
    assert "ImportError" in result.stderr and "undefined symbol" in result.stderr


# Devices and the timer: every package they need is on pyenv's 3.9 or in sim/.
DEVICE_CALLS = {
    "LogicLevelProbe": "LogicLevelProbe.LogicLevelProbe(17, __import__(\"RPi.GPIO\").GPIO.PUD_UP).read_raw_input_signal()",
    "RelayDrive": "RelayDrive.RelayDrive(18).turn_on()",
    "VoltageProbe": "VoltageProbe.VoltageProbe(0).read_raw_input_signal()",
    "IntervalTicker": "IntervalTicker.IntervalTicker(0, False, lambda: None).run()",
}


@pytest.mark.parametrize("name,call", sorted(DEVICE_CALLS.items()))
def test_a_module_built_for_the_target_calls_through_a_newer_interpreter(name, call, tmp_path):
    # 3.8's inline call helpers name private functions whose parameters 3.9
    # changed: a module that named them would crash or fail on its first call.
    if not PY39 or not BUILD38.is_dir():
        pytest.skip(f"needs {NEED_38_ON_39}")
    path = copy_as_plain_extension(BUILD38, name, tmp_path)
    code = f"import warnings\nwarnings.simplefilter('ignore')\nimport {name}\nprint(repr({call}))\n"
    result = run(PY39[0], code, path)
    assert result.returncode == 0, result.stderr
    assert "Error" not in result.stdout, result.stdout


@pytest.mark.skipif(not BUILD38.is_dir() or not shutil.which("nm"),
                    reason="needs the native 3.8 build (build/py38) and nm")
def test_modules_built_for_the_target_name_no_private_call_helper():
    for module in glob.glob(str(BUILD38 / "*.so")):
        undefined = subprocess.run(["nm", "-D", "--undefined-only", module], capture_output=True, text=True).stdout
        for private in ("_PyObject_MakeTpCall", "_Py_CheckFunctionResult"):
            assert private not in undefined, (module, private)
