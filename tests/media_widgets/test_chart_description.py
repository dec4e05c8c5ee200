"""Chart descriptions: reading the JSON text into ChartOptions, and what each chart type draws."""

import json
import tkinter as tk

import pytest
from matplotlib.collections import PathCollection
from matplotlib.lines import Line2D
from matplotlib.patches import Rectangle, Wedge

import PlotControl

MEMBERS = ["type", "data", "xAxisLabel", "yAxisLabel", "showXAxisLabel", "showYAxisLabel"]


def describe(type_="bar", data=(3, 5, 2), flags="True, False", x="x", y="y", extra=""):
    show_x, show_y = flags.split(", ")
    return (f'{{"type": {json.dumps(type_)}, "data": {json.dumps(list(data))}, "xAxisLabel": {json.dumps(x)}, '
            f'"yAxisLabel": {json.dumps(y)}, "showXAxisLabel": {show_x}, "showYAxisLabel": {show_y}{extra}}}')


@pytest.fixture
def container(tk_window):
    frame = tk.Frame(tk_window, width=580, height=380)
    frame.place(x=0, y=0, width=580, height=380)
    yield frame
    if frame.winfo_exists():
        frame.destroy()


@pytest.fixture
def chart(container):
    def chart(description):
        return PlotControl.PlotControl(container, "c1", "white", 300, 200, "chart", 0, 0, description, 1)
    return chart


@pytest.fixture
def draws(monkeypatch):
    """Counts the chart's draw() calls of every figure canvas. matplotlib's own redraw when its
    canvas gets a new size is not the chart's: 3.3 makes it at once from the <Configure>
    handler (its draw() runs pending idle work, so the surface's first geometry arrives
    inside the chart's draw), later versions as an idle draw."""
    from matplotlib.backends.backend_tkagg import FigureCanvasTkAgg
    calls, resizing = [], []
    draw, resize = FigureCanvasTkAgg.draw, FigureCanvasTkAgg.resize

    def counted_draw(self):
        if not resizing:
            calls.append(self)
        return draw(self)

    def resize_by_matplotlib(self, event):
        resizing.append(event)
        try:
            return resize(self, event)
        finally:
            resizing.pop()

    monkeypatch.setattr(FigureCanvasTkAgg, "draw", counted_draw)
    monkeypatch.setattr(FigureCanvasTkAgg, "resize", resize_by_matplotlib)
    return calls


# ---- reading -----------------------------------------------------------------------------

def test_the_record_holds_the_members_with_capitalised_flags_read_as_booleans(chart):
    options = chart(describe()).chart_options
    assert type(options) is PlotControl.ChartOptions
    assert [getattr(options, m) for m in MEMBERS] == ["bar", [3, 5, 2], "x", "y", True, False]
    assert list(vars(options)) == MEMBERS


@pytest.mark.parametrize("label", ["True story", "False start", "TrueType", 'say \\"True\\" or False', "True"])
def test_true_and_false_inside_texts_arrive_as_written(chart, label):
    description = describe(x="x").replace('"xAxisLabel": "x"', f'"xAxisLabel": "{label}"')
    assert chart(description).chart_options.xAxisLabel == json.loads(f'"{label}"')


def test_json_literals_and_python_literals_mix(chart):
    options = chart(describe(flags="false, True")).chart_options
    assert (options.showXAxisLabel, options.showYAxisLabel) == (False, True)


def test_further_members_are_ignored_and_a_title_is_not_shown(chart):
    plot = chart(describe(extra=', "title": "Sales", "colour": "red"'))
    assert plot.fig._suptitle is None and plot.ax.get_title() == ""
    assert not hasattr(plot.chart_options, "title")


@pytest.mark.parametrize("missing", MEMBERS)
def test_a_missing_member_is_refused_with_its_name(chart, container, missing):
    parsed = json.loads(describe(flags="true, false"))
    del parsed[missing]
    with pytest.raises(KeyError) as caught:
        chart(json.dumps(parsed))
    assert caught.value.args == (missing,)
    assert container.winfo_children() == []


@pytest.mark.parametrize("description, error", [
    ("{not json", json.JSONDecodeError),
    ('["type", "data"]', TypeError),
    ('"bar"', TypeError),
    ("42", TypeError),
    (describe().replace('"type": "bar"', '"type": ["bar"]'), TypeError),
    (42, AttributeError),
])
def test_descriptions_that_cannot_be_read(chart, description, error):
    with pytest.raises(error):
        chart(description)


def test_the_record_takes_six_values_by_position_or_name():
    options = PlotControl.ChartOptions("line", [1], "a", "b", showXAxisLabel=1, showYAxisLabel=0)
    assert [getattr(options, m) for m in MEMBERS] == ["line", [1], "a", "b", 1, 0]
    with pytest.raises(TypeError):
        PlotControl.ChartOptions("line", [1], "a", "b", True)


# ---- drawing -----------------------------------------------------------------------------

def test_bar_draws_bars_at_positions_from_zero(chart):
    ax = chart(describe("bar", [3, 5, 2])).ax
    bars = [p for p in ax.patches if isinstance(p, Rectangle)]
    assert [(b.get_x() + b.get_width() / 2, b.get_height()) for b in bars] == [(0, 3), (1, 5), (2, 2)]
    assert ax.get_xlabel() == "" and ax.get_ylabel() == ""


def test_line_draws_one_line_through_index_and_value(chart):
    ax = chart(describe("line", [4, 1, 7])).ax
    [line] = ax.lines
    assert isinstance(line, Line2D)
    assert list(line.get_xdata()) == [0, 1, 2] and list(line.get_ydata()) == [4, 1, 7]


def test_pie_draws_one_wedge_per_value_labelled_with_its_share(chart):
    ax = chart(describe("pie", [{"value": 1}, {"value": 3}])).ax
    wedges = [p for p in ax.patches if isinstance(p, Wedge)]
    assert len(wedges) == 2
    assert sorted(t.get_text() for t in ax.texts if t.get_text()) == ["25.0%", "75.0%"]


def test_scatter_draws_a_marker_per_point(chart):
    ax = chart(describe("scatter", [{"x": 1, "y": 2}, {"x": 3, "y": 4}])).ax
    [markers] = [c for c in ax.collections if isinstance(c, PathCollection)]
    assert markers.get_offsets().tolist() == [[1, 2], [3, 4]]


def test_histogram_counts_the_values_into_bins(chart):
    ax = chart(describe("histogram", [1, 2, 2, 3, 3, 3, 9])).ax
    bars = [p for p in ax.patches if isinstance(p, Rectangle)]
    assert len(bars) == 10 and sum(b.get_height() for b in bars) == 7


@pytest.mark.parametrize("type_", ["Line", "BAR", "donut", 7, None])
def test_an_unknown_type_draws_nothing_but_the_surface_is_redrawn(chart, draws, type_):
    plot = chart(describe(type_, [1, 2]))
    assert not plot.ax.lines and not plot.ax.patches and not plot.ax.collections
    assert draws == [plot.canvas]


def drawn(ax):
    return len(ax.lines), len(ax.patches), len(ax.collections), len(ax.texts)


@pytest.mark.parametrize("type_, data", [
    ("line", [1, 2, 3]), ("bar", [3, 5, 2]), ("pie", [{"value": 1}, {"value": 3}]),
    ("scatter", [{"x": 1, "y": 2}, {"x": 3, "y": 4}]), ("histogram", [1, 1, 2, 3]),
])
def test_each_display_chart_draws_the_chart_once_on_cleared_axes(chart, draws, type_, data):
    plot = chart(describe(type_, data))
    once = drawn(plot.ax)
    plot.set_property("title", "Kept")
    plot.display_chart()
    plot.display_chart()
    assert drawn(plot.ax) == once and plot.fig.axes == [plot.ax]
    assert draws == [plot.canvas] * 3 and plot.fig._suptitle.get_text() == "Kept"


@pytest.mark.parametrize("type_, data, error, args", [
    ("pie", '[{"value": 1}, {"share": 2}]', KeyError, ("value",)),
    ("scatter", '[{"x": 1}]', KeyError, ("y",)),
    ("bar", "5", TypeError, None),
])
def test_data_of_the_wrong_shape_fails_while_drawing_and_leaves_the_empty_surface(chart, container, type_, data,
                                                                                  error, args):
    with pytest.raises(error) as caught:
        chart(describe(type_).replace('"data": [3, 5, 2]', f'"data": {data}'))
    if args is not None:
        assert caught.value.args == args
    [surface] = container.winfo_children()
    assert surface.winfo_manager() == "place"


def test_texts_the_utf8_form_cannot_hold_pass_through_unchanged(chart):
    label = "\ud800 True \x00 \u00e9"
    # A raw lone surrogate in the text, the NUL written as its JSON escape.
    description = describe().replace('"xAxisLabel": "x"', '"xAxisLabel": ' + json.dumps(label, ensure_ascii=False))
    assert chart(description).chart_options.xAxisLabel == label
