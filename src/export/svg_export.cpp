/*
 * Runs the drawing pass with recording on, frames the recorded lines with an SVG header and
 * closing tag, and joins them into the bytes of one file. Lines stay Windows-1252 until
 * SvgFileText, which passes each through AppendXmlCharacters. The time shown in the header comes
 * from the caller, so the same diagram and time text can be built again alike.
 */
#include "export/svg_export.h"

#include <ctime>
#include <iterator>
#include <span>

#include "document/cp1252.h"
#include "document/file_io.h"
#include "document/number_text.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "drawing/svg_recording.h"
#include "export/surface_picture.h"

namespace zarn {

std::string LongTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two platforms take these arguments in opposite order; both fill the caller's own struct
    // instead of a shared one.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

void AppendXmlCharacters(std::string& out, std::string_view text, XmlSource source) {
    std::size_t plainFrom = 0;  // bytes from here on go out as they are, in one piece
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Only 0x80 to 0x9F differ between Windows-1252 and ISO-8859-1. In UTF-8 those bytes are
        // parts of longer characters, so the next test keeps them.
        if (b == '\t' || (b >= 0x20 && (b < 0x80 || b > 0x9F))) continue;
        if (b >= 0x80 && source == XmlSource::Utf8) continue;
        // Flushes the run before this byte and skips the byte itself: "a", 0x01, "b" comes out as
        // "ab", while a carriage return leaves "&#13;" in its place.
        out.append(text.substr(plainFrom, i - plainFrom));
        plainFrom = i + 1;
        if (b == '\n' || b == '\r')
            out += "&#" + IntegerText(b) + ";";
        else if (b >= 0x80)
            out += "&#" + IntegerText(Cp1252ToUnicode(b)) + ";";
    }
    out.append(text.substr(plainFrom));
}

std::string BuildSvgDocument(DrawState& g, const Document& doc, const std::string& timeText) {
    // The page of a screen, grown to hold the whole drawing as its picture would be: a diagram
    // drawn on a larger screen is not cut by the viewer.
    const QSize page = PictureSize(doc, 1.0f, QSize(800, 600));
    const std::string width = SvgInteger(page.width()), height = SvgInteger(page.height());
    std::vector<std::string> lines = {
        "<?xml version =\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\" ?>",
        "<!-- SVG  genere par Zarn : QTVL", " Date       : " + timeText, "-->",
        "<svg width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " +
            height + "\" xmlns=\"http://www.w3.org/2000/svg\">"};
    {
        SvgRecordingScope recording(g, 1.0f);
        DrawAll(g, doc, true);
        // Taken before the scope closes, since SvgLines is empty once recording has ended.
        std::vector<std::string> drawn = recording.TakeLines();
        lines.insert(lines.end(), std::make_move_iterator(drawn.begin()),
                     std::make_move_iterator(drawn.end()));
    }
    lines.push_back("</svg>");
    return SvgFileText(lines);
}

std::string SvgFileText(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    // Two more bytes a line for CR LF; references can still make the text outgrow this reserve.
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        // A line feed inside a line becomes "&#10;" here, so the only real line ends are those
        // added next.
        AppendXmlCharacters(text, line, XmlSource::Windows1252);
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
