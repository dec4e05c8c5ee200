/*
 * Rewrites a chart description so that Python-style True and False become the JSON literals true
 * and false, copying every other byte unchanged in one pass. A flag tracks whether the scan is
 * inside a double-quoted string, where nothing is rewritten and a backslash carries the following
 * byte with it.
 */
#include "media_widgets/chart_description.hpp"

namespace chart {
namespace {

bool word_char(char c) {
    // Bytes 0x80 and above count as word characters, so a UTF-8 letter right after the word, as in
    // "Trueé", stops the match.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Whether `word` stands at `at` as a whole word.
bool word_at(const std::string& text, std::size_t at, const char* word, std::size_t length) {
    // compare checks only the bytes left in the text, so a "Tru" cut off at the end is not equal
    // and fails here.
    if (text.compare(at, length, word) != 0) return false;
    if (at > 0 && word_char(text[at - 1])) return false;
    return at + length >= text.size() || !word_char(text[at + length]);
}

}  // namespace

std::string json_literals(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            out += c;
            // A lone backslash as the final byte is copied by itself, and the flag stays set to
            // the end.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];   // an escaped character never ends the string
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == 'T' && word_at(text, i, "True", 4)) {
            out += "true";
            // Together with the loop's ++i, this skips the remaining "rue" of the four-letter
            // word.
            i += 3;
            continue;
        } else if (c == 'F' && word_at(text, i, "False", 5)) {
            out += "false";
            i += 4;
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace chart
