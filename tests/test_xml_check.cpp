// The XML checker that the fuzz targets hold the SVG outputs to: it takes what readers take and
// refuses what they refuse.
#include <gtest/gtest.h>

#include "export/xml_check.h"

namespace zarn::test {
namespace {

TEST(XmlCheck, TakesWellFormedDocumentsAndNamesEachFault) {
    const struct {
        const char* Xml;
        const char* Fault;  // the start of the fault, empty when well formed
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<svg a=\"1\" b='&amp;&#233;&#x41;'><g/>"
         "<text>A+ &lt; &gt; é → </text><!-- note --></svg>\n",
         ""},
        {"<svg><text>a\x1b[5m0</text></svg>", "a character XML does not allow"},
        {"<svg><text>\xff</text></svg>", "bytes that are not UTF-8"},
        {"<svg><text>A & B</text></svg>", "a bare \"&\""},
        {"<svg><text>&nbsp;</text></svg>", "an unknown entity"},
        {"<svg><text>&#27;</text></svg>", "an unknown entity"},
        {"<svg a=\"<\"/>", "\"<\" in an attribute value"},
        {"<svg a=1/>", "a value not quoted"},
        {"<svg a=\"1\" a=\"2\"/>", "attribute a given twice"},
        {"<svg><g></svg>", "</svg> closes nothing open"},
        {"<svg><g>", "element <g> never closed"},
        {"<svg/><svg/>", "a second root element"},
        {"texte<svg/>", "text outside the root element"},
        {"<svg><!-- a -- b --></svg>", "\"--\" inside a comment"},
        {"", "not exactly one root element"},
        // One character a byte where the declaration says so.
        {"<?xml version =\"1.0\" encoding=\"ISO-8859-1\" ?>\n<svg><text>V\xe9rin</text></svg>", ""},
        {"<?xml version =\"1.0\" encoding=\"ISO-8859-1\" ?>\n<svg><text>\x1b</text></svg>",
         "a character XML does not allow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Xml);
        const std::string fault = XmlFault(c.Xml);
        EXPECT_EQ(fault.substr(0, std::string(c.Fault).size()), c.Fault) << fault;
        EXPECT_EQ(fault.empty(), *c.Fault == '\0') << fault;
    }
}

}  // namespace
}  // namespace zarn::test
