#include "cli/cli.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/diagram_check.h"
#include "document/diagram_file.h"
#include "document/file_io.h"
#include "document/json_codec.h"
#include "export/output_formats.h"
#include "export/surface_picture.h"

namespace zarn {

namespace {

constexpr const char* kUsage =
    "Utilisation :\n"
    "  zarn-cli convert ENTRÉE SORTIE [options]\n"
    "      convertit un schéma (.zrw, .json) en .zrw, .json, .svg, .png, .jpg, .bmp, .emf ou .pdf\n"
    "      options des images .png, .jpg, .bmp et .emf (toujours en noir et blanc) :\n"
    "        --zoom Z       facteur de zoom (1.0 par défaut)\n"
    "        --mono         noir et blanc\n"
    "        --size LxH     taille en pixels (800x600 par défaut, agrandie si le schéma déborde)\n"
    "      .pdf : une page A4 à l'italienne, en noir et blanc, le schéma ajusté à la page\n"
    "  zarn-cli check FICHIER\n"
    "      signale ce qui cloche dans un schéma\n";

// A JSON diagram is far smaller than this; anything larger is not one.
constexpr std::size_t kMaxJsonBytes = 16u << 20;

Status ReadAnyDiagram(const std::string& path, Document& doc) {
    const std::string extension = ExtensionOf(path);
    if (extension == ".zrw") return ReadDiagramFile(path, doc);
    if (extension == ".json") {
        std::vector<std::uint8_t> bytes;
        if (Status s = ReadFileBytes(path, kMaxJsonBytes + 1, bytes); !s) return s;
        if (bytes.size() > kMaxJsonBytes)
            return Status::Fail("Fichier trop volumineux pour un schéma");
        return ReadDiagramJson(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), doc);
    }
    return Status::Fail("Format d'entrée inconnu : extension .zrw ou .json attendue");
}

// Reads the options after the two file names. Empty on success, else the French message.
std::string ParseOptions(const std::vector<std::string>& args, std::size_t from,
                         PictureOptions& o) {
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--mono") {
            o.Monochrome = true;
        } else if (a == "--zoom" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            char* end = nullptr;
            const double z = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || !(z >= 0.1 && z <= 10))
                return "zoom « " + v + " » invalide : un nombre de 0.1 à 10 est attendu";
            o.Zoom = static_cast<float>(z);
        } else if (a == "--size" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 1 || h < 1 ||
                w > kMaxPictureSide || h > kMaxPictureSide)
                return "taille « " + v + " » invalide : LxH attendu, chaque côté de 1 à " +
                       std::to_string(kMaxPictureSide);
            o.Size = QSize(w, h), o.SizeGiven = true;
        } else {
            return "option inconnue ou incomplète : " + a;
        }
    }
    return {};
}

int Convert(const std::vector<std::string>& args, std::ostream& err) {
    const std::string& in = args[1];
    const std::string& outPath = args[2];
    const OutputFormat* target = OutputFormatOf(outPath);
    if (target == nullptr) {
        err << "zarn-cli : " << outPath << " : format de sortie inconnu (" << OutputExtensionsText()
            << " attendu)\n";
        return 2;
    }
    PictureOptions options;
    if (const std::string bad = ParseOptions(args, 3, options); !bad.empty()) {
        err << "zarn-cli : " << bad << "\n" << kUsage;
        return 2;
    }
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    if (Status s = ReadAnyDiagram(in, *doc); !s) {
        err << "zarn-cli : " << in << " : " << s.Message() << "\n";
        return 2;
    }
    // Converted as it stands, so that nothing is lost on the way; what `check` would say comes
    // as a warning.
    for (const Problem& p : CheckDiagram(*doc))
        err << "zarn-cli : " << in << " : avertissement : " << p.Text() << "\n";
    const Status written = target->Write(*doc, options, outPath);
    if (!written) {
        err << "zarn-cli : " << outPath << " : " << written.Message() << "\n";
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
    for (const Problem& p : problems)
        out << p.Text() << "\n";
    if (problems.empty()) {
        out << "Aucun problème trouvé.\n";
        return 0;
    }
    out << problems.size()
        << (problems.size() == 1 ? " problème trouvé.\n" : " problèmes trouvés.\n");
    return 1;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() >= 3 && args[0] == "convert") return Convert(args, err);
    if (args.size() == 2 && args[0] == "check") return Check(args[1], out, err);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "aide")) {
        out << kUsage;
        return 0;
    }
    err << kUsage;
    return 2;
}

}  // namespace zarn
