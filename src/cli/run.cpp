// zarn-cli run: the circuit played step by step without a screen, one line a step, with its
// trace, the diagram after the last step, the phase diagram and the grade of its sequence.
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>
#include <utility>

#include "cli/command_line.h"
#include "cli/run_script.h"
#include "document/file_io.h"
#include "document/json_codec.h"
#include "document/number_text.h"
#include "export/output_formats.h"
#include "export/phase_diagram.h"

namespace zarn::cli {

namespace {

struct RunOptions {
    RunScript Script;
    std::string Out, Trace;
    std::string Phases;
};

std::string ParseRunOptions(const std::vector<std::string>& args, RunOptions& o) {
    return ParseOptions(
        args, o.Script, [&](const std::string& a, const std::string& v, std::string& error) {
            if (a == "--out") {
                if (FormatOf(v, kRunOutput) == nullptr)
                    error = v + " : " + UnknownFormatText(kRunOutput);
                o.Out = v;
            } else if (a == "--trace") {
                // Only a trace is replaced by a trace: never the diagram, nor a picture.
                if (v != "-" && ExtensionOf(v) != ".jsonl")
                    error =
                        "trace « " + v +
                        " » refusée : un nom en .jsonl, ou - pour la sortie standard, est attendu";
                o.Trace = v;
            } else if (a == "--phases") {
                if (FormatOf(v, kPhaseDiagram) == nullptr)
                    error = v + " : " + UnknownFormatText(kPhaseDiagram);
                o.Phases = v;
            } else {
                return false;
            }
            return true;
        });
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// One step of the trace appended to `out`: its number, its warnings and the diagram after it, on
// one line. On failure `out` is left as it was.
Status AppendTraceLine(int step, const StepReport& report, const Document& doc, std::string& out) {
    const std::size_t before = out.size();
    out += "{\"step\": " + IntegerText(step) + ", \"warnings\": [";
    for (std::size_t i = 0; i < report.Warnings.size(); ++i)
        out += std::string(i ? ", " : "") +
               "{\"cylinder\": " + IntegerText(report.Warnings[i].Cylinder) +
               ", \"text\": " + JsonString(WarningText(report.Warnings[i].Warning)) + "}";
    out += "], \"diagram\": ";
    if (Status s = AppendDiagramJsonLine(doc, out); !s) {
        out.resize(before);
        return s;
    }
    out += "}\n";
    return Status::Ok();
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
        input_ = input;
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
        if (!Check(AppendTraceLine(step, report, doc, pending_), o_.Trace)) return false;
        // Written in pieces of some hundred kilobytes: a long run never holds its trace.
        if (pending_.size() < (256u << 10)) return true;
        return FlushTrace();
    }

    // Writes the diagram and the phase diagram, then puts every file in place.
    bool Finish(const Document& doc, const RunHistory& history) {
        if (!FlushTrace()) return false;
        // A trace on standard output must have reached it, not only its buffer, before any file
        // is put in place.
        if (TraceToStandardOutput() && !StreamWritten(out_stream_, err_)) return false;
        if (!o_.Out.empty()) {
            if (!Check(FormatOf(o_.Out, kRunOutput)->WriteInto(doc, out_), o_.Out)) return false;
        }
        if (!o_.Phases.empty()) {
            if (!Check(
                    WritePhaseDiagram(history, ExtensionOf(o_.Phases), PhaseDiagramTitle(input_),

                                      [&](std::string_view piece) { return phases_.Write(piece); }),
                    o_.Phases))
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
    std::string input_;
    std::string pending_;
};

// Prints the sequence the run wrote and, when there is one to grade it by, whether it is the one
// expected; first the one expected, when it is the one written on the diagram rather than given.
int Verdict(const Expectation& expected, const RunHistory& history, std::ostream& lines) {
    if (expected.Written)
        Say(lines, "Séquence attendue (écrite sur le schéma) : " + SequenceText(expected.Sequence));
    const std::vector<StrokeGroup> actual = Strokes(history);
    Say(lines, "Séquence obtenue : " + ObtainedText(actual));
    if (!expected.Any) return kDone;
    const SequenceComparison c = CompareSequence(expected.Sequence, actual);
    Say(lines, c.Message);
    return c.Same ? kDone : kPropertyFails;
}

}  // namespace

int Run(const std::vector<std::string>& args, const Streams& io) {
    const std::string& in = args[1];
    RunOptions o;
    if (const std::string bad = ParseRunOptions(args, o); !bad.empty()) {
        Complain(io.Err, bad);
        return kNotReadOrWritten;
    }
    // The phase diagram's layout measures its texts.
    if (!o.Phases.empty()) io.PrepareDrawing();
    const std::unique_ptr<Document> doc = LoadDiagram(in, io.Err);
    if (!doc) return kNotReadOrWritten;
    std::string error;
    const int steps = FitScript(*doc, o.Script, error);
    Expectation expected;
    if (steps == 0 || !ExpectationFor(*doc, o.Script, expected, error)) {
        Complain(io.Err, error);
        return kNotReadOrWritten;
    }
    PrepareRun(*doc, o.Script);
    // The history keeps what changes: a long run in which little moves takes little memory.
    RunHistory history;
    history.Start(*doc);
    if (o.Script.Expecting) history.SetExpected(expected.Sequence);
    if (!o.Phases.empty()) {
        // What depends on the run (its sequence, the verdict) is measured on a run played
        // beforehand, with nothing printed or written.
        const auto playAll = [&](RunHistory& whole) {
            const auto copy = std::make_unique<Document>(*doc);
            PlaySteps(*copy, o.Script, steps, &whole, {});
        };
        if (Status s = PhaseDiagramFits(history, steps, ExtensionOf(o.Phases), playAll); !s) {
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
    const std::vector<std::string> names = CylinderNames(*doc);
    const auto after = [&](int step, const StepReport& report, const Document& now) {
        Say(lines, StepLine(step, report, names));
        return files.AddTraceLine(step, report, now);
    };
    if (!PlaySteps(*doc, o.Script, steps, &history, after)) return kNotReadOrWritten;
    const int verdict = Verdict(expected, history, lines);
    // What was printed must have reached its destination before the files are put in place.
    if (!StreamWritten(io.Out, io.Err) || !files.Finish(*doc, history)) return kNotReadOrWritten;
    return verdict;
}

}  // namespace zarn::cli
