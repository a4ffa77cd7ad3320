#include "export/svg_export.h"

#include <ctime>
#include <iterator>
#include <span>

#include "document/cp1252.h"
#include "document/file_io.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "drawing/svg_recording.h"

namespace zarn {

std::string LongTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

namespace {

// The file declares ISO-8859-1. Windows-1252's extra characters (€, œ, …) are not in that set
// and go out as character references; controls that XML forbids are left out; a tab is kept as
// it is, while line feed and carriage return become references so that every element stays on
// its own line.
std::string ToIso88591(const std::string& cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (const char ch : cp1252) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\t') {
            out += ch;
        } else if (b == '\n' || b == '\r') {
            out += "&#" + std::to_string(b) + ";";
        } else if (b < 0x20) {
            continue;
        } else if (b >= 0x80 && b <= 0x9F) {
            out += "&#" + std::to_string(static_cast<unsigned long>(Cp1252ToUnicode(b))) + ";";
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

std::string BuildSvgDocument(DrawState& g, const Document& doc, const std::string& timeText) {
    std::vector<std::string> lines = {
        "<?xml version =\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\" ?>",
        "<!-- SVG  genere par Zarn : QTVL", " Date       : " + timeText, "-->",
        "<svg width=\"" + SvgInteger(800) + "\" height=\"" + SvgInteger(600) +
            "\" viewBox=\"0 0 800 600\" xmlns=\"http://www.w3.org/2000/svg\">"};
    {
        SvgRecordingScope recording(g, 1.0f);
        DrawAll(g, doc, true);
        std::vector<std::string> drawn = recording.TakeLines();
        lines.insert(lines.end(), std::make_move_iterator(drawn.begin()),
                     std::make_move_iterator(drawn.end()));
    }
    lines.push_back("</svg>");
    return SvgFileText(lines);
}

std::string SvgFileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += ToIso88591(line);
        text += "\r\n";
    }
    return text;
}

Status ExportSvg(DrawState& g, const Document& doc, const std::string& path,
                 const std::string& timeText) {
    const std::string text = BuildSvgDocument(g, doc, timeText);
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace zarn
