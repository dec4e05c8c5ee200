"""Every python example of the README, and the reference's first example,
runs as shown and ends by itself.

Each block runs in a fresh interpreter whose working folder holds
`build/modules` (the modules under test) and `sim`, as the project folder
does, so the example's own `sys.path` line finds them.
"""

import os
import re
import subprocess
import sys

import pytest

from support import MODULES, ROOT, SIM

BLOCK = re.compile(r"^```python\n(.*?)^```", re.S | re.M)
EXAMPLES = BLOCK.findall((ROOT / "README.md").read_text(encoding="utf-8"))
FIRST_REFERENCE_EXAMPLE = BLOCK.findall((ROOT / "docs" / "README.md").read_text(encoding="utf-8"))[0]


def test_the_readme_has_examples():
    assert len(EXAMPLES) >= 4


@pytest.fixture(scope="module")
def project_folder(tmp_path_factory):
    folder = tmp_path_factory.mktemp("project")
    (folder / "build").mkdir()
    (folder / "build" / "modules").symlink_to(MODULES)
    (folder / "sim").symlink_to(SIM)
    return folder


def run_example(code, folder):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("PYTHONPATH", None)
    result = subprocess.run([sys.executable, "-c", code], cwd=folder, env=env, capture_output=True,
                            text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    assert "Traceback" not in result.stderr, result.stderr
    return result.stdout


@pytest.mark.parametrize("code", EXAMPLES, ids=[f"example{i + 1}" for i in range(len(EXAMPLES))])
def test_example_runs_and_ends(code, project_folder):
    run_example(code, project_folder)


def test_the_reference_first_example_shows_a_reading(project_folder):
    # A read's failure value, -1, would show nothing of the component.
    printed = run_example(FIRST_REFERENCE_EXAMPLE, project_folder).split()
    assert len(printed) == 1 and float(printed[0]) != -1, printed
