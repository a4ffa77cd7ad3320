#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "document/constructors.h"
#include "document/diagram_check.h"
#include "document/file_io.h"
#include "document/json_codec.h"
#include "document/number_text.h"
#include "document/printable_text.h"
#include "export/output_formats.h"
#include "export/phase_diagram.h"
#include "export/surface_picture.h"
#include "simulation/execution.h"
#include "simulation/phase_history.h"
#include "simulation/sensor_reach.h"

namespace zarn {

namespace {

// One rule for every subcommand.
enum ExitStatus : int {
    kDone = 0,
    // The property checked does not hold: a problem found by `check`, a sequence that differs
    // from the one expected (`--expect`, or written on the diagram).
    kPropertyFails = 1,
    // Something could not be read or written: a file, an option, an output, standard output,
    // memory.
    kNotReadOrWritten = 2,
};

// ".png, .jpg, .bmp et .emf (toujours en noir et blanc)": the rows of `use`, each with its note.
std::string RowsText(FormatUse use, std::string_view last) {
    std::vector<std::string> rows;
    for (const OutputFormat& f : OutputFormats()) {
        if ((f.Uses & use) == 0) continue;
        rows.emplace_back(f.Extension);
        if (!f.Note.empty()) rows.back() += " (" + std::string(f.Note) + ")";
    }
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += (i == 0 ? "" : i + 1 == rows.size() ? std::string(last) : ", ") + rows[i];
    return text;
}

// One option of `run`, its text in a column.
std::string RunOptionLine(const std::string& option, const std::string& text) {
    constexpr std::size_t kColumn = 21;
    const std::size_t pad = option.size() < kColumn ? kColumn - option.size() : 2;
    return "        " + option + std::string(pad, ' ') + text + "\n";
}

// The usage, the formats each command takes read from the table of formats.
std::string Usage() {
    std::string text =
        "Utilisation :\n"
        "  zarn-cli convert ENTRÉE SORTIE [options]\n"
        "      convertit un schéma (" +
        ExtensionsText(kReadable, ", ") + ") en " + ExtensionsText(kConvertOutput) +
        "\n"
        "      options des images " +
        RowsText(kPictureOptions, " et ") +
        " :\n"
        "        --zoom Z       facteur de zoom (1.0 par défaut)\n"
        "        --mono         noir et blanc\n"
        "        --size LxH     taille en pixels (800x600 par défaut, agrandie si le schéma "
        "déborde)\n";
    for (const OutputFormat& f : OutputFormats())
        if ((f.Uses & kConvertOutput) != 0 && (f.Uses & kPictureOptions) == 0 && !f.Note.empty())
            text += "      " + std::string(f.Extension) + " : " + std::string(f.Note) + "\n";
    std::string phases;
    for (const OutputFormat& f : OutputFormats())
        if ((f.Uses & kPhaseDiagram) != 0)
            phases += (phases.empty() ? "DIAG" : "|DIAG") + std::string(f.Extension);
    text +=
        "  zarn-cli check FICHIER\n"
        "      signale ce qui cloche dans un schéma\n"
        "  zarn-cli run FICHIER [options]\n"
        "      fait fonctionner le circuit pas à pas, sans écran ; une ligne par pas\n" +
        RunOptionLine("--steps N", "nombre de pas (par défaut le dernier pas d'une action, ou 1)") +
        RunOptionLine("--act valve:N@P",
                      "clic sur le distributeur N pendant le pas P (à partir de 1)") +
        RunOptionLine("--act device:N@P", "clic sur le capteur ou bouton N pendant le pas P") +
        RunOptionLine("--hold device:N@S-T", "bouton N maintenu appuyé du pas S au pas T") +
        RunOptionLine("--hold valve:N@S-T",
                      "distributeur N à bouton poussoir maintenu du pas S au pas T") +
        RunOptionLine("--from-rest", "remise à zéro du circuit avant le premier pas") +
        RunOptionLine("--out SORTIE",
                      "le schéma après le dernier pas (" + ExtensionsText(kRunOutput) + ")") +
        RunOptionLine("--trace TRACE.jsonl", "une ligne JSON par pas : avertissements et schéma") +
        RunOptionLine("--phases " + phases, "le diagramme des phases de la course") +
        RunOptionLine("--expect \"A+ B+ A- B-\"",
                      "compare la séquence des vérins à celle attendue :") +
        RunOptionLine("", "code 0 si elles concordent, 1 sinon") +
        RunOptionLine("", "sans --expect, la séquence écrite sur le schéma, s'il y en a une") +
        "  code de retour de chaque commande : 0 fait ; 1 propriété vérifiée non tenue (problème\n"
        "  trouvé par check, séquence différente de celle attendue) ; 2 fichier, option ou sortie\n"
        "  impossible à lire ou à écrire\n";
    return text;
}

Status ReadAnyDiagram(const std::string& path, Document& doc) {
    const OutputFormat* format = FormatOf(path, kReadable);
    if (format == nullptr) return Status::Fail(UnknownFormatText(kReadable));
    return format->Read(path, doc);
}

// One line of what the program prints. What came from outside (names, values, labels and other
// texts of the file) is shown so that the terminal takes no part of it as a command of its own.
void Say(std::ostream& out, const std::string& line) {
    out << PrintableText(line) << "\n";
}

// One line on standard error.
void Complain(std::ostream& err, const std::string& text) {
    Say(err, "zarn-cli : " + text);
}

// The diagram at PATH, or nothing once ERR has been told why it could not be read.
std::unique_ptr<Document> LoadDiagram(const std::string& path, std::ostream& err) {
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    if (Status s = ReadAnyDiagram(path, *doc); !s) {
        Complain(err, path + " : " + s.Message());
        return nullptr;
    }
    return doc;
}

// A whole number from 1 to `max` written in decimal digits only, the whole text; 0 otherwise.
int PositiveNumber(std::string_view text, int max) {
    if (text.empty() || text.size() > 9) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    const long long n = ParseInteger(text).value_or(0);
    return n >= 1 && n <= max ? static_cast<int>(n) : 0;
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

// Where a command writes, and what it calls before it draws anything.
struct Streams {
    std::ostream& Out;
    std::ostream& Err;
    const std::function<void()>& BeforeDrawing;

    void PrepareDrawing() const {
        if (BeforeDrawing) BeforeDrawing();
    }
};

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
        io.Err << Usage();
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

int Check(const std::string& path, const Streams& io) {
    const std::unique_ptr<Document> doc = LoadDiagram(path, io.Err);
    if (!doc) return kNotReadOrWritten;
    // The records first, then what a run would meet: a roller sensor that no rod reaches.
    std::vector<Problem> problems = CheckDiagram(*doc);
    for (Problem& p : CheckSensorReach(*doc))
        problems.push_back(std::move(p));
    for (const Problem& p : problems)
        Say(io.Out, p.Text());
    if (problems.empty()) {
        Say(io.Out, "Aucun problème trouvé.");
        return kDone;
    }
    Say(io.Out, IntegerText(static_cast<long long>(problems.size())) +
                    (problems.size() == 1 ? " problème trouvé." : " problèmes trouvés."));
    return kPropertyFails;
}

// Says that standard output could not be written, with the system's reason when there is one.
void StandardOutputFailed(std::ostream& err) {
    Complain(err, "sortie standard : " +
                      (errno != 0 ? FileErrorMessage(errno) : std::string("écriture impossible")));
}

// Flushes standard output (or whatever stands for it): a full disk, a closed output or a reader
// gone is a failure like any other write.
bool StreamWritten(std::ostream& out, std::ostream& err) {
    errno = 0;
    if (out.flush()) return true;
    StandardOutputFailed(err);
    return false;
}

// ---- run ----

struct RunAction {
    bool Valve = false;  // else a signal device
    int Index = 0;
    int Step = 0;
};

// A push button or push-button valve held down from step From to step To, both included.
struct RunHold {
    bool Valve = false;
    int Index = 0;
    int From = 0, To = 0;
    HeldControl Control() const {
        return {Valve ? ElementKind::Valve : ElementKind::SignalDevice, Index};
    }
};

struct RunOptions {
    int Steps = 0;  // 0: not given
    std::vector<RunAction> Actions;
    std::vector<RunHold> Holds;
    std::string Out, Trace;
    std::string Phases;
    bool Expecting = false;
    std::vector<StrokeGroup> Expected;
    bool FromRest = false;
};

constexpr int kMaxRunSteps = 1000000;

// "valve:N@…" or "device:N@…" of --act and --hold: whether it names a valve, its record number
// (0 when unreadable) and what follows the "@".
struct ElementOption {
    bool Valve = false;
    int Index = 0;
    std::string After;
};
ElementOption ParseElementOption(const std::string& v) {
    ElementOption e;
    const std::size_t colon = v.find(':'), at = v.find('@');
    const std::string what = v.substr(0, colon);
    if (colon == std::string::npos || at == std::string::npos || at < colon ||
        (what != "valve" && what != "device"))
        return e;
    e.Valve = what == "valve";
    e.Index = PositiveNumber(v.substr(colon + 1, at - colon - 1), 32767);
    e.After = v.substr(at + 1);
    return e;
}

// The record a click or a hold names exists, or ERR is told that it does not.
bool ElementExists(const Document& doc, bool valve, int index, std::ostream& err) {
    const int count = valve ? doc.Valves.Count : doc.SignalDevices.Count;
    if (index <= count) return true;
    Complain(err, (valve ? "distributeur " : "capteur ou bouton ") + IntegerText(index) +
                      " inexistant : le schéma en a " + IntegerText(count));
    return false;
}

std::string ParseRunOptions(const std::vector<std::string>& args, RunOptions& o) {
    std::vector<std::string> given;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--from-rest") {
            o.FromRest = true;
            continue;
        }
        if (i + 1 >= args.size()) return "option inconnue ou incomplète : " + a;
        const std::string& v = args[++i];
        // Two files for one output, or two numbers of steps, cannot both be meant.
        if (a != "--act" && a != "--hold") {
            if (std::find(given.begin(), given.end(), a) != given.end())
                return "option donnée deux fois : " + a;
            given.push_back(a);
        }
        if (a == "--steps") {
            o.Steps = PositiveNumber(v, kMaxRunSteps);
            if (o.Steps == 0)
                return "nombre de pas « " + v + " » invalide : un entier de 1 à " +
                       IntegerText(kMaxRunSteps) + " est attendu";
        } else if (a == "--act") {
            const ElementOption e = ParseElementOption(v);
            RunAction act{e.Valve, e.Index, PositiveNumber(e.After, kMaxRunSteps)};
            if (act.Index == 0 || act.Step == 0)
                return "action « " + v + " » invalide : valve:N@P ou device:N@P attendu";
            o.Actions.push_back(act);
        } else if (a == "--hold") {
            const ElementOption e = ParseElementOption(v);
            RunHold hold{e.Valve, e.Index};
            if (const std::size_t dash = e.After.find('-'); dash != std::string::npos) {
                hold.From = PositiveNumber(e.After.substr(0, dash), kMaxRunSteps);
                hold.To = PositiveNumber(e.After.substr(dash + 1), kMaxRunSteps);
            }
            if (hold.Index == 0 || hold.From == 0 || hold.To < hold.From)
                return "maintien « " + v +
                       " » invalide : valve:N@S-T ou device:N@S-T attendu, du pas S au pas T";
            o.Holds.push_back(hold);
        } else if (a == "--out") {
            if (FormatOf(v, kRunOutput) == nullptr)
                return v + " : " + UnknownFormatText(kRunOutput);
            o.Out = v;
        } else if (a == "--trace") {
            // Only a trace is replaced by a trace: never the diagram, nor a picture.
            if (v != "-" && ExtensionOf(v) != ".jsonl")
                return "trace « " + v +
                       " » refusée : un nom en .jsonl, ou - pour la sortie standard, est attendu";
            o.Trace = v;
        } else if (a == "--phases") {
            if (FormatOf(v, kPhaseDiagram) == nullptr)
                return v + " : " + UnknownFormatText(kPhaseDiagram);
            o.Phases = v;
        } else if (a == "--expect") {
            std::string error;
            if (!ParseSequence(v, o.Expected, error)) return error;
            o.Expecting = true;
        } else {
            return "option inconnue ou incomplète : " + a;
        }
    }
    return {};
}

// The diagram's JSON on one line: the writer's line breaks and indentation go, strings stay.
std::string OneLine(const std::string& json) {
    std::string line;
    line.reserve(json.size());
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '\n' || c == ' ') {
            continue;
        }
        line += c;
    }
    return line;
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// "Pas 3 : vérin 1 sort (3 → 4) ; vérin 2 : Aucune chambre n'est alimentée !"
std::string StepLine(int step, const StepReport& report) {
    std::string line = "Pas " + IntegerText(step) + " :";
    if (report.Moves.empty() && report.Warnings.empty()) return line + " aucun vérin ne bouge.";
    const char* separator = " ";
    for (const RodMove& m : report.Moves) {
        line += separator;
        line += "vérin " + IntegerText(m.Cylinder) + (m.To > m.From ? " sort (" : " rentre (") +
                IntegerText(m.From) + " → " + IntegerText(m.To) + ")";
        separator = " ; ";
    }
    for (const StepWarning& w : report.Warnings) {
        line += separator;
        line += "vérin " + IntegerText(w.Cylinder) + " : " + WarningText(w.Warning);
        separator = " ; ";
    }
    return line;
}

// One step of the trace: its number, its warnings and the diagram after it, on one line.
std::string TraceLine(int step, const StepReport& report, const std::string& diagramJson) {
    std::string line = "{\"step\": " + IntegerText(step) + ", \"warnings\": [";
    for (std::size_t i = 0; i < report.Warnings.size(); ++i)
        line += std::string(i ? ", " : "") +
                "{\"cylinder\": " + IntegerText(report.Warnings[i].Cylinder) +
                ", \"text\": " + JsonString(WarningText(report.Warnings[i].Warning)) + "}";
    return line + "], \"diagram\": " + OneLine(diagramJson) + "}\n";
}

// The files a run writes. Each is opened beside its target before the first step, so that one
// that cannot be written stops the run before it starts; the trace is written as the run goes;
// all are put in place together once everything is written, and none of them if anything failed.
class RunFiles {
  public:
    // `out` is standard output, where the trace goes when its name is "-".
    RunFiles(const RunOptions& o, std::ostream& out, std::ostream& err)
        : o_(o), out_stream_(out), err_(err) {}

    // `input` is the diagram read: nothing but `--out` may replace it.
    bool Open(const std::string& input) {
        for (const std::string* path : {&o_.Trace, &o_.Phases}) {
            if (!path->empty() && *path != "-" && NamesSameFile(*path, input)) {
                Complain(err_,
                         *path + " : c'est le schéma lu ; seul --out peut l'écrire à nouveau");
                return false;
            }
        }
        // Two outputs written into one file would leave only the last one put in place.
        const std::pair<const char*, const std::string*> outputs[] = {
            {"--out", &o_.Out}, {"--trace", &o_.Trace}, {"--phases", &o_.Phases}};
        for (std::size_t i = 0; i < std::size(outputs); ++i) {
            for (std::size_t k = i + 1; k < std::size(outputs); ++k) {
                const std::string &a = *outputs[i].second, &b = *outputs[k].second;
                if (a.empty() || b.empty() || a == "-" || b == "-" || !NamesOneTarget(a, b))
                    continue;
                Complain(err_, std::string(outputs[i].first) + " " + a + " et " + outputs[k].first +
                                   " " + b +
                                   " désignent un même fichier : chaque sortie veut le sien");
                return false;
            }
        }
        return (TraceToStandardOutput() || Open(trace_, o_.Trace)) && Open(out_, o_.Out) &&
               Open(phases_, o_.Phases);
    }
    bool TraceToStandardOutput() const { return o_.Trace == "-"; }

    bool AddTraceLine(int step, const StepReport& report, const Document& doc) {
        if (o_.Trace.empty()) return true;
        std::string json;
        if (!Check(WriteDiagramJson(doc, json), o_.Trace)) return false;
        pending_ += TraceLine(step, report, json);
        // Written in pieces of some hundred kilobytes: a long run never holds its trace.
        if (pending_.size() < (256u << 10)) return true;
        return FlushTrace();
    }

    // Writes the diagram and the phase diagram, then puts every file in place.
    bool Finish(const Document& doc, const RunHistory& history) {
        if (!FlushTrace()) return false;
        if (!o_.Out.empty()) {
            if (!Check(FormatOf(o_.Out, kRunOutput)->WriteInto(doc, out_), o_.Out)) return false;
        }
        if (!o_.Phases.empty()) {
            std::string bytes;
            if (!Check(
                    EncodePhaseDiagram(LayOutPhaseDiagram(history), ExtensionOf(o_.Phases), bytes),
                    o_.Phases) ||
                !Check(phases_.Write(bytes), o_.Phases))
                return false;
        }
        return (TraceToStandardOutput() || Commit(trace_, o_.Trace)) && Commit(out_, o_.Out) &&
               Commit(phases_, o_.Phases);
    }

  private:
    bool Open(AtomicFile& file, const std::string& path) {
        return path.empty() || Check(file.Open(path), path);
    }
    bool Commit(AtomicFile& file, const std::string& path) {
        return path.empty() || Check(file.Commit(), path);
    }
    bool FlushTrace() {
        if (o_.Trace.empty()) return true;
        bool written = true;
        if (TraceToStandardOutput()) {
            errno = 0;
            written = static_cast<bool>(
                out_stream_.write(pending_.data(), static_cast<std::streamsize>(pending_.size())));
            if (!written) StandardOutputFailed(err_);
        } else {
            written = Check(trace_.Write(pending_), o_.Trace);
        }
        pending_.clear();
        return written;
    }
    bool Check(const Status& s, const std::string& path) {
        if (s) return true;
        Complain(err_, path + " : " + s.Message());
        return false;
    }

    const RunOptions& o_;
    std::ostream& out_stream_;
    std::ostream& err_;
    AtomicFile trace_, out_, phases_;
    std::string pending_;
};

// The number of steps to play once the clicks asked for are checked against the diagram; 0 once
// ERR has been told why there is none.
int StepCount(const RunOptions& o, const Document& doc, std::ostream& err) {
    int lastActed = 0;
    for (const RunAction& a : o.Actions) {
        if (!ElementExists(doc, a.Valve, a.Index, err)) return 0;
        lastActed = std::max(lastActed, a.Step);
    }
    for (const RunHold& h : o.Holds) {
        if (!ElementExists(doc, h.Valve, h.Index, err)) return 0;
        if (!CanHold(doc, h.Control())) {
            Complain(err, (h.Valve ? "distributeur " : "capteur ou bouton ") +
                              IntegerText(h.Index) +
                              " ne se maintient pas : seuls un bouton poussoir à ressort et un "
                              "distributeur à bouton poussoir et ressort se maintiennent");
            return 0;
        }
        lastActed = std::max(lastActed, h.To);
    }
    if (o.Steps != 0 && lastActed > o.Steps) {
        Complain(err, "une action tombe au pas " + IntegerText(lastActed) +
                          ", après le dernier pas (" + IntegerText(o.Steps) + ")");
        return 0;
    }
    return o.Steps != 0 ? o.Steps : std::max(lastActed, 1);
}

// Plays the steps: the clicks of each step in the order given, then the clock; one line a step
// on `lines`, one on the trace. `history` records each step when there is one. False once a trace
// line could not be written.
bool PlaySteps(Document& doc, std::vector<RunAction> actions, const std::vector<RunHold>& holds,
               int steps, RunHistory* history, RunFiles& files, std::ostream& lines) {
    std::stable_sort(actions.begin(), actions.end(),
                     [](const RunAction& a, const RunAction& b) { return a.Step < b.Step; });
    auto action = actions.cbegin();
    NoObserver observer;
    HeldControls held;
    for (int step = 1; step <= steps; ++step) {
        held.clear();
        for (const RunHold& h : holds)
            if (h.From <= step && step <= h.To) held.push_back(h.Control());
        StartClockStep(doc, observer, held);
        for (; action != actions.cend() && action->Step == step; ++action) {
            if (action->Valve)
                ClickValve(doc, observer, action->Index);
            else
                ClickSignalDevice(doc, observer, action->Index);
        }
        const StepReport report = ClockStep(doc, observer);
        if (history != nullptr) history->Record(doc);
        Say(lines, StepLine(step, report));
        if (!files.AddTraceLine(step, report, doc)) return false;
    }
    return true;
}

// Prints the sequence the run wrote and whether it is the one expected; first the one expected,
// when it is the one written on the diagram rather than given.
int Grade(const std::vector<StrokeGroup>& expected, bool written, const RunHistory& history,
          std::ostream& lines) {
    if (written) Say(lines, "Séquence attendue (écrite sur le schéma) : " + SequenceText(expected));
    const std::vector<StrokeGroup> actual = Strokes(history);
    const SequenceComparison c = CompareSequence(expected, actual);
    const std::string text = SequenceText(actual);
    Say(lines, "Séquence obtenue : " + (text.empty() ? "aucune course complète" : text));
    Say(lines, c.Message);
    return c.Same ? kDone : kPropertyFails;
}

int Run(const std::vector<std::string>& args, const Streams& io) {
    const std::string& in = args[1];
    RunOptions o;
    if (const std::string bad = ParseRunOptions(args, o); !bad.empty()) {
        Complain(io.Err, bad);
        io.Err << Usage();
        return kNotReadOrWritten;
    }
    // The phase diagram's layout measures its texts.
    if (!o.Phases.empty()) io.PrepareDrawing();
    const std::unique_ptr<Document> doc = LoadDiagram(in, io.Err);
    if (!doc) return kNotReadOrWritten;
    const int steps = StepCount(o, *doc, io.Err);
    if (steps == 0) return kNotReadOrWritten;
    if (o.FromRest) PutAtRest(*doc);

    // Without --expect, the sequence written on the diagram, if there is one, grades the run.
    const std::optional<std::vector<StrokeGroup>> written =
        o.Expecting ? std::nullopt : ExpectedSequence(*doc);
    const std::vector<StrokeGroup>& expected = written ? *written : o.Expected;
    const bool grading = o.Expecting || written.has_value();
    // Kept only when asked for: a long run's history is a few hundred bytes a step.
    const bool recording = grading || !o.Phases.empty();
    RunHistory history;
    if (recording) history.Start(*doc);
    if (o.Expecting) history.SetExpected(o.Expected);
    if (!o.Phases.empty()) {
        if (Status s = PhaseDiagramFits(history, steps, ExtensionOf(o.Phases)); !s) {
            Complain(io.Err, o.Phases + " : " + s.Message());
            return kNotReadOrWritten;
        }
    }
    // Any file that cannot be written is exit status 2, whatever the run would have shown: a
    // grader tells it from a sequence that differs.
    RunFiles files(o, io.Out, io.Err);
    if (!files.Open(in)) return kNotReadOrWritten;
    // With the trace on standard output, the step lines and the verdict go to standard error.
    std::ostream& lines = files.TraceToStandardOutput() ? io.Err : io.Out;
    if (!PlaySteps(*doc, o.Actions, o.Holds, steps, recording ? &history : nullptr, files, lines))
        return kNotReadOrWritten;
    const int verdict = grading ? Grade(expected, written.has_value(), history, lines) : kDone;
    // What was printed must have reached its destination before the files are put in place.
    if (!StreamWritten(io.Out, io.Err) || !files.Finish(*doc, history)) return kNotReadOrWritten;
    return verdict;
}

int Dispatch(const std::vector<std::string>& args, const Streams& io) {
    if (args.size() >= 3 && args[0] == "convert") return Convert(args, io);
    if (args.size() == 2 && args[0] == "check") return Check(args[1], io);
    if (args.size() >= 2 && args[0] == "run") return Run(args, io);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "aide")) {
        io.Out << Usage();
        return kDone;
    }
    io.Err << Usage();
    return kNotReadOrWritten;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::function<void()>& beforeDrawing) {
    int status = kNotReadOrWritten;
    try {
        status = Dispatch(args, Streams{out, err, beforeDrawing});
    } catch (const std::bad_alloc&) {
        // Every file begun was removed on the way out.
        // Written as it stands: nothing more is asked of the memory that ran out.
        err << "zarn-cli : mémoire insuffisante pour terminer ; aucun fichier n'a été écrit\n";
        return kNotReadOrWritten;
    }
    // Exit status 0 or 1 stands for what was printed: it must have been written.
    if (!StreamWritten(out, err)) return kNotReadOrWritten;
    return status;
}

int RunCliProgram(const std::vector<std::string>& args,
                  const std::function<void()>& beforeDrawing) {
    // Before any file is opened: a closed standard output must not become the first file opened.
    KeepStandardStreamsOpen();
    return RunCli(args, std::cout, std::cerr, beforeDrawing);
}

}  // namespace zarn
