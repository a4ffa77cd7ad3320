// zarn-cli grade: every diagram of a folder run by one script and graded by its sequence, one line
// a copy and a summary, and the class's results as a table a spreadsheet opens.
#include <QString>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "cli/command_line.h"
#include "cli/run_script.h"
#include "document/file_io.h"
#include "document/number_text.h"
#include "document/printable_text.h"
#include "export/output_formats.h"

namespace zarn::cli {

namespace {

struct GradeOptions {
    RunScript Script;
    std::string Csv;
};

std::string ParseGradeOptions(const std::vector<std::string>& args, GradeOptions& o) {
    return ParseOptions(args, o.Script,
                        [&](const std::string& a, const std::string& v, std::string& error) {
                            if (a != "--csv") return false;
                            // Only a table is replaced by a table: never a copy.
                            if (ExtensionOf(v) != ".csv")
                                error = "tableau « " + v + " » refusé : un nom en .csv est attendu";
                            o.Csv = v;
                            return true;
                        });
}

// What became of one copy.
enum class Outcome { Conforming, Differing, Ungraded, NotRun, Unreadable };

struct CopyGrade {
    Outcome Result = Outcome::Unreadable;
    std::string Detail;    // the first difference, or why the copy was not read or run
    std::string Obtained;  // the sequence the run wrote
};

// The copy at `path` run by the script, in `doc`, which it clears first; a warning on the file
// goes to ERR.
CopyGrade GradeCopy(const std::string& path, const RunScript& given, Document& doc,
                    std::ostream& err) {
    CopyGrade g;
    ClearDocument(doc);
    if (Status s = ReadAnyDiagram(path, doc, err); !s) {
        g.Detail = s.Message();
        return g;
    }
    // Labels and records are each copy's own.
    RunScript script = given;
    Expectation expected;
    std::string error;
    const int steps = FitScript(doc, script, error);
    if (steps == 0 || !ExpectationFor(doc, script, expected, error)) {
        g.Result = Outcome::NotRun;
        g.Detail = error;
        return g;
    }
    PrepareRun(doc, script);
    RunHistory history;
    history.Start(doc);
    PlaySteps(doc, script, steps, &history, {});
    const std::vector<StrokeGroup> actual = Strokes(history);
    g.Obtained = ObtainedText(actual);
    if (!expected.Any) {
        g.Result = Outcome::Ungraded;
        g.Detail = "ni --expect ni séquence écrite sur le schéma";
        return g;
    }
    const SequenceComparison c = CompareSequence(expected.Sequence, actual);
    g.Result = c.Same ? Outcome::Conforming : Outcome::Differing;
    if (!c.Same) g.Detail = c.Message;
    return g;
}

const char* OutcomeText(Outcome o) {
    switch (o) {
        case Outcome::Conforming:
            return "conforme";
        case Outcome::Differing:
            return "différente";
        case Outcome::Ungraded:
            return "sans séquence attendue";
        case Outcome::NotRun:
            return "non jouée";
        case Outcome::Unreadable:
            return "illisible";
    }
    return "";
}

// "copie 1.zrw : conforme — séquence obtenue : A+ B+ A− B−"
std::string CopyLine(const std::string& name, const CopyGrade& g) {
    std::string line = name + " : ";
    switch (g.Result) {
        case Outcome::Conforming:
            line += "conforme";
            break;
        case Outcome::Differing:
            line += g.Detail;
            break;
        default:
            line += std::string(OutcomeText(g.Result)) + " : " + g.Detail;
            break;
    }
    if (g.Result != Outcome::Unreadable && g.Result != Outcome::NotRun)
        line += " — séquence obtenue : " + g.Obtained;
    return line;
}

// One cell of the table, shown as on the terminal: quoted where it holds the separator, a quote or
// a line break; a text that a spreadsheet would take for a formula (=, +, -, @) kept as text by a
// leading apostrophe.
std::string CsvCell(const std::string& given) {
    // Valid UTF-8 without control characters, whatever the names and labels hold.
    std::string text = PrintableText(given);
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos)
        text.insert(0, 1, '\'');
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// "20 copies : 15 conformes, 3 différentes, 1 non jouée, 1 illisible."
std::string Summary(const std::vector<CopyGrade>& grades) {
    const auto count = [&](Outcome o) {
        return std::count_if(grades.begin(), grades.end(),
                             [o](const CopyGrade& g) { return g.Result == o; });
    };
    const auto plural = [](long long n, const char* one, const char* many) {
        return IntegerText(n) + " " + (n > 1 ? many : one);
    };
    std::string text = plural(static_cast<long long>(grades.size()), "copie", "copies") + " : ";
    const struct {
        Outcome O;
        const char *One, *Many;
    } parts[] = {
        {Outcome::Conforming, "conforme", "conformes"},
        {Outcome::Differing, "différente", "différentes"},
        {Outcome::Ungraded, "sans séquence attendue", "sans séquence attendue"},
        {Outcome::NotRun, "non jouée", "non jouées"},
        {Outcome::Unreadable, "illisible", "illisibles"},
    };
    std::string listed;
    for (const auto& p : parts) {
        if (const long long n = count(p.O); n > 0 || p.O == Outcome::Conforming)
            listed += (listed.empty() ? "" : ", ") + plural(n, p.One, p.Many);
    }
    return text + listed + ".";
}

// The order of a class list: letters without their accents and case ("élève" beside "eleve",
// before "zoé"), then the names' bytes, so that the order is the same on every machine.
// Each name's key is made once, not at every comparison of the sort.
void SortInClassOrder(std::vector<std::string>& names) {
    std::vector<std::pair<QString, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        const QString decomposed = PathName(name).normalized(QString::NormalizationForm_D);
        QString folded;
        for (const QChar c : decomposed)
            if (c.category() != QChar::Mark_NonSpacing) folded += c.toCaseFolded();
        keyed.emplace_back(std::move(folded), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int order = QString::compare(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

// Why a folder cannot be graded, in the words of a folder.
std::string FolderError(const std::string& folder) {
    if (!PathExists(folder)) return "Dossier introuvable";
    if (!IsFolder(folder)) return "Ce n'est pas un dossier";
    return "Dossier illisible";
}

}  // namespace

int Grade(const std::vector<std::string>& args, const Streams& io) {
    const std::string& folder = args[1];
    GradeOptions o;
    if (const std::string bad = ParseGradeOptions(args, o); !bad.empty()) {
        Complain(io.Err, bad);
        return kNotReadOrWritten;
    }
    if (!IsFolder(folder)) {
        Complain(io.Err, folder + " : " + FolderError(folder));
        return kNotReadOrWritten;
    }
    std::vector<std::string> copies;
    for (std::string& name : FolderFileNames(folder))
        if (FormatOf(name, kReadable) != nullptr) copies.push_back(std::move(name));
    SortInClassOrder(copies);
    // The table is opened before the first copy, so that one that cannot be written is known
    // before any work.
    AtomicFile csv;
    if (!o.Csv.empty()) {
        if (Status s = csv.Open(o.Csv); !s) {
            Complain(io.Err, o.Csv + " : " + s.Message());
            return kNotReadOrWritten;
        }
    }
    const std::string prefix =
        folder.find_last_of(kPathSeparators) == folder.size() - 1 ? folder : folder + "/";
    // One document for the whole class: each copy is read into it afresh.
    auto doc = std::make_unique<Document>();
    std::vector<CopyGrade> grades;
    // UTF-8 with its mark and ";" between cells, as French spreadsheets open it.
    std::string table =
        "\xEF\xBB\xBF"
        "Fichier;Verdict;Séquence obtenue;Détail\r\n";
    for (const std::string& name : copies) {
        grades.push_back(GradeCopy(prefix + name, o.Script, *doc, io.Err));
        const CopyGrade& g = grades.back();
        Say(io.Out, CopyLine(name, g));
        table += CsvCell(name) + ";" + OutcomeText(g.Result) + ";" + CsvCell(g.Obtained) + ";" +
                 CsvCell(g.Detail) + "\r\n";
    }
    Say(io.Out, Summary(grades));
    if (!StreamWritten(io.Out, io.Err)) return kNotReadOrWritten;
    if (!o.Csv.empty()) {
        Status s = csv.Write(table);
        if (s) s = csv.Commit();
        if (!s) {
            Complain(io.Err, o.Csv + " : " + s.Message());
            return kNotReadOrWritten;
        }
    }
    return kDone;
}

}  // namespace zarn::cli
