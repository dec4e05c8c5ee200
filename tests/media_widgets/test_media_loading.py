"""Loading the media deliverables: their imports and the video player they need."""

import pytest

import support


@pytest.mark.parametrize("name, globals_", [
    ("ImageControl", ["utils", "PhotoImage", "Label", "tk", "os", "ImageTk", "Image", "ImageDraw", "ImageColor",
                      "QLabel", "QColor", "QFont", "QMouseEvent", "QPixmap", "Qt", "pyqtSignal", "ImageControl"]),
    ("MovieControl", ["utils", "tk", "TkinterVideo", "MovieControl"]),
    ("PlotControl", ["json", "plt", "FigureCanvasTkAgg", "utils", "ChartOptions", "PlotControl"]),
])
def test_a_module_binds_its_imports_then_its_classes(python, name, globals_):
    result = python(f"""
        import {name}
        print([k for k in vars({name}) if not k.startswith("__")])
    """)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == repr(globals_)


def test_the_video_holder_needs_the_video_player_package(python, tmp_path):
    (tmp_path / "tkVideoPlayer.py").write_text("raise ImportError('no video player here')\n")
    env_path = f"{tmp_path}:{support.MODULES}:{support.SIM}"
    result = python("""
        import sys
        try:
            import MovieControl
        except ImportError as e:
            print("refused:", e, "MovieControl" in sys.modules)
    """, env_extra={"PYTHONPATH": env_path})
    assert result.stdout.strip() == "refused: no video player here False"
