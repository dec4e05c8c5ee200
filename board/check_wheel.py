#!/usr/bin/python3
"""check_wheel.py WHEEL BUILD [--install]: the wheel holds the modules listed in
BUILD/deliverables.txt and nothing else but its metadata; with --install, pip
installs it into a fresh virtual environment, where every module imports from
it. The environment sees the system's packages (PyQt5, PIL, ... as on a board)
and sim/ for the platform packages a development machine lacks.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import zipfile

wheel, build = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
names = (build / "deliverables.txt").read_text().split()
top = pathlib.Path(__file__).resolve().parent.parent

entries = zipfile.ZipFile(wheel).namelist()
modules = sorted(e.split(".")[0] for e in entries if "/" not in e and e.endswith(".so"))
others = [e for e in entries if "/" in e and not e.split("/")[0].endswith(".dist-info") or
          "/" not in e and not e.endswith(".so")]
faults = []
if modules != sorted(names):
    faults.append(f"modules {sorted(set(modules) ^ set(names))} differ from the build's deliverables")
if others:
    faults.append(f"holds more than modules and metadata: {others}")

if "--install" in sys.argv and not faults:
    with tempfile.TemporaryDirectory() as tmp:
        venv = pathlib.Path(tmp) / "venv"
        subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
        python = str(venv / "bin" / "python")
        subprocess.run([python, "-m", "pip", "install", "-q", "--no-index", "--no-deps", str(wheel)], check=True)
        probe = ("import importlib, sys\n"
                 "bad = [n for n in sys.argv[1:] if not importlib.import_module(n).__file__.startswith(sys.prefix)]\n"
                 "sys.exit(f'not from the environment: {bad}' if bad else 0)\n")
        env = dict(os.environ, PYTHONPATH=str(top / "sim"), QT_QPA_PLATFORM="offscreen")
        env.pop("TESSAL_MODULES", None)
        run = subprocess.run([python, "-c", probe, *names], env=env, cwd=tmp, capture_output=True, text=True)
        if run.returncode:
            faults.append(f"importing from the installed wheel failed:\n{run.stdout}{run.stderr}")

for f in faults:
    print(f"{wheel.name}: {f}")
print(f"{wheel.name}: {len(modules)} modules, {'FAILED' if faults else 'good'}{', installed and imported' if '--install' in sys.argv and not faults else ''}")
sys.exit(1 if faults else 0)
