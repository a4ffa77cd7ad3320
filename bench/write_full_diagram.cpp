// Writes the diagram with every table at capacity (thirty cylinders among them) to a JSON file,
// for the scripts that measure zarn-cli on it.
#include <cstdio>
#include <span>
#include <string>

#include "document/file_io.h"
#include "document/json_codec.h"
#include "full_diagram.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage : zarn_write_full_diagram FICHIER.json\n", stderr);
        return 2;
    }
    const auto doc = zarn::bench::FullDiagram();
    std::string json;
    zarn::Status s = zarn::WriteDiagramJson(*doc, json);
    if (s)
        s = zarn::WriteFileAtomically(
            argv[1], std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
    if (!s) {
        std::fprintf(stderr, "%s : %s\n", argv[1], s.Message().c_str());
        return 2;
    }
    return 0;
}
