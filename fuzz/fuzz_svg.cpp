// A loaded diagram as an SVG document: built whole, well formed enough to hold no raw control
// character and no "nan" or "inf" number in its markup, or refused by the export for its
// coordinates.
#include <string>

#include "document/diagram_check.h"
#include "drawing/redraw.h"
#include "export/svg_export.h"
#include "fuzz_support.h"

using namespace zarn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = fuzz::LoadInput(data, size);
    if (!doc) return 0;
    for (const Problem& p : CheckDiagram(*doc))
        if (p.Message == kNonFiniteCoordinate) return 0;  // the export refuses those
    fuzz::NullCanvas surface(800, 600);
    DrawState g;
    g.ActiveCanvas = &surface;
    const std::string svg = BuildSvgDocument(g, *doc, "00:00:00");
    static const std::string kForbidden = [] {
        std::string controls;
        for (char c = 0; c < 0x20; ++c)
            if (c != '\n' && c != '\r' && c != '\t') controls += c;
        return controls;
    }();
    if (svg.find_first_of(kForbidden) != std::string::npos) fuzz::Broken();
    // Numbers are in the markup; the texts between tags may spell anything ("Bouton info").
    std::string markup;
    for (std::size_t open = svg.find('<'); open != std::string::npos;) {
        const std::size_t close = svg.find('>', open);
        markup.append(svg, open, close == std::string::npos ? close : close + 1 - open);
        open = close == std::string::npos ? close : svg.find('<', close);
    }
    if (markup.find("nan") != std::string::npos || markup.find("inf") != std::string::npos)
        fuzz::Broken();
    return 0;
}
