"""A Tk component forms a process attribute's name and its "not supported" messages
from the property name's text form, str(name), never format(name, ""): before 3.11
an IntEnum member formats as its number, so the attribute named after it was never found."""

import pytest

import SliderControl
from support import TEXT_FORM_IDS, TEXT_FORM_VALUES


@pytest.fixture
def slider(container):
    return SliderControl.SliderControl(container, "s", "#ffffff", "#000000", None, 200, 30, "t", 0, 0, 0, 10, 1, 3)


@pytest.mark.parametrize("name", TEXT_FORM_VALUES + ["plain"], ids=TEXT_FORM_IDS + ["text"])
def test_process_attributes_and_messages_use_the_names_text_form(slider, name):
    text = str(name)
    with pytest.raises(Exception, match=f"^Property {text} is not supported$"):
        slider.process_set_property(name, 3)
    with pytest.raises(Exception, match=f"^Sub-property {text} is not supported for property {text}$"):
        slider.process_set_property(name, 3, name)

    setattr(slider, "__" + text, None)
    slider.process_set_property(name, 7)
    assert getattr(slider, "__" + text) == 7
    setattr(slider, "__" + text, {})
    slider.process_set_property(name, 8, name)
    assert getattr(slider, "__" + text) == {name: 8}
