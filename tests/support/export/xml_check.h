// Whether a text is a well-formed XML document, as a reader (a browser, rsvg, Inkscape) takes
// it: UTF-8, only the characters XML allows, every "&" an entity, attributes quoted, tags
// balanced under one root. A checker that needs no outside tool, for the fuzz targets and the
// tests alike; no DTD, no CDATA, no namespaces checked.
#pragma once

#include <string>
#include <string_view>

namespace zarn::test {

// Empty when `xml` is well formed; else where and why it is not, in English for the developer.
std::string XmlFault(std::string_view xml);

}  // namespace zarn::test
