"""Item operations of the list box: selection, adding, removing, renaming, and the held list following the rows."""

import pytest


def rows(box):
    return [box.item(i).text() for i in range(box.count())]


def current_row(box):
    return box.currentRow() if box.currentItem() is not None else None


@pytest.fixture
def watched(make_list, emissions):
    def make(items):
        box = make_list(list(items))
        box.got = emissions()
        box.itemSelected.connect(box.got)
        return box
    return make


@pytest.mark.parametrize("index", [-1, 2, 99])
def test_select_item_out_of_bounds_does_nothing(watched, index):
    box = watched("ab")
    box.select_item(index)
    assert box.got == [] and box.currentItem() is None


def test_select_item_makes_current_and_emits_once(watched):
    box = watched("ab")
    box.select_item(1)
    assert box.got == ["b"] and current_row(box) == 1 and box.get_property("itemSelected") == "b"
    with pytest.raises(TypeError):
        box.select_item("1")


@pytest.mark.parametrize("items, name, row, got", [
    (["a", "B", "B"], "B", 1, ["B"]),
    (["a", "B"], "b", None, []),      # case counts
    (["a", " b"], "b", None, []),     # blanks count
])
def test_select_item_by_name_takes_the_first_exact_row(watched, items, name, row, got):
    box = watched(items)
    box.select_item_by_name(name)
    assert current_row(box) == row and box.got == got


def test_select_by_host_emits_through_emit_item_selected(watched, monkeypatch):
    box = watched("ab")
    seen = []
    monkeypatch.setattr(type(box), "emit_item_selected", lambda self, item: seen.append(item.text()), raising=False)
    box.select_item(0)
    box.select_item_by_name("b")
    assert seen == ["a", "b"] and box.got == []


@pytest.mark.parametrize("count, error", [(2.0, TypeError), ("2", TypeError), (None, TypeError)])
def test_select_item_by_name_with_a_count_that_is_no_integer_fails_as_range_would(watched, monkeypatch, count,
                                                                                  error):
    box = watched("ab")
    monkeypatch.setattr(type(box), "count", lambda self: count, raising=False)
    with pytest.raises(error) as caught:
        box.select_item_by_name("b")
    with pytest.raises(error) as expected:
        range(count)
    assert str(caught.value) == str(expected.value)
    monkeypatch.setattr(type(box), "count", lambda self: True, raising=False)
    box.select_item_by_name("a")
    assert box.got == ["a"]


def test_add_item(make_list):
    host = ["a"]
    box = make_list(host)
    for nothing in ["", None]:
        box.add_item(nothing)
    assert rows(box) == ["a"] and host == ["a"]
    box.add_item(" b ")
    assert rows(box) == ["a", " b "] and host == ["a", " b "]
    # After update_items the host's list is left alone.
    box.update_items(["c"])
    box.add_item("d")
    assert host == ["a", " b "] and box.properties["text_items"] == ["c", "d"]


def test_add_item_refused_by_the_toolkit_changes_nothing(make_list):
    box = make_list(["a"])
    with pytest.raises(TypeError):
        box.add_item(5)
    assert rows(box) == ["a"] and box.properties["text_items"] == ["a"]


def test_add_item_without_the_key_starts_a_list(make_list):
    box = make_list(["a"])
    del box.properties["text_items"]
    box.add_item("b")
    assert box.properties["text_items"] == ["b"]


def test_remove_item_takes_the_first_match_and_clears_current(make_list):
    box = make_list(["x", "y", "x"])
    box.select_item(0)
    box.remove_item("x")
    assert rows(box) == ["y", "x"] and box.currentItem() is None
    assert box.properties["text_items"] == ["y", "x"]
    for nothing in ["", None, "z", "X"]:
        box.remove_item(nothing)
    assert rows(box) == ["y", "x"] and box.properties["text_items"] == ["y", "x"]


def test_remove_item_keeps_another_current_row(make_list):
    box = make_list(["x", "y", "z"])
    box.select_item(2)
    box.remove_item("x")
    assert box.currentItem().text() == "z"


def test_remove_selected_item_follows_the_row(make_list):
    box = make_list(["a", "b", "a"])
    box.remove_selected_item()            # nothing current: nothing happens
    assert rows(box) == ["a", "b", "a"]
    box.select_item(2)
    box.remove_selected_item()
    assert rows(box) == ["a", "b"] and box.properties["text_items"] == ["a", "b"]


@pytest.mark.parametrize("call, after_rows, after_tree", [
    (lambda b: b.update_item(new_text="c"), ["a", "b", "c"], ["a", "b", "c"]),   # current row 2
    (lambda b: b.update_item("a", "z"), ["z", "b", "a"], ["z", "b", "a"]),
    (lambda b: b.update_item("d", "y"), ["a", "b", "a"], ["a", "b", "a"]),
    (lambda b: b.update_item(), ["a", "b", "a"], ["a", "b", "a"]),
    (lambda b: b.update_item("a"), ["a", "b", "a"], ["a", "b", "a"]),             # no new text: no change
    (lambda b: b.update_item("a", None), ["a", "b", "a"], ["a", "b", "a"]),
])
def test_update_item(make_list, call, after_rows, after_tree):
    box = make_list(["a", "b", "a"])
    box.select_item(2)
    call(box)
    assert rows(box) == after_rows and box.properties["text_items"] == after_tree
    assert current_row(box) == 2


def test_update_item_without_current_item_does_nothing(make_list):
    box = make_list(["a"])
    box.update_item(new_text="c")
    assert rows(box) == ["a"] and box.properties["text_items"] == ["a"]


def test_a_list_out_of_step_changes_by_first_equal_entry_or_not_at_all(make_list):
    box = make_list(["a", "b"])
    box.properties["text_items"][:] = ["q", "b", "a"]     # the host rearranged the held list
    box.update_item("a", "A")
    assert rows(box) == ["A", "b"] and box.properties["text_items"] == ["q", "b", "A"]
    box.select_item(0)
    box.update_item(new_text="zz")
    assert rows(box) == ["zz", "b"] and box.properties["text_items"] == ["q", "b", "zz"]
    box.addItem("direct")                                 # rows the list does not hold
    box.addItem("other")
    box.remove_item("direct")
    box.select_item(2)
    box.update_item(new_text="new")
    assert rows(box) == ["zz", "b", "new"] and box.properties["text_items"] == ["q", "b", "zz"]
    box.remove_selected_item()
    assert rows(box) == ["zz", "b"] and box.properties["text_items"] == ["q", "b", "zz"]


def test_operations_other_than_selection_emit_nothing(make_list, emissions):
    box = make_list(["a", "b"])
    got = emissions()
    box.itemSelected.connect(got)
    box.add_item("c")
    box.setCurrentRow(0)
    box.update_item(new_text="z")
    box.remove_item("b")
    box.remove_selected_item()
    box.update_items(["q"])
    assert got == []


def test_rows_are_added_through_an_overriding_add_item(make_list):
    from ItemRosterControl import ItemRosterControl
    added = []

    class Host(ItemRosterControl):
        def addItem(self, text):
            added.append(text)
            super().addItem(text.upper())

    box = make_list()
    box.__class__ = Host
    box.add_item("a")
    box.update_items(["b", " c "])
    assert added == ["a", "b", "c"] and rows(box) == ["B", "C"]
    assert box.properties["text_items"] == ["b", "c"]


class Text(str):
    pass


def test_text_subclasses_are_rows_too(make_list):
    box = make_list([Text("a")])
    box.add_item(Text("b"))
    box.update_items([Text(" c "), "d"])
    assert rows(box) == ["c", "d"]


def delete(items, at):
    del items[at]


def assign(items, at, text):
    items[at] = text


@pytest.mark.parametrize("held, call, list_operation", [
    (("a", "b"), lambda b: b.add_item("c"), lambda items: items.append("c")),
    (("a", "b"), lambda b: b.remove_item("b"), lambda items: delete(items, 1)),
    (("a", "b"), lambda b: b.remove_selected_item(), lambda items: delete(items, 0)),
    (("a", "b"), lambda b: b.update_item("b", "z"), lambda items: assign(items, 1, "z")),
    (("a", "b"), lambda b: b.update_item(new_text="z"), lambda items: assign(items, 0, "z")),
    (None, lambda b: b.add_item("c"), lambda items: items.append("c")),
    (None, lambda b: b.remove_item("b"), len),
    (frozenset("ab"), lambda b: b.update_item("a", "z"), lambda items: items[0]),
])
def test_a_held_value_that_refuses_the_change_leaves_the_rows(make_list, held, call, list_operation):
    # The error is the one the list operation on that value gives; the rows and current row stay.
    box = make_list(["a", "b"])
    box.properties["text_items"] = held
    box.select_item(0)
    with pytest.raises(Exception) as caught:
        call(box)
    with pytest.raises(Exception) as expected:
        list_operation(held)
    assert type(caught.value) is type(expected.value) and str(caught.value) == str(expected.value)
    assert rows(box) == ["a", "b"] and current_row(box) == 0
    assert box.properties["text_items"] is held


def test_a_held_tuple_from_the_constructor(make_list):
    box = make_list(("a", "b"))
    assert rows(box) == ["a", "b"] and box.properties["text_items"] == ("a", "b")
    with pytest.raises(AttributeError, match="^'tuple' object has no attribute 'append'$"):
        box.add_item("c")
    # A row whose text the value lacks needs no change of it.
    box.addItem("direct")
    box.addItem("other")
    box.remove_item("direct")
    box.select_item(2)
    box.update_item(new_text="renamed")
    assert rows(box) == ["a", "b", "renamed"] and box.properties["text_items"] == ("a", "b")
