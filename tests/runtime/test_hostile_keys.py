"""Host code run inside a look-up: a key of the host's that shares the hash of a
name the component looks up is compared with it, and its __eq__ lets go of what
the component is reading (a group of the tree, the instance's namespace, the
list a path was split into). The component must answer as a Python class
would, never use what was let go of. Each case runs in a fresh interpreter
whose allocator fills freed memory, so a use after release ends the child."""

import pytest

import support

PRELUDE = """
import sys
sys.path[:0] = {paths!r}


class Key(str):
    '''Found by the hash of `name`; the first comparison runs `action`.'''

    def __new__(cls, name):
        key = super().__new__(cls, "~" + name)
        key.name, key.action = name, None
        return key

    def __hash__(self):
        return hash(self.name)

    def __eq__(self, other):
        action, self.action = self.action, None
        if action:
            action()
        return False


def hostile(d, name, action):
    '''d with a key of that name's hash placed first, so that its look-up compares
    the key; armed once placed (placing it compares too).'''
    key = Key(name)
    out = {{key: None, **d}}
    key.action = action
    return out


def strings(d):
    return {{k: v for k, v in d.items() if type(k) is str}}


def new_namespace(obj, name):
    '''obj's namespace with a key of that name's hash, which replaces the namespace when compared.'''
    obj.__dict__ = hostile(vars(obj), name, lambda: setattr(obj, "__dict__", strings(vars(obj))))
"""

QT = """
from PyQt5.QtWidgets import QApplication, QWidget
app = QApplication([])
parent = QWidget()
"""

TK = """
import tkinter
root = tkinter.Tk()
frame = tkinter.Frame(root, width=300, height=100)
frame.pack()
"""


def group_swap(path, name):
    """The tree's group at `path` gets a key of `name`'s hash that puts a copy of the group in its place."""
    *outer, last = path.split("/")
    holder = "w.properties" + "".join(f"[{k!r}]" for k in outer)
    group = f"{holder}[{last!r}]"
    return (f"g = {group}\n"
            f"{group} = hostile(g, {name!r}, lambda: {holder}.__setitem__({last!r}, strings({group})))\n"
            "del g\n")


GAUGE = "import GaugeControl\nfrom list_support import GAUGE_ARGS\nw = GaugeControl.GaugeControl(parent, **GAUGE_ARGS)\n"
SPIN = "import SpinFieldControl\nfrom list_support import SPIN_ARGS\nw = SpinFieldControl.SpinFieldControl(parent, **SPIN_ARGS)\n"
LIST = ("import ItemRosterControl\nfrom list_support import LIST_ARGS\n"
        "w = ItemRosterControl.ItemRosterControl(parent, **LIST_ARGS)\n")
BUTTON = "import PressControl\nfrom button_support import ARGS\nw = PressControl.PressControl(parent, **ARGS)\n"
SWITCH = "import SwitchControl\nfrom choice_support import SWITCH_ARGS\nw = SwitchControl.SwitchControl(parent, **SWITCH_ARGS)\n"

# (kind, component made, hostile set-up, the call, what it prints)
CASES = {
    # The border group and its radius group, read by the progress bar's direct style path.
    "gauge-border-group": ("qt", GAUGE, group_swap("border", "borderEnabled"),
                           "w.set_property('border/borderColor', 'blue'); print(w.get_property('border/borderColor'))",
                           "blue"),
    "gauge-radius-group": ("qt", GAUGE,
                           "b = w.properties['border']\n"
                           "b['radius'] = hostile(b['radius'], 'enabled', lambda: b.__setitem__('radius', "
                           "strings(b['radius'])))\n",
                           "w.set_property('backColor', 'red')", ""),
    # The font groups of the numeric field's and the button's direct paths.
    "spin-font-group": ("qt", SPIN, group_swap("textFont", "fontSize"),
                        "w.set_property('backColor', 'red'); print(w.font().pointSize())", "12"),
    "button-font-group": ("qt", BUTTON, group_swap("textFont", "fontFamily"),
                          "w.set_property('textFont/fontSize', 20); print(w.font().pointSize())", "20"),
    "list-font-group": ("qt", LIST, group_swap("textFont", "bold"),
                        "w.set_property('backColor', 'red'); print(w.font().italic())", "True"),
    # The instance's namespace, searched for an override.
    "namespace-override-check": ("qt", GAUGE, "new_namespace(w, 'update_styles')",
                                 "w.set_property('backColor', 'red'); print(w.get_property('backColor'))", "red"),
    "switch-knob-namespace": ("qt", SWITCH, "new_namespace(w.slider, 'setStyleSheet')",
                              "w.set_property('backColor', 'red'); print(w.get_property('backColor'))", "red"),
    # The pieces of a path, split by the host's own split() into a list it keeps.
    "path-pieces": ("qt", BUTTON,
                    "pieces = []\n"
                    "class Border:\n"
                    "    def __hash__(self):\n"
                    "        pieces.clear()\n"
                    "        return hash('border')\n"
                    "    def __eq__(self, other):\n"
                    "        return other == 'border'\n"
                    "class Path(str):\n"
                    "    def split(self, sep):\n"
                    "        pieces[:] = [Border(), 'borderColor']\n"
                    "        return pieces\n",
                    "w.set_property(Path('border/borderColor'), 'blue'); print(w.get_property(Path('border/borderColor')))",
                    "blue"),
    # The list the tree holds, changed by the host's addItem while the rows are added.
    "list-rows-follow-tree": ("qt", "import ItemRosterControl\nfrom list_support import LIST_ARGS\n"
                              "class Roster(ItemRosterControl.ItemRosterControl):\n"
                              "    def addItem(self, text):\n"
                              "        self.properties['text_items'].clear()\n"
                              "        super().addItem(text)\n"
                              "w = Roster(parent, **LIST_ARGS)\n", "",
                              "w.update_items(['a', 'b', 'c']); print(w.count(), w.properties['text_items'])",
                              "1 []"),
    # Tk and devices: the slider's own coords and the stepper's own run, checked in the
    # namespace, and an attribute read past the remembered place of its name.
    "slider-namespace": ("tk", "import SliderControl\n"
                         "w = SliderControl.SliderControl(frame, 's', '#ffffff', '#000000', None, 200, 30, 't', 0, 0, "
                         "0, 100, 1, 3)\n",
                         "new_namespace(w, 'coords')", "w.move_thumb(50); print(type(w.value).__name__)", "float"),
    "stepper-namespace": ("device", "import StepDrive\nw = StepDrive.StepDrive(20, 21)\n",
                          "new_namespace(w, 'run')", "w.rotate_motor(2, 1); print(sorted(vars(w)))",
                          "['delay', 'dir_pin', 'enable_pin', 'pulse_pin']"),
    "stepper-attribute-read": ("device", "import StepDrive\nw = StepDrive.StepDrive(20, 21)\nw.rotate_motor(1, 1)\n",
                               "new_namespace(w, 'dir_pin')", "w.rotate_motor(2, 1); print(w.dir_pin)", "21"),
}

PATHS = [str(support.ROOT / "tests" / d) for d in ("list_widgets", "button", "choice_widgets")]


@pytest.mark.parametrize("case", CASES)
def test_host_code_inside_a_look_up_releases_nothing_in_use(case):
    kind, make, hostile, call, printed = CASES[case]
    if kind == "qt":
        pytest.importorskip("PyQt5.QtWidgets")
    code = "\n".join([PRELUDE.format(paths=PATHS), {"qt": QT, "tk": TK, "device": ""}[kind], make, hostile, call,
                      "print('done')\n"])
    result = support.run_python(code, {"PYTHONMALLOC": "debug"})
    stderr = support.VERSION_WARNING.sub("", result.stderr)
    errors = [line for line in stderr.splitlines() if not line.startswith("QStandardPaths:")]
    assert (result.returncode, errors) == (0, []), result.stderr
    assert result.stdout.endswith(f"{printed}\ndone\n" if printed else "done\n")
