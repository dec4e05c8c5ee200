#include "qt/line_edit.hpp"

#include "qt/qt_widget.hpp"

namespace qtw {

void update_block_style(py::handle self, rt::Str type_name, rt::Str padding_end) {
    static const rt::Format kBlock(
        "\n"
        "            {} {\n"
        "                background-color: {};\n"
        "                color: {};\n"
        "                font-size: {}px;\n"
        "                padding: 5px{}\n"
        "            }            \n"
        "        ");
    py::object properties = rt::get(self, RT_S("properties"));
    // The whole text is built before the sheet is touched.
    py::str sheet = kBlock({type_name, rt::item(properties, RT_S("backColor")), rt::item(properties, RT_S("foreColor")),
                            rt::item(rt::item(properties, RT_S("textFont")), RT_S("fontSize")), padding_end});
    rt::call_method(self, RT_S("setStyleSheet"), {sheet});
}

void update_block_border(py::handle self, const char* block_open) { update_border(self, block_open); }

}  // namespace qtw
