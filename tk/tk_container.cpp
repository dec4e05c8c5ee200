#include "tk/tk_container.hpp"

#include "runtime/module.hpp"
#include "runtime/pyops.hpp"

using namespace pybind11::literals;

namespace tk {

void set_property(py::object self, py::object property_name, py::object value) {
    if (rt::contains(property_name, "/")) {
        auto [attribute, key] = rt::unpack2(property_name.attr("split")("/"));
        rt::setitem(rt::getattr(self, attribute), key, value);
        self.attr("process_set_property")(attribute, value, key);
    } else {
        rt::setattr(self, property_name, value);
        self.attr("process_set_property")(property_name, value);
    }
}

py::object get_property(py::object self, py::object property_name) {
    if (rt::contains(property_name, "/")) {
        auto [attribute, key] = rt::unpack2(property_name.attr("split")("/"));
        return rt::getitem(rt::getattr(self, attribute), key);
    }
    return rt::getattr(self, property_name);
}

bool configure_step(py::handle self, py::handle name, py::handle value) {
    if (rt::eq(name, "width"))
        self.attr("configure")("width"_a = value);
    else if (rt::eq(name, "height"))
        self.attr("configure")("height"_a = value);
    else if (rt::eq(name, "back_color"))
        self.attr("configure")("bg"_a = rgba_to_rgb(value));
    else
        return false;
    return true;
}

py::object container_class(rt::Module& m, const char* name, std::initializer_list<rt::Param> init_params, Init init,
                           Process process, Display display) {
    return rt::ClassBuilder(m.name(), name, m["tkinter"].attr("Frame"))
        .method("__init__", init_params, init)
        .method("process_set_property", {"self", "property_name", "value", rt::opt("sub_property")}, process)
        .method("set_property", {"self", "property_name", "value"}, set_property)
        .method("get_property", {"self", "property_name"}, get_property)
        .method("display", {"self"}, display)
        .build();
}

py::object rgba_to_rgb(py::handle colour) { return rt::global("utils").attr("rgba_to_rgb")(colour); }

void place_from(py::handle self, const char* x, const char* y) {
    self.attr("place")("x"_a = self.attr(x), "y"_a = self.attr(y), "width"_a = self.attr("width"),
                       "height"_a = self.attr("height"));
}

void grid_in_cell(py::handle self) {
    self.attr("grid")("column"_a = rt::getitem(self.attr("rowCol"), 0),
                      "row"_a = rt::getitem(self.attr("rowCol"), 1));
}

}  // namespace tk
