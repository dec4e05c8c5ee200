"""Every python example of the README runs as shown and ends by itself.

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


def test_the_readme_has_examples():
    assert len(EXAMPLES) >= 4


@pytest.fixture(scope="module")
def project_folder(tmp_path_factory):
    folder = tmp_path_factory.mktemp("project")
    (folder / "build").mkdir()
    (folder / "build" / "modules").symlink_to(MODULES)
    (folder / "sim").symlink_to(SIM)
    return folder


@pytest.mark.parametrize("code", EXAMPLES, ids=[f"example{i + 1}" for i in range(len(EXAMPLES))])
def test_example_runs_and_ends(code, project_folder):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("PYTHONPATH", None)
    result = subprocess.run([sys.executable, "-c", code], cwd=project_folder, env=env, capture_output=True,
                            text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    assert "Traceback" not in result.stderr, result.stderr
