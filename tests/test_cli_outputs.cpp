// What zarn-cli writes never destroys what it was given: refused outputs leave every file as it
// was, standard output is not a file to replace, and a failure to write what was printed, or to
// get memory, is exit status 2 with no file left.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

#include <QImage>
#include <QImageReader>
#include <QProcess>

#include "cli/cli.h"
#include "cli_run.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "document/json_tree_line.h"
#include "fixtures.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The double-acting example as a student's file, with names that lead to it: links to it and,
// but on Windows, one to standard output. Names lists what the folder then holds.
struct Classroom {
    Classroom() {
        auto doc = test::EmptyDocument();
        const std::string json =
            test::ReadText((fs::path(ZARN_EXAMPLES_DIR) / "verin-double-effet.json").string());
        if (!ReadDiagramJson(json, *doc)) throw std::runtime_error("exemple illisible");
        Bytes = EncodeDiagram(*doc);
        test::WriteAll(Diagram(), Bytes);
        Linked = test::MakeSymlink("v.zrw", Dir.File("lien.jsonl")) &&
                 test::MakeSymlink("v.zrw", Dir.File("lien.svg"));
#ifndef _WIN32
        fs::create_symlink("/dev/stdout", Dir.File("sortie.jsonl"));
#endif
        Names = NamesIn(Dir.Path());
    }
    std::string Diagram() const {
        return Dir.File("v.zrw");
    }

    test::TempDir Dir;
    std::vector<std::uint8_t> Bytes;
    bool Linked = false;
    std::vector<std::string> Names;
};

TEST(CliOutputs, RefusedOutputsChangeNothing) {
    Classroom c;
    const std::string jsonlOnly =
        " » refusée : un nom en .jsonl, ou - pour la sortie standard, est "
        "attendu";
    const std::string theInput = " : c'est le schéma lu ; seul --out peut l'écrire à nouveau";
    struct Case {
        std::vector<std::string> Options;
        std::string Message;
    };
    std::vector<Case> cases = {
        {{"--trace", c.Diagram()}, "trace « " + c.Diagram() + jsonlOnly},
        {{"--trace", c.Dir.File("t.json")}, "trace « " + c.Dir.File("t.json") + jsonlOnly},
        {{"--trace", ""}, "trace « " + jsonlOnly},
        {{"--out", c.Dir.File("a.zrw"), "--out", c.Dir.File("b.zrw")},
         "option donnée deux fois : --out"},
        {{"--trace", c.Dir.File("a.jsonl"), "--trace", c.Dir.File("b.jsonl")},
         "option donnée deux fois : --trace"},
        {{"--steps", "2", "--steps", "3"}, "option donnée deux fois : --steps"},
    };
    if (c.Linked) {
        cases.push_back(
            {{"--trace", c.Dir.File("lien.jsonl")}, c.Dir.File("lien.jsonl") + theInput});
        cases.push_back({{"--phases", c.Dir.File("lien.svg")}, c.Dir.File("lien.svg") + theInput});
    }
#ifndef _WIN32
    cases.push_back({{"--trace", c.Dir.File("sortie.jsonl")},
                     c.Dir.File("sortie.jsonl") +
                         " : Ce n'est pas un fichier ordinaire (périphérique ou tube)"});
#endif
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Message);
        std::vector<std::string> args = {"run", c.Diagram(), "--act", "device:1@1"};
        args.insert(args.end(), k.Options.begin(), k.Options.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Err.rfind("zarn-cli : " + k.Message + "\n", 0), 0u) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(test::ReadAll(c.Diagram()), c.Bytes);
        EXPECT_EQ(NamesIn(c.Dir.Path()), c.Names);
    }
    if (!c.Linked) GTEST_SKIP() << "links to the diagram: " << test::kNoSymlinks;
}

TEST(CliOutputs, OutMayWriteTheDiagramOverItself) {
    Classroom c;
    const CliRun r =
        Cli({"run", c.Diagram(), "--act", "device:1@1", "--steps", "3", "--out", c.Diagram()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    auto after = test::EmptyDocument();
    ASSERT_TRUE(ReadDiagramFile(c.Diagram(), *after));
    EXPECT_EQ(after->Cylinders[1].RodPosition, 5);  // out during steps 1 to 3
}

// "-": the trace on standard output, one JSON object a line; the step lines go to standard error.
// The last line holds the diagram the run ends in, as the tree writer puts it on one line.
TEST(CliOutputs, TraceOnStandardOutput) {
    Classroom c;
    const CliRun r = Cli({"run", c.Diagram(), "--act", "device:1@1", "--steps", "2", "--trace", "-",
                          "--expect", "A+", "--out", c.Dir.File("apres.zrw")});
    EXPECT_EQ(r.Status, 1) << r.Err;
    std::istringstream lines(r.Out);
    int count = 0;
    std::string last;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_EQ(line.rfind("{\"step\": " + std::to_string(count + 1) + ", ", 0), 0u) << line;
        last = line;
    }
    EXPECT_EQ(count, 2);
    auto after = test::EmptyDocument();
    ASSERT_TRUE(ReadDiagramFile(c.Dir.File("apres.zrw"), *after));
    std::string diagram;
    ASSERT_TRUE(test::DiagramJsonLineFromTree(*after, diagram));
    EXPECT_EQ(last, "{\"step\": 2, \"warnings\": [], \"diagram\": " + diagram + "}");
    EXPECT_EQ(r.Err.rfind("Pas 1 : vérin A sort (2 → 3)\nPas 2 : vérin A sort (3 → 4)\n", 0), 0u)
        << r.Err;
    EXPECT_NE(r.Err.find("Séquence obtenue : "), std::string::npos);
}

// A coordinate that is not a number runs, but cannot go into the trace: the first step's line is
// refused naming the record and its key, exit status 2, and neither the trace nor --out is left.
TEST(CliOutputs, ATraceRefusesCoordinatesThatAreNotNumbers) {
    Classroom c;
    auto doc = test::EmptyDocument();
    ASSERT_TRUE(DecodeDiagram(c.Bytes, *doc));
    doc->Cylinders[1].PortY[1] = std::numeric_limits<float>::quiet_NaN();
    test::WriteAll(c.Diagram(), EncodeDiagram(*doc));
    for (const std::string& trace : {c.Dir.File("t.jsonl"), std::string("-")}) {
        SCOPED_TRACE(trace);
        const CliRun r = Cli({"run", c.Diagram(), "--steps", "3", "--trace", trace, "--out",
                              c.Dir.File("apres.json")});
        EXPECT_EQ(r.Status, 2);
        EXPECT_NE(r.Err.find("Table « cylinders », enregistrement 1, clé « PortY » : valeur non "
                             "finie, que le JSON ne peut pas représenter."),
                  std::string::npos)
            << r.Err;
        EXPECT_EQ(r.Out.find("\"step\""), std::string::npos) << r.Out;
        EXPECT_EQ(NamesIn(c.Dir.Path()), c.Names);
    }
}

// What was printed and the verdict it carries must reach standard output; otherwise exit status 2
// and the run's files are not put in place.
TEST(CliOutputs, AnOutputStreamThatFailsIsAFailure) {
    Classroom c;
    std::stringstream err;
    std::ostream broken(nullptr);  // every write fails, as on a full disk or a closed output
    const std::vector<std::vector<std::string>> cases = {
        {"check", c.Diagram()},
        {"run", c.Diagram(), "--steps", "2", "--out", c.Dir.File("apres.zrw")},
        {"--help"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        err.str("");
        broken.clear();
        EXPECT_EQ(RunCli(args, broken, err), 2);
        EXPECT_NE(err.str().find("zarn-cli : sortie standard : "), std::string::npos) << err.str();
    }
    EXPECT_FALSE(fs::exists(c.Dir.File("apres.zrw")));
}

// Names and values from outside reach the terminal escaped: none can clear the screen or turn the
// writing around.
TEST(CliOutputs, NamesAndValuesAreShownEscaped) {
    test::TempDir dir;
    const std::string name = dir.File("\x1b[2Jeleve\u202E.zrw");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", name},
          std::vector<std::string>{"convert", name, dir.File("x.svg")},
          std::vector<std::string>{"run", name, "--steps", "\x1b]0;titre\x07"}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Err.find('\x1b'), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("\u202E"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("\\u001B"), std::string::npos) << r.Err;
    }
}

// A stream that runs out of memory at its second line, as any allocation of a long run may.
class MemoryShortBuffer : public std::stringbuf {
  protected:
    int_type overflow(int_type c) override {
        if (c == '\n' && ++lines_ == 2) throw std::bad_alloc();
        return std::stringbuf::overflow(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i)
            if (overflow(traits_type::to_int_type(s[i])) == traits_type::eof()) return i;
        return n;
    }

  private:
    int lines_ = 0;
};

// Out of memory half way through a run: a French message, exit status 2, and none of the files
// begun is left.
TEST(CliOutputs, OutOfMemoryLeavesNoFile) {
    Classroom c;
    MemoryShortBuffer buffer;
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit);
    std::stringstream err;
    const int status = RunCli({"run", c.Diagram(), "--steps", "5", "--trace", c.Dir.File("t.jsonl"),
                               "--out", c.Dir.File("apres.zrw")},
                              out, err);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.str(),
              "zarn-cli : mémoire insuffisante pour terminer ; aucun fichier n'a été écrit\n");
    EXPECT_EQ(NamesIn(c.Dir.Path()), c.Names);
}

// The real program run with `args`, its standard output written to `out` (its standard error is
// the tests'): its exit status, or -1 when it did not start or did not end by itself. Qt keeps some
// memory to the end of the process, which is not what is checked here.
int RunProgram(const std::vector<std::string>& args, const std::string& out = {}) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!out.empty()) program.setStandardOutputFile(QString::fromStdString(out));
    QStringList arguments;
    for (const std::string& arg : args)
        arguments.push_back(QString::fromStdString(arg));
    program.start(QStringLiteral(ZARN_CLI_BINARY), arguments);
    if (!program.waitForFinished(-1) || program.exitStatus() != QProcess::NormalExit) return -1;
    return program.exitCode();
}

// The real program reads, checks and runs without the toolkit, and starts it for what it draws.
TEST(CliOutputs, TheProgramDrawsOnlyWhatItIsAskedTo) {
    Classroom c;
    const std::string out = c.Dir.File("out.txt");
    EXPECT_EQ(RunProgram({"check", c.Diagram()}, out), 0);
    EXPECT_EQ(test::ReadText(out), "Aucun problème trouvé.\n");
    const int graded =
        RunProgram({"run", c.Diagram(), "--act", "device:1@1", "--steps", "3", "--expect", "A+",
                    "--out", c.Dir.File("r.json"), "--phases", c.Dir.File("p.png")},
                   out);
    EXPECT_TRUE(graded == 0 || graded == 1) << graded;
    EXPECT_NE(test::ReadText(out).find("Séquence obtenue : "), std::string::npos)
        << test::ReadText(out);
    EXPECT_EQ(RunProgram({"convert", c.Diagram(), c.Dir.File("v.png")}), 0);
    for (const char* picture : {"p.png", "v.png"})
        EXPECT_FALSE(QImage(QString::fromStdString(c.Dir.File(picture))).isNull()) << picture;
    EXPECT_TRUE(fs::exists(c.Dir.File("r.json")));
}

// Through the POSIX shell, which Windows lacks, as it has no full device (/dev/full), no closing
// of a standard stream (>&-) and no memory limit (ulimit -v).
#ifndef _WIN32
using test::Shell;

// The real program, its standard output on a full device or closed, and short of memory for a
// picture.
TEST(CliOutputs, TheProgramSaysWhatItCouldNotWrite) {
    Classroom c;
    const std::string cli = std::string("ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen '") +
                            ZARN_CLI_BINARY + "' ";
    const std::string err = c.Dir.File("err.txt");
    EXPECT_EQ(Shell(cli + "check '" + c.Diagram() + "' > /dev/full 2> '" + err + "'"), 2);
    EXPECT_NE(test::ReadText(err).find("sortie standard : Disque plein"), std::string::npos)
        << test::ReadText(err);
    EXPECT_EQ(Shell(cli + "run '" + c.Diagram() + "' --steps 3 >&- 2> '" + err + "'"), 2);
    EXPECT_NE(test::ReadText(err).find("sortie standard : "), std::string::npos)
        << test::ReadText(err);
#ifndef ZARN_SANITIZED
    // A 16384 by 16384 picture (1 GB drawn) under address space limits from below the picture
    // to where everything fits: the JPEG is written whole where it may be, or the program says
    // what it lacked memory for and leaves no file. Each run must end by itself; one waiting on a
    // thread that could not be started is killed at the time-out.
    const std::string jpeg = c.Dir.File("grand.jpg");
    const std::string picture = "Mémoire insuffisante pour dessiner l'image de 16384x16384 pixels";
    const std::string encoder = "Mémoire insuffisante pour coder l'image JPEG";
    const auto convert = [&](const char* kilobytes, const std::string& out) {
        return Shell(std::string("ulimit -v ") + kilobytes + "; timeout -s KILL 60 env " + cli +
                     "convert '" + c.Diagram() + "' '" + out + "' --size 16384x16384 2> '" + err +
                     "'");
    };
    struct Limit {
        const char* Kilobytes;
        bool MayBeWritten;
        const std::string& Message;
    };
    for (const Limit& limit : {Limit{"1000000", false, picture}, Limit{"1300000", true, encoder},
                               Limit{"1600000", true, encoder}, Limit{"2000000", true, encoder},
                               Limit{"2050000", true, encoder}, Limit{"2300000", true, encoder},
                               Limit{"2600000", true, encoder}, Limit{"2900000", true, encoder},
                               Limit{"3000000", true, encoder}}) {
        SCOPED_TRACE(limit.Kilobytes);
        const int status = convert(limit.Kilobytes, jpeg);
        if (status == 0 && limit.MayBeWritten) {
            EXPECT_EQ(test::ReadText(err), "");
            EXPECT_EQ(QImageReader(QString::fromStdString(jpeg)).size(), QSize(16384, 16384));
            fs::remove(jpeg);
            continue;
        }
        EXPECT_EQ(status, 2);
        EXPECT_EQ(test::ReadText(err), "zarn-cli : " + jpeg + " : " + limit.Message + "\n");
        EXPECT_FALSE(fs::exists(jpeg));
    }
    // Every picture format draws on the same surface.
    for (const char* name : {"grand.png", "grand.bmp"}) {
        const std::string out = c.Dir.File(name);
        EXPECT_EQ(convert("1000000", out), 2) << name;
        EXPECT_EQ(test::ReadText(err), "zarn-cli : " + out + " : " + picture + "\n");
        EXPECT_FALSE(fs::exists(out)) << name;
    }
#endif
}
#endif

}  // namespace
}  // namespace zarn
