// zarn-cli convert: a diagram into another form, or a picture of it.
#include <optional>

#include "cli/command_line.h"
#include "document/diagram_check.h"
#include "document/number_text.h"
#include "export/output_formats.h"
#include "export/surface_picture.h"

namespace zarn::cli {

namespace {

// Reads the options after the two file names. Empty on success, else the French message.
std::string ParseOptions(const std::vector<std::string>& args, std::size_t from,
                         PictureOptions& o) {
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--mono") {
            o.Monochrome = true;
        } else if (a == "--zoom" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            const std::optional<double> z = ParseDecimal(v);
            if (!z || !(*z >= 0.1 && *z <= 10))
                return "zoom « " + v + " » invalide : un nombre de 0.1 à 10 est attendu";
            o.Zoom = static_cast<float>(*z);
        } else if (a == "--size" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            const std::size_t x = v.find('x');
            const int w =
                x == std::string::npos ? 0 : PositiveNumber(v.substr(0, x), kMaxPictureSide);
            const int h =
                x == std::string::npos ? 0 : PositiveNumber(v.substr(x + 1), kMaxPictureSide);
            if (w == 0 || h == 0)
                return "taille « " + v + " » invalide : LxH attendu, chaque côté de 1 à " +
                       IntegerText(kMaxPictureSide);
            o.Size = QSize(w, h), o.SizeGiven = true;
        } else {
            return "option inconnue ou incomplète : " + a;
        }
    }
    return {};
}

}  // namespace

int Convert(const std::vector<std::string>& args, const Streams& io) {
    const std::string& in = args[1];
    const std::string& outPath = args[2];
    const OutputFormat* target = FormatOf(outPath, kConvertOutput);
    if (target == nullptr) {
        Complain(io.Err, outPath + " : " + UnknownFormatText(kConvertOutput));
        return kNotReadOrWritten;
    }
    PictureOptions options;
    if (const std::string bad = ParseOptions(args, 3, options); !bad.empty()) {
        Complain(io.Err, bad);
        return kNotReadOrWritten;
    }
    const std::unique_ptr<Document> doc = LoadDiagram(in, io.Err);
    if (!doc) return kNotReadOrWritten;
    // Converted as it stands, so that nothing is lost on the way; what `check` would say of the
    // records comes as a warning.
    for (const Problem& p : CheckDiagram(*doc))
        Complain(io.Err, in + " : avertissement : " + p.Text());
    if ((target->Uses & kDrawn) != 0) io.PrepareDrawing();
    const Status written = target->Write(*doc, options, outPath);
    if (!written) {
        Complain(io.Err, outPath + " : " + written.Message());
        return kNotReadOrWritten;
    }
    return kDone;
}

}  // namespace zarn::cli
