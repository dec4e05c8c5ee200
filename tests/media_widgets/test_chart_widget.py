"""The chart widget: placement, title, property operations with the chart's named branches, stacking and destroy."""

import gc
import tkinter as tk
import tracemalloc
import weakref

import pytest

import PlotControl

BAR = ('{"type": "bar", "data": [3, 5, 2], "xAxisLabel": "x", "yAxisLabel": "y", '
       '"showXAxisLabel": True, "showYAxisLabel": False}')
CHART_NAMES = [("data", "datasets"), ("labels", "labels"), ("backgroundColor", "backgroundColor"),
               ("borderColor", "borderColor"), ("borderWidth", "borderWidth"),
               ("hoverBackgroundColor", "hoverBackgroundColor"), ("hoverBorderColor", "hoverBorderColor"),
               ("hoverBorderWidth", "hoverBorderWidth"), ("xAxis", "xAxis"), ("yAxis", "yAxis")]


@pytest.fixture
def container(tk_window):
    frame = tk.Frame(tk_window, width=580, height=380)
    frame.place(x=0, y=0, width=580, height=380)
    tk_window.update()
    yield frame
    if frame.winfo_exists():
        frame.destroy()


@pytest.fixture
def make(container):
    def make(**changes):
        args = dict(id="c1", back_color="#ffeedd", width=300, height=200, type="chart", pos_x=10, pos_y=20,
                    chart_options=BAR, zIndex=2)
        return PlotControl.PlotControl(container, **{**args, **changes})
    return make


@pytest.fixture
def chart(make):
    return make()


def surface(chart):
    return chart.canvas.get_tk_widget()


def title(chart):
    return chart.fig._suptitle.get_text() if chart.fig._suptitle is not None else None


# ---- construction -----------------------------------------------------------------------

def test_construction_keeps_the_arguments_and_places_a_figure_of_that_size(make, container):
    chart = make(width=640, height=480)
    assert list(vars(chart)) == ["frame", "id", "back_color", "width", "height", "type", "pos_x", "pos_y",
                                 "chart_options", "zIndex", "rowCol", "properties", "fig", "ax", "canvas"]
    assert chart.frame is container and chart.properties == {} and chart.rowCol is None
    assert chart.back_color == "#ffeedd" and isinstance(chart.chart_options, PlotControl.ChartOptions)
    assert tuple(chart.fig.get_size_inches()) == (6.4, 4.8) and chart.fig.dpi == 100
    assert chart.fig.axes == [chart.ax]
    widget = surface(chart)
    assert widget.master is container and container.winfo_children() == [widget]
    info = widget.place_info()
    assert (info["x"], info["y"], info["width"], info["height"]) == ("10", "20", "640", "480")
    assert not hasattr(widget, "zIndex")              # the value is the chart's: siblings' stacking leaves the surface alone


def test_a_grid_cell_takes_the_surface_and_the_size_still_sets_the_figure(make, container):
    chart = make(width=250, rowCol=[2, 1])
    widget = surface(chart)
    assert widget.winfo_manager() == "grid"
    assert (widget.grid_info()["column"], widget.grid_info()["row"]) == (2, 1)
    assert tuple(chart.fig.get_size_inches()) == (2.5, 2.0)


@pytest.mark.parametrize("changes, error", [
    (dict(width="300"), TypeError),
    (dict(rowCol=[1]), IndexError),
])
def test_construction_errors_reach_the_host(make, changes, error):
    with pytest.raises(error):
        make(**changes)


# ---- title and the chart's named branches ---------------------------------------------------------

def test_title_sets_the_figure_title_and_stores_nothing(chart):
    chart.set_property("title", "Sales")
    assert title(chart) == "Sales" and chart.properties == {}
    with pytest.raises(KeyError):
        chart.get_property("title")


@pytest.mark.parametrize("name, sub", CHART_NAMES)
def test_chart_names_end_in_the_sub_property_exception_and_store_nothing(chart, name, sub):
    with pytest.raises(Exception) as caught:
        chart.set_property(name, [1, 2])
    assert type(caught.value) is Exception
    assert str(caught.value) == f"Sub-property {sub} is not supported for property {name}"
    assert chart.properties == {}
    with pytest.raises(KeyError):
        chart.get_property(name)


def test_chart_names_read_the_data_entries_the_host_stored(chart):
    data = {"datasets": {"borderWidth": 2, "backgroundColor": "red"}, "labels": ["a", "b"]}
    chart.properties.update(data=data, xAxis={"min": 0})
    assert chart.get_property("data") is data["datasets"]
    assert chart.get_property("labels") == ["a", "b"]
    assert (chart.get_property("borderWidth"), chart.get_property("backgroundColor")) == (2, "red")
    assert chart.get_property("xAxis") == {"min": 0}
    with pytest.raises(KeyError) as caught:
        chart.get_property("hoverBorderColor")
    assert caught.value.args == ("hoverBorderColor",)


def test_chart_names_go_to_a_process_attribute_the_host_added(chart):
    setattr(chart, "__data", {})
    chart.set_property("data", [1, 2])
    assert getattr(chart, "__data") == {"datasets": [1, 2]}
    assert chart.properties == {}


def test_a_title_process_attribute_also_sets_the_figure_title(chart):
    setattr(chart, "__title", None)
    chart.process_set_property("title", "Made by the step")
    assert getattr(chart, "__title") == "Made by the step" and title(chart) == "Made by the step"
    with pytest.raises(Exception, match="^Sub-property x is not supported for property title$"):
        chart.process_set_property("title", "t", "x")


# ---- the shared property forms ---------------------------------------------------------------

def test_other_names_are_stored_and_then_refused_by_the_process_step(chart):
    with pytest.raises(Exception, match="^Property colour is not supported$"):
        chart.set_property("colour", "red")
    assert chart.get_property("colour") == "red"


def test_paths_are_stored_without_a_process_step(chart):
    with pytest.raises(Exception, match="^Property group is not supported$"):
        chart.set_property("group", {})
    chart.set_property("group/k", 3)
    assert chart.get_property("group/k") == 3 and chart.get_property("group") == {"k": 3}
    chart.properties["group"]["inner"] = {}
    chart.set_property("group/inner/deep", 4)
    assert chart.properties["group"]["inner"] == {"deep": 4}


@pytest.mark.parametrize("path, error", [("absent/k", KeyError), ("group/absent/k", KeyError),
                                         ("flat/k", TypeError)])
def test_a_path_through_a_missing_or_plain_entry_stores_nothing(chart, path, error):
    chart.properties.update(group={}, flat=5)
    with pytest.raises(error):
        chart.set_property(path, 1)
    assert chart.properties == {"group": {}, "flat": 5}


def test_id_is_ignored(chart):
    chart.set_property("id", 4)
    assert chart.properties == {} and chart.id == "c1"


def test_a_host_process_attribute_takes_the_generic_value(chart):
    setattr(chart, "__colour", None)
    chart.set_property("colour", "red")
    assert getattr(chart, "__colour") == "red" and chart.properties == {"colour": "red"}


def test_value_uses_a_value_holder_the_host_added_and_is_an_ordinary_name_without_one(chart, tk_window):
    with pytest.raises(Exception, match="^Property value is not supported$"):
        chart.set_property("value", 5)
    assert chart.get_property("value") == 5
    chart.value = tk.IntVar(tk_window)
    chart.set_property("value", 8)
    assert chart.value.get() == 8 and chart.get_property("value") == 8
    assert chart.properties == {"value": 5}


def test_no_property_change_redraws_the_chart(chart, monkeypatch):
    drawn = []
    monkeypatch.setattr(chart.canvas, "draw", lambda: drawn.append(1))
    chart.set_property("title", "t")
    with pytest.raises(Exception):
        chart.set_property("colour", "red")
    assert drawn == []


# ---- stacking and destroy -----------------------------------------------------------------

def test_set_zindex_stacks_the_surface_with_the_charts_value(make, container):
    chart = make(zIndex=3)
    above = tk.Frame(container)
    above.place(x=0, y=0, width=20, height=20)
    above.zIndex = 8
    container.update()
    chart.set_zindex()
    stacked = [str(w) for w in container.tk.call("winfo", "children", container._w)]
    assert stacked.index(str(above)) == stacked.index(str(surface(chart))) - 1


def test_destroy_takes_only_this_charts_surface(make, container):
    first = make()
    label = tk.Label(container, text="stays")
    label.place(x=0, y=0)
    second = make(pos_y=200)
    first.destroy()
    assert not surface(first).winfo_exists()
    assert surface(second).winfo_exists() and label.winfo_exists()
    assert container.winfo_children() == [label, surface(second)]
    first.destroy()                                   # again: nothing left of it, nothing happens
    assert container.winfo_children() == [label, surface(second)]
    assert first.fig is not None and first.ax is not None


def chart_cycles(make, container, count, ending):
    """Charts made, drawn and taken down; weak references to their figures."""
    figures = []
    for _ in range(count):
        chart = make()
        container.update()
        figures.append(weakref.ref(chart.fig))
        if ending == "destroy":
            chart.destroy()
        else:
            surface(chart).master.destroy()
        container.update()
        del chart
    gc.collect()
    return figures


@pytest.mark.parametrize("ending", ["destroy", "container"])
def test_a_chart_taken_down_and_dropped_leaves_no_figure_behind(make, container, tk_window, ending):
    if ending == "container":
        def make(made=make, **changes):       # each chart in a container of its own, destroyed with it
            frame = tk.Frame(container)
            frame.place(x=0, y=0, width=300, height=200)
            return PlotControl.PlotControl(frame, "c", "#fff", 300, 200, "chart", 0, 0, BAR, 2)
    bindings = {sequence: tk_window.bind(sequence) for sequence in tk_window.bind()}
    chart_cycles(make, container, 3, ending)                   # the plotting library's caches settle first
    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        figures = chart_cycles(make, container, 10, ending)
        grown = tracemalloc.get_traced_memory()[0] - before
    finally:
        tracemalloc.stop()
    assert [f for f in figures if f() is not None] == []
    # A figure kept alive costs about 0.5 MB of Python objects; ten of them could not hide in this bound.
    assert grown < 1_000_000, grown
    assert {sequence: tk_window.bind(sequence) for sequence in tk_window.bind()} == bindings


def test_destroy_keeps_the_other_charts_handlers_working(make, container, tk_window):
    first, second = make(), make(pos_y=200)
    first.destroy()
    container.update()
    assert tk_window.bind("<MouseWheel>").count("scroll_event") == 1
    tk_window.event_generate("<MouseWheel>", delta=120, x=20, y=220)       # reaches the other chart's handler
    surface(second).destroy()
    assert tk_window.bind("<MouseWheel>").strip() == "" and tk_window.bind("<Destroy>").strip() == ""


@pytest.mark.parametrize("ending", ["destroy", "container", "window"])
def test_close_event_reaches_the_hosts_handler_as_in_a_plain_embedding(tk_root, monkeypatch, ending):
    from matplotlib.backends.backend_tkagg import FigureCanvasTkAgg
    from matplotlib.figure import Figure
    errors = []
    monkeypatch.setattr(tk_root, "report_callback_exception", lambda *e: errors.append(e[1]))
    window = tk.Toplevel(tk_root)
    frame = tk.Frame(window)
    frame.place(x=0, y=0, width=300, height=300)
    chart = PlotControl.PlotControl(frame, "c", "#fff", 200, 100, "chart", 0, 0, BAR, 1)
    plain = FigureCanvasTkAgg(Figure(), master=frame)
    closed = []
    chart.canvas.mpl_connect("close_event", lambda event: closed.append("chart"))
    plain.mpl_connect("close_event", lambda event: closed.append("plain"))
    window.update()
    if ending == "destroy":
        chart.destroy()
        plain.get_tk_widget().destroy()
    else:
        (frame if ending == "container" else window).destroy()
    assert sorted(closed) == ["chart", "plain"] and errors == []
    if window.winfo_exists():                     # the chart's handlers went; the plain canvas keeps its own
        assert [len(window.bind(s).strip().splitlines()) for s in ("<Destroy>", "<MouseWheel>")] == [1, 1]
        window.destroy()


def test_destroy_on_a_container_without_the_surface_does_nothing(chart, container, tk_window):
    other = tk.Frame(tk_window)
    button = tk.Button(other)
    chart.frame = other
    chart.destroy()
    assert button.winfo_exists() and surface(chart).winfo_exists()
    other.destroy()


class Name(str):
    """A name that is a str subclass: compared by value, as the interpreter does."""


def test_names_are_compared_by_value_and_a_name_that_is_no_text_fails_as_python_does(chart):
    chart.set_property(Name("title"), "By value")
    assert title(chart) == "By value"
    with pytest.raises(Exception, match="^Sub-property xAxis is not supported for property xAxis$"):
        chart.set_property(Name("xAxis"), 1)
    with pytest.raises(TypeError):
        chart.set_property(5, 1)
    with pytest.raises(TypeError):
        chart.get_property(5)
