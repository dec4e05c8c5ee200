"""The loading spinner: loader styles and their single chain of ticks, and the
holder that makes, places and animates one loader canvas."""
import time

import pytest

import SpinnerControl


def pending(widget):
    return set(widget.tk.splitlist(widget.tk.call("after", "info")))


def wait_for(widget, done, ms=5000):
    """Runs the event loop until done() (a slow or emulated machine may take its time)."""
    end = time.monotonic() + ms / 1000
    while not done() and time.monotonic() < end:
        widget.update()
        time.sleep(0.005)


def recorded(loader, method):
    """Records the arguments of the loader's drawing calls and lets them through."""
    calls = []
    real = getattr(loader, method)

    def record(*args, **kw):
        calls.append((args, kw))
        return real(*args, **kw)
    setattr(loader, method, record)
    return calls


@pytest.fixture
def make(container, loaders):
    def make(style="Ring", rowCol=None, x=20, y=30, size=100, z=1):
        sp = SpinnerControl.SpinnerControl(container, "sp", "spin.gif", "t", x, y, size, size, style, z, rowCol)
        loaders.append(sp.loader)
        return sp
    return make


@pytest.mark.parametrize("name, text", [("ring", "ring"), (None, "None"), ("", ""), (3, "3")])
def test_unknown_styles(container, name, text):
    with pytest.raises(ValueError) as info:
        SpinnerControl.create_loader(container, name, 100, 100, None)
    assert str(info.value) == "Unknown loader type: " + text
    with pytest.raises(ValueError, match="^Unknown loader type: Spinner$"):
        SpinnerControl.SpinnerControl(container, "sp", None, "t", 0, 0, 50, 50, "Spinner", 1)
    assert container.winfo_children() == []


@pytest.mark.parametrize("style, cls", [("Ring", "RingLoader"), ("DualRing", "DualRingLoader"),
                                        ("Facebook", "FacebookLoader"), ("Circle", "CircleLoader")])
def test_create_loader(container, style, cls):
    loader = SpinnerControl.create_loader(container, style, 80, 60, [1, 2], delay=50)
    assert type(loader).__name__ == cls and isinstance(loader, SpinnerControl.BaseLoader)
    assert (loader.cget("width"), loader.cget("height"), loader.delay, loader.angle, loader.after_id) == (
        "80", "60", 50, 0, None)
    assert loader.rowCol == [1, 2] and loader.winfo_manager() == "" and loader.find_all() == ()


@pytest.mark.parametrize("style, angle, arcs", [
    ("Ring", 0, [(0, 180)]), ("Ring", 90, [(90, 180)]),
    ("DualRing", 355, [(355, 90), (535, 90)]),
    ("Circle", 20, [(20, 359)]),
])
def test_arc_frames(container, style, angle, arcs):
    loader = SpinnerControl.create_loader(container, style, 100, 100, None)
    calls = recorded(loader, "create_arc")
    loader.angle = angle
    loader.draw_loader()
    assert [(a, (kw["start"], kw["extent"])) for a, kw in calls] == [((10, 10, 90, 90), arc) for arc in arcs]
    assert all(kw["style"] == "arc" for _, kw in calls)
    assert [loader.itemcget(i, "style") for i in loader.find_all()] == ["arc"] * len(arcs)


def test_bar_frame_is_centred(container):
    loader = SpinnerControl.create_loader(container, "Facebook", 100, 100, None)
    loader.place(x=0, y=0, width=100, height=100)
    container.update()
    loader.angle = 45
    loader.draw_loader()
    boxes = [loader.coords(i) for i in loader.find_all()]
    assert boxes == [[30, 35, 40, 65], [45, 40, 55, 60], [60, 35, 70, 65]]
    assert all(loader.itemcget(i, "fill") == "black" for i in loader.find_all())


@pytest.mark.parametrize("width, height, error, boxes", [
    (lambda: None, lambda: 100, TypeError, None),
    (lambda: "100", lambda: 100, TypeError, None),
    (lambda: 10 ** 400, lambda: 100, OverflowError, None),
    (lambda: 100.5, lambda: 10 ** 20, None, [[30.25, 5e19 - 15, 40.25, 5e19 + 15]]),
    (lambda: True, lambda: False, None, [[-19.5, -15, -9.5, 15]]),
])
def test_bars_take_any_size_answer(container, width, height, error, boxes):
    # A substitute size reader meets the interpreter's operators, as in a Python class.
    loader = SpinnerControl.create_loader(container, "Facebook", 100, 100, None)
    loader.winfo_width, loader.winfo_height = width, height
    if error:
        with pytest.raises(error) as info:
            loader.draw_loader()
        assert "cast" not in str(info.value)
        assert loader.find_all() == ()
    else:
        loader.draw_loader()
        assert [loader.coords(i) for i in loader.find_all()][:1] == boxes


def test_one_chain_of_ticks(container, loaders):
    loader = SpinnerControl.create_loader(container, "Ring", 100, 100, None)
    loaders.append(loader)
    loader.pos_x, loader.pos_y, loader.width, loader.height = 20, 30, 100, 100
    before = pending(container)
    loader.start()
    first = loader.after_id
    assert pending(container) - before == {first} and loader.angle == 5
    assert [loader.itemcget(i, "start") for i in loader.find_all()] == ["0.0"]
    loader.start()                                         # placement again, no second chain
    assert pending(container) - before == {first} and loader.angle == 5
    wait_for(container, lambda: loader.after_id != first)     # the first tick, checked as it lands
    assert loader.angle == 10 and pending(container) - before == {loader.after_id} != {first}
    assert [loader.itemcget(i, "start") for i in loader.find_all()] == ["5.0"]
    loader.stop()
    assert loader.after_id is None and pending(container) - before == set() and loader.find_all() == ()
    loader.stop()
    loader.start()                                         # resumes where it stopped
    assert [loader.itemcget(i, "start") for i in loader.find_all()] == ["10.0"] and loader.angle == 15


def test_full_turn(container):
    loader = SpinnerControl.create_loader(container, "Ring", 100, 100, None)
    loader.after = lambda delay, callback: "tick"       # no timer: ticks by hand
    for _ in range(72):
        loader.update_spinner()
    assert loader.angle == 0 and loader.after_id == "tick"


def test_base_loader_draws_nothing(container):
    loader = SpinnerControl.BaseLoader(container, width=50)
    loader.pos_x = loader.pos_y = 0
    loader.width = loader.height = 50
    with pytest.raises(NotImplementedError):
        loader.start()
    assert loader.after_id is None and loader.winfo_manager() == "" and loader.cget("width") == "50"
    loader.stop()
    with pytest.raises(TypeError):
        SpinnerControl.BaseLoader(container, 100, 5)
    with pytest.raises(TypeError):
        SpinnerControl.BaseLoader()


def test_holder_shows_a_turning_ring(make, container):
    sp = make()
    container.update()
    loader = sp.loader
    info = loader.place_info()
    assert (info["x"], info["y"], info["width"], info["height"]) == ("20", "30", "100", "100")
    assert (loader.winfo_width(), loader.winfo_height()) == (100, 100)
    assert loader.cget("bg") == container.cget("bg") and int(loader.cget("highlightthickness")) == 0
    assert (loader.pos_x, loader.pos_y, loader.width, loader.height, loader.rowCol) == (20, 30, 100, 100, None)
    assert sp.frame is container and sp.properties == {} and loader.after_id is not None
    assert [loader.itemcget(i, "extent") for i in loader.find_all()] == ["180.0"]


def test_holder_in_grid_cell(make, container):
    sp = make(rowCol=[2, 1])
    container.update()
    assert sp.loader.winfo_manager() == "grid"
    assert (sp.loader.grid_info()["column"], sp.loader.grid_info()["row"]) == (2, 1)


@pytest.mark.parametrize("style, items", [("Circle", ["arc"]), ("Facebook", ["rectangle"] * 3),
                                          ("DualRing", ["arc", "arc"])])
def test_holder_styles(make, style, items):
    sp = make(style)
    assert [sp.loader.type(i) for i in sp.loader.find_all()] == items


def test_own_values_change_nothing_on_screen(make, container):
    sp = make()
    assert [sp.get_property(n) for n in ("loaderStyle", "gifImage", "type", "posX", "posY", "width", "height",
                                         "zIndex")] == ["Ring", "spin.gif", "t", 20, 30, 100, 100, 1]
    sp.set_property("posX", 50)
    sp.set_property("width", 80)
    container.update()
    assert sp.get_property("posX") == 50 and sp.get_property("width") == 80
    assert sp.loader.place_info()["x"] == "20" and sp.loader.winfo_width() == 100
    sp.set_property("zIndex", 6)
    assert sp.loader.zIndex == 6


def test_value_runs_and_stops_the_spinner(make):
    sp = make()
    sp.set_property("value", False)
    assert sp.loader.after_id is None and sp.loader.find_all() == () and sp.get_property("value") is False
    sp.set_property("value", True)
    assert sp.loader.after_id is not None and sp.get_property("value") is True


def test_holder_property_forms(make):
    sp = make()
    sp.set_property("id", "x")
    with pytest.raises(KeyError):
        sp.get_property("id")
    with pytest.raises(Exception, match="^Property colour is not supported$"):
        sp.set_property("colour", "red")
    assert sp.get_property("colour") == "red"


def test_restart_returns_to_the_constructor_place(make, container):
    sp = make()
    sp.place(x=200, y=150)
    container.update()
    assert sp.loader.winfo_x() == 200
    sp.loader.stop()
    sp.loader.start()
    container.update()
    assert sp.loader.winfo_x() == 20 and len(sp.loader.find_all()) == 1
    with pytest.raises(TypeError):
        sp.place(10)


def test_loads_without_the_imaging_package(python):
    result = python("""
        import sys
        sys.modules["PIL"] = None
        import SpinnerControl
        print(sorted(n for n in vars(SpinnerControl) if not n.startswith("_")))
    """)
    assert result.returncode == 0, result.stderr
    assert "'SpinnerControl'" in result.stdout and "'create_loader'" in result.stdout
