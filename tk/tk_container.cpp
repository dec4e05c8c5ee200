/*
 * Builds Tk container classes on tkinter's Frame and gives them shared property access and layout
 * helpers. set_property stores a value either as a plain attribute or, for a name "attribute/key",
 * in the dictionary held by that attribute, and then calls the instance's process_set_property, so
 * a container's own process step sees each change only after it is stored; get_property reads the
 * same two forms back. container_class attaches these shared methods beside the container's own
 * __init__, process step and display. configure_step, place_from and grid_in_cell turn stored
 * attributes into Frame configure, place and grid calls.
 */
#include "tk/tk_container.hpp"

#include "runtime/module.hpp"
#include "runtime/pyops.hpp"

namespace tk {

namespace {
// "attribute/key" split in two, as `attribute, key = name.split("/")` does.
std::pair<py::object, py::object> split_path(py::handle property_name) {
    return rt::unpack2(rt::call_method(property_name, RT_S("split"), {RT_S("/")}));
}
}  // namespace

void set_property(py::object self, py::object property_name, py::object value) {
    if (rt::contains(property_name, "/")) {
        // The process step gets the attribute name, with the key as the third argument:
        // "style/color" stores self.style["color"] and then calls process_set_property("style",
        // value, "color").
        auto [attribute, key] = split_path(property_name);
        rt::setitem(rt::getattr(self, attribute), key, value);
        rt::call_method(self, RT_S("process_set_property"), {attribute, value, key});
    } else {
        rt::setattr(self, property_name, value);
        // Called with two arguments, so process_set_property sees its default sub_property.
        rt::call_method(self, RT_S("process_set_property"), {property_name, value});
    }
}

py::object get_property(py::object self, py::object property_name) {
    if (rt::contains(property_name, "/")) {
        auto [attribute, key] = split_path(property_name);
        return rt::getitem(rt::getattr(self, attribute), key);
    }
    return rt::getattr(self, property_name);
}

bool configure_step(py::handle self, py::handle name, py::handle value) {
    // Names are compared by equality, and back_color is converted by rgba_to_rgb before it is sent
    // as bg; any other name returns false, which leaves that name for the caller to handle.
    if (rt::equals(name, RT_S("width")))
        rt::call_method(self, RT_S("configure"), {value}, RT_KW("width"));
    else if (rt::equals(name, RT_S("height")))
        rt::call_method(self, RT_S("configure"), {value}, RT_KW("height"));
    else if (rt::equals(name, RT_S("back_color")))
        rt::call_method(self, RT_S("configure"), {rgba_to_rgb(value)}, RT_KW("bg"));
    else
        return false;
    return true;
}

py::object container_class(rt::Module& m, const char* name, std::initializer_list<rt::Param> init_params, Init init,
                           Process process, Display display) {
    // sub_property is declared optional, so the plain-name branch of set_property can call
    // process_set_property with only two arguments.
    return rt::ClassBuilder(m.name(), name, m["tkinter"].attr("Frame"))
        .method("__init__", init_params, init)
        .method("process_set_property", {"self", "property_name", "value", rt::opt("sub_property")}, process)
        .method("set_property", {"self", "property_name", "value"}, set_property)
        .method("get_property", {"self", "property_name"}, get_property)
        .method("display", {"self"}, display)
        .build();
}

py::object rgba_to_rgb(py::handle colour) {
    return rt::call_method(rt::global(RT_S("utils")), RT_S("rgba_to_rgb"), {colour});
}

void place_from(py::handle self, const char* x, const char* y) {
    py::str x_name(x), y_name(y);
    // Read in the order the keywords are written.
    rt::call_method(self, RT_S("place"),
                    {rt::get(self, rt::Str{x_name.ptr()}), rt::get(self, rt::Str{y_name.ptr()}),
                     rt::get(self, RT_S("width")), rt::get(self, RT_S("height"))},
                    RT_KW("x", "y", "width", "height"));
}

void grid_in_cell(py::handle self) {
    rt::call_method(self, RT_S("grid"),
                    {rt::getitem(rt::get(self, RT_S("rowCol")), 0), rt::getitem(rt::get(self, RT_S("rowCol")), 1)},
                    RT_KW("column", "row"));
}

}  // namespace tk
