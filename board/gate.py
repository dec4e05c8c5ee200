#!/usr/bin/python3
"""Symbol gate for built modules: the ones a board can load and nothing else.

Every module listed in the build's deliverables.txt must be there, an ELF for
the target machine with the interpreter's suffix, export PyInit_<Name> only,
need no newer glibc / C++ runtime than the oldest board system has, use
only interpreter symbols that the target interpreter's library defines, and
need no other symbol that no library defines (one of the runtime's, left
undefined by a build of a tree that changed under it, fails at import).
"""
import argparse
import pathlib
import re
import subprocess
import sys

MACHINES = {"aarch64": "AArch64", "x86_64": "Advanced Micro Devices X86-64"}


def readelf(*args):
    return subprocess.run(["readelf", "-W", *args], check=True, capture_output=True, text=True).stdout


def dynamic_symbols(path):
    """(defined, undefined, unowned) names of the dynamic symbol table, versions
    cut off; unowned: undefined, not weak, not versioned and not the interpreter's,
    so no library the module needs defines them."""
    defined, undefined, unowned = set(), set(), set()
    for line in readelf("--dyn-syms", str(path)).splitlines():
        f = line.split()
        if len(f) < 8 or not f[0].rstrip(":").isdigit() or f[4] == "LOCAL":
            continue
        name = f[7].split("@")[0]
        (undefined if f[6] == "UND" else defined).add(name)
        if f[6] == "UND" and f[4] != "WEAK" and "@" not in f[7] and not re.match(r"_?Py", name):
            unowned.add(name)
    return defined, undefined, unowned


def version_needs(path):
    """{"GLIBC": [(2, 17), ...], "GLIBCXX": [...], ...} from .gnu.version_r."""
    needs = {}
    for m in re.finditer(r"Name: ([A-Z]+)_([0-9.]+)", readelf("-V", str(path)).split("Version needs")[-1]):
        needs.setdefault(m.group(1), []).append(tuple(int(x) for x in m.group(2).split(".")))
    return needs


def as_version(text):
    return tuple(int(x) for x in text.split("."))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("build", type=pathlib.Path, help="build folder (modules/ and deliverables.txt)")
    ap.add_argument("--python", required=True, help="target interpreter, e.g. 3.8")
    ap.add_argument("--arch", required=True, choices=MACHINES)
    ap.add_argument("--libpython", type=pathlib.Path, help="the interpreter's library for its symbols")
    ap.add_argument("--max", action="append", default=[], metavar="PREFIX=VERSION",
                    help="highest symbol version allowed, e.g. GLIBC=2.31")
    a = ap.parse_args()

    limits = {k: as_version(v) for k, v in (m.split("=") for m in a.max)}
    suffix = f".cpython-{a.python.replace('.', '')}-{a.arch}-linux-gnu.so"
    names = (a.build / "deliverables.txt").read_text().split()
    modules = a.build / "modules"
    python_symbols = dynamic_symbols(a.libpython)[0] if a.libpython else None

    faults = []
    present = {p.name for p in modules.iterdir()}
    expected = {n + suffix for n in names}
    faults += [f"{n}: missing" for n in sorted(expected - present)]
    faults += [f"{n}: not a deliverable of this build" for n in sorted(present - expected)]
    for name in names:
        path = modules / (name + suffix)
        if not path.exists():
            continue
        header = readelf("-h", str(path))
        if "ELF64" not in header or MACHINES[a.arch] not in header:
            faults.append(f"{path.name}: not a 64-bit {a.arch} ELF")
            continue
        defined, undefined, unowned = dynamic_symbols(path)
        if defined != {f"PyInit_{name}"}:
            faults.append(f"{path.name}: exports {sorted(defined)}, not PyInit_{name} alone")
        if unowned:
            faults.append(f"{path.name}: no library defines {', '.join(sorted(unowned))}")
        for prefix, versions in version_needs(path).items():
            if prefix in limits and max(versions) > limits[prefix]:
                need = ".".join(map(str, max(versions)))
                faults.append(f"{path.name}: needs {prefix}_{need}, the floor is {prefix}_{'.'.join(map(str, limits[prefix]))}")
        if python_symbols is not None:
            foreign = sorted(s for s in undefined if re.match(r"_?Py", s) and s not in python_symbols)
            if foreign:
                faults.append(f"{path.name}: {a.libpython.name} lacks {', '.join(foreign)}")

    for f in faults:
        print("gate:", f)
    print(f"gate: {len(names)} modules for {a.python} on {a.arch}: {'FAILED' if faults else 'passed'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
