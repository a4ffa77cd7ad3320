#include "cli/cli.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "document/diagram_check.h"
#include "document/diagram_file.h"
#include "document/file_io.h"
#include "document/json_codec.h"

namespace zarn {

namespace {

constexpr const char* kUsage =
    "Utilisation :\n"
    "  zarn-cli convert ENTRÉE SORTIE   convertit un schéma (.zrw, .json) en .zrw ou .json\n"
    "  zarn-cli check FICHIER           signale ce qui cloche dans un schéma\n";

// A JSON diagram is far smaller than this; anything larger is not one.
constexpr std::size_t kMaxJsonBytes = 16u << 20;

enum class Format { Zrw, Json, Unknown };

Format FormatOf(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Format::Unknown;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "zrw") return Format::Zrw;
    if (ext == "json") return Format::Json;
    return Format::Unknown;
}

Status ReadAnyDiagram(const std::string& path, Document& doc) {
    switch (FormatOf(path)) {
        case Format::Zrw:
            return ReadDiagramFile(path, doc);
        case Format::Json: {
            std::vector<std::uint8_t> bytes;
            if (Status s = ReadFileBytes(path, kMaxJsonBytes + 1, bytes); !s) return s;
            if (bytes.size() > kMaxJsonBytes) return Status::Fail("Fichier trop volumineux pour un schéma");
            return ReadDiagramJson(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), doc);
        }
        case Format::Unknown:
            break;
    }
    return Status::Fail("Format d'entrée inconnu : extension .zrw ou .json attendue");
}

int Convert(const std::string& in, const std::string& outPath, std::ostream& err) {
    const Format target = FormatOf(outPath);
    if (target == Format::Unknown) {
        err << "zarn-cli : " << outPath << " : format de sortie inconnu (.zrw ou .json attendu)\n";
        return 2;
    }
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    if (Status s = ReadAnyDiagram(in, *doc); !s) {
        err << "zarn-cli : " << in << " : " << s.Message() << "\n";
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    if (target == Format::Zrw) {
        bytes = EncodeDiagram(*doc);
    } else {
        std::string text;
        if (Status s = WriteDiagramJson(*doc, text); !s) {
            err << "zarn-cli : " << in << " : " << s.Message() << "\n";
            return 1;
        }
        bytes.assign(text.begin(), text.end());
    }
    if (Status s = WriteFileAtomically(outPath, bytes); !s) {
        err << "zarn-cli : " << outPath << " : " << s.Message() << "\n";
        return 1;
    }
    return 0;
}

int Check(const std::string& path, std::ostream& out, std::ostream& err) {
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    if (Status s = ReadAnyDiagram(path, *doc); !s) {
        err << "zarn-cli : " << path << " : " << s.Message() << "\n";
        return 2;
    }
    const std::vector<Problem> problems = CheckDiagram(*doc);
    for (const Problem& p : problems) out << p.Text() << "\n";
    if (problems.empty()) {
        out << "Aucun problème trouvé.\n";
        return 0;
    }
    out << problems.size() << (problems.size() == 1 ? " problème trouvé.\n" : " problèmes trouvés.\n");
    return 1;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 3 && args[0] == "convert") return Convert(args[1], args[2], err);
    if (args.size() == 2 && args[0] == "check") return Check(args[1], out, err);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "aide")) {
        out << kUsage;
        return 0;
    }
    err << kUsage;
    return 2;
}

}  // namespace zarn
