/*
 * Flattens indented diagram JSON into one line in a single pass over its characters.
 */
#include "document/json_tree_line.h"

#include "document/json_codec.h"

namespace zarn::test {

std::string OneLine(const std::string& json) {
    std::string line;
    line.reserve(json.size());
    // `escaped` covers just the character after a backslash, so in "a\" b" the inner quote does
    // not end the string and the space stays.
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '\n' || c == ' ') {
            continue;
        }
        line += c;
    }
    return line;
}

Status DiagramJsonLineFromTree(const Document& doc, std::string& line) {
    std::string json;
    // On failure `line` keeps its earlier text.
    if (Status s = WriteDiagramJson(doc, json); !s) return s;
    line = OneLine(json);
    return Status::Ok();
}

}  // namespace zarn::test
