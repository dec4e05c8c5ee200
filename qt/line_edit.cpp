/*
 * Builds and applies the style sheet of widgets whose whole sheet is one rule block headed by a
 * type selector. block_text fills a fixed pattern from the property tree, and update_block_style
 * writes it by name. update_block_styles goes through Qt's C++ API when ours() and plain_font()
 * allow: it clears the sheet, sets the font and writes the block, then appends the border rules
 * wrapped in forms.block_open. When either check fails it hands over to the shared update_styles.
 * set_block_property stores the value, runs that rebuild or the overridden update_styles, then one
 * further step from the table.
 */
#include "qt/line_edit.hpp"

#include "qt/native.hpp"

namespace qtw {
namespace {

// The values are read left to right in the braced list: backColor, foreColor, then
// textFont/fontSize. Host code in those look-ups therefore runs in that order.
py::str block_text(py::handle properties, rt::Str type_name, rt::Str padding_end) {
    // Parsed once on first use. The fifth hole sits right after "padding: 5px", so a padding_end
    // of ";" gives "padding: 5px;".
    static const rt::Format kBlock(
        "\n"
        "            {} {\n"
        "                background-color: {};\n"
        "                color: {};\n"
        "                font-size: {}px;\n"
        "                padding: 5px{}\n"
        "            }            \n"
        "        ");
    return kBlock({type_name, rt::item(properties, RT_S("backColor")), rt::item(properties, RT_S("foreColor")),
                   rt::item(rt::item(properties, RT_S("textFont")), RT_S("fontSize")), padding_end});
}

}  // namespace

void update_block_style(py::handle self, rt::Str type_name, rt::Str padding_end) {
    // The whole text is built before the sheet is touched.
    py::str sheet = block_text(tree(self), type_name, padding_end);
    rt::call_method(self, RT_S("setStyleSheet"), {sheet});
}

void update_block_border(py::handle self, const char* block_open) { update_border(self, block_open); }

void update_block_styles(py::handle self, const BlockForms& forms) {
    QWidget* w = nullptr;
    QFont font;
    // w stays null unless every method the named steps would call is unoverridden and the textFont
    // group converts to a QFont.
    if (native::ours(self, {RT_S("setStyleSheet"), RT_S("styleSheet"), RT_S("setFont"), RT_S("create_font"),
                            RT_S("update_style"), RT_S("update_border")}) &&
        native::plain_font(tree(self), font))
        w = native::widget(self);
    if (!w) {
        update_styles(self);
        return;
    }
    // The same order as the named steps: an empty sheet first, then the font, then the block.
    w->setStyleSheet(QString());
    w->setFont(font);
    QString text;
    py::str block = block_text(tree(self), forms.type_name, forms.padding_end);
    w = native::widget_again(self);   // the block's values may have run host code that deleted it
    // A block that is not an exact str, or that holds lone surrogates, goes through setStyleSheet
    // by name.
    if (native::to_qstring(block, text))
        w->setStyleSheet(text);
    else
        rt::call_method(self, RT_S("setStyleSheet"), {block});
    // The border rules go under the same selector as a second block, e.g. "QLineEdit { " + rules +
    // " } ", after the first block.
    py::str rules = rt::cat({forms.block_open, border_rules(rt::item(tree(self), RT_S("border"))), RT_S(" } ")});
    append_style(self, rules);
}

void set_block_property(py::handle self, py::handle property_name, py::handle value, const StepTable& table,
                        const BlockForms& forms) {
    // The value is stored before the restyle, so the rebuild and the further step both read the
    // new value.
    store_property(tree(self), property_name, value);
    if (native::ours(self, {RT_S("update_styles")}))
        update_block_styles(self, forms);
    else
        rt::call_method(self, RT_S("update_styles"));
    run_further_step(table, self, property_name, value);
}

}  // namespace qtw
