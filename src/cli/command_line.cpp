/*
 * Prints lines and reads diagrams for the subcommands. Complain goes through Say, so errors also
 * pass through PrintableText. ReadAnyDiagram returns a failure as a Status, which LoadDiagram
 * prints with the path; leftovers only bring a warning, and the read still succeeds.
 */
#include "cli/command_line.h"

#include <cerrno>

#include "document/diagram_file.h"
#include "document/file_io.h"
#include "document/number_text.h"
#include "document/printable_text.h"
#include "export/output_formats.h"

namespace zarn::cli {

void Say(std::ostream& out, const std::string& line) {
    out << PrintableText(line) << "\n";
}

void Complain(std::ostream& err, const std::string& text) {
    Say(err, "zarn-cli : " + text);
}

Status ReadAnyDiagram(const std::string& path, Document& doc, std::ostream& err) {
    const OutputFormat* format = FormatOf(path, kReadable);
    if (format == nullptr) return Status::Fail(UnknownFormatText(kReadable));
    FileLeftovers leftovers;
    if (Status s = format->Read(path, doc, &leftovers); !s) return s;
    if (!leftovers.Empty())
        Complain(err, path + " : avertissement : " + LeftoversWarning(leftovers));
    return Status::Ok();
}

std::unique_ptr<Document> LoadDiagram(const std::string& path, std::ostream& err) {
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    if (Status s = ReadAnyDiagram(path, *doc, err); !s) {
        Complain(err, path + " : " + s.Message());
        return nullptr;
    }
    return doc;
}

int PositiveNumber(std::string_view text, int max) {
    // At most nine digits, so the value fits an int; "0000000012" gives 0 for its length alone.
    if (text.empty() || text.size() > 9) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    const long long n = ParseInteger(text).value_or(0);
    return n >= 1 && n <= max ? static_cast<int>(n) : 0;
}

void StandardOutputFailed(std::ostream& err) {
    Complain(err, "sortie standard : " +
                      (errno != 0 ? FileErrorMessage(errno) : std::string("écriture impossible")));
}

bool StreamWritten(std::ostream& out, std::ostream& err) {
    // Cleared so that StandardOutputFailed does not report an errno left by an earlier call.
    errno = 0;
    // Also false when an earlier write had already failed; errno may then still be 0, and the
    // general message is used.
    if (out.flush()) return true;
    StandardOutputFailed(err);
    return false;
}

}  // namespace zarn::cli
