"""The loading rules every deliverable follows, shown on real deliverables, each in a fresh process."""

import pytest

from support import MODULES


def ok(result):
    assert result.returncode == 0, result.stderr
    return result.stdout


@pytest.mark.parametrize("name", ["WindowModule", "ZoneControl", "ArrangerControl"])
def test_second_import_returns_the_same_module(python, name):
    out = ok(python(f"""
        import sys, importlib
        import {name} as first
        import {name} as again
        del sys.modules["{name}"]
        reloaded = importlib.import_module("{name}")
        print(first is again, first is reloaded, sys.modules["{name}"] is first)
    """))
    assert out.split() == ["True", "True", "True"]


def test_module_exports_only_its_entry_point():
    import subprocess
    for so in MODULES.glob("*.so"):
        name = so.name.split(".")[0]
        symbols = subprocess.run(["nm", "-D", "--defined-only", str(so)], capture_output=True, text=True,
                                 check=True).stdout.split()
        exported = [s for s in symbols if s.startswith("PyInit")]
        assert exported == [f"PyInit_{name}"], so.name
        assert not [s for s in symbols if s.startswith("_Z")], f"{so.name} exports C++ symbols"


def test_execution_on_another_module_object_is_refused(python):
    out = ok(python("""
        import ctypes, types
        import ZoneControl
        lib = ctypes.PyDLL(ZoneControl.__file__)
        lib.PyInit_ZoneControl.restype = ctypes.c_void_p
        definition = lib.PyInit_ZoneControl()
        exec_def = ctypes.pythonapi.PyModule_ExecDef
        exec_def.argtypes = [ctypes.py_object, ctypes.c_void_p]
        try:
            exec_def(types.ModuleType("ZoneControl"), definition)
        except RuntimeError as e:
            print(e)
        # the module already loaded runs no second time and stays as it was
        print(exec_def(ZoneControl, definition), hasattr(ZoneControl, "ZoneControl"))
    """))
    assert out.splitlines() == [
        "Module 'ZoneControl' has already been imported. Re-initialisation is not supported.",
        "0 True",
    ]


def test_failing_body_names_the_module_in_the_traceback_and_leaves_nothing(python):
    out = ok(python("""
        import sys, traceback
        sys.modules["tkinter"] = None      # a missing package
        try:
            import ArrangerControl
        except ImportError as e:
            print("".join(traceback.format_exception(type(e), e, e.__traceback__)))
        print("left:", "ArrangerControl" in sys.modules)
        del sys.modules["tkinter"]
        import ArrangerControl             # loads once the package is there
        print("class:", ArrangerControl.ArrangerControl.__name__)
    """))
    assert "in init ArrangerControl" in out
    assert "left: False" in out
    assert "class: ArrangerControl" in out


@pytest.mark.parametrize("name, blocked", [
    ("WindowModule", "tessal.shared.utils"),
    ("WindowModule", "PyQt5.QtWidgets"),
    ("ZoneControl", "tessal.shared.utils"),
    ("ArrangerControl", "tkinter"),
])
def test_each_import_is_a_load_requirement(python, name, blocked):
    out = ok(python(f"""
        import sys
        sys.modules["{blocked}"] = None
        try:
            import {name}
            print("loaded")
        except ImportError as e:
            print("refused")
    """))
    assert out.strip() == "refused"


def test_a_module_cannot_move_to_a_second_interpreter(python):
    out = ok(python(f"""
        import _xxsubinterpreters as interpreters
        import WindowModule
        interp = interpreters.create()
        try:
            interpreters.run_string(interp, "import sys; sys.path[:0] = ['{MODULES}']; import WindowModule")
        except interpreters.RunFailedError as e:
            print(e)
    """))
    assert "ImportError" in out
    assert out.strip().endswith(": Interpreter change detected - this module can only be loaded "
                                "into one interpreter per process.")


def test_import_binds_the_names_of_the_module_body(python):
    out = ok(python("""
        import WindowModule, ZoneControl, ArrangerControl
        from tessal.shared import utils
        import tkinter
        from PyQt5.QtWidgets import QMainWindow
        print(WindowModule.utils is utils, WindowModule.QMainWindow is QMainWindow,
              ZoneControl.tkinter is tkinter, ArrangerControl.utils is utils)
        print(sorted(n for n in vars(ZoneControl) if not n.startswith("__")))
    """))
    lines = out.splitlines()
    assert lines[0] == "True True True True"
    assert lines[1] == "['ZoneControl', 'tkinter', 'utils']"


def test_other_interpreter_version_warns_and_loads_on(python):
    out = ok(python(f"""
        import sys, warnings
        sys.path.insert(0, "{MODULES.parent / 'test_modules' / 'other_python'}")
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            import ZoneControl
        for w in caught:
            print(w.category.__name__, w.message)
        print(ZoneControl.ZoneControl.__name__)
    """))
    runs = "%d.%d" % __import__("sys").version_info[:2]
    assert out.splitlines() == [
        f"RuntimeWarning compiletime version 3.8 of module 'ZoneControl' does not match runtime version {runs}",
        "ZoneControl",
    ]


def test_every_module_sets_up_its_error_paths_at_load(python):
    # An error object's release asks for the binding library's internals. Made
    # first during an error handled at the recursion limit, they could not be
    # made, and the process ended; so every module makes them as it loads. Each
    # module below is imported with the internals taken away again before it.
    # A build may hold only some of the deliverables (the unsigned-char one).
    names = [name for name in (MODULES.parent / "deliverables.txt").read_text().split()
             if any(MODULES.glob(name + ".*"))]
    out = ok(python(f"""
        import builtins, importlib
        def internals():
            return [k for k in vars(builtins) if k.startswith("__pybind11_internals")]
        for name in {names!r}:
            for key in internals():
                delattr(builtins, key)
            importlib.import_module(name)
            print(name, bool(internals()))
    """))
    assert out.split() == [word for name in names for word in (name, "True")]
