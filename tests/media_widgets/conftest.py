import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))
from media_support import make_clip, make_picture  # noqa: E402


@pytest.fixture(scope="session")
def clip(tmp_path_factory):
    return str(make_clip(tmp_path_factory.mktemp("clips") / "rising.mp4"))


@pytest.fixture(scope="session")
def pictures(tmp_path_factory):
    """A picture folder with red.png (12 x 8) and blue.png (20 x 10)."""
    folder = tmp_path_factory.mktemp("pictures")
    make_picture(folder / "red.png")
    make_picture(folder / "blue.png", (20, 10), "blue")
    (folder / "broken.png").write_bytes(b"not a picture")
    return folder
