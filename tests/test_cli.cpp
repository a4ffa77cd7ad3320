/*
 * Runs the command line program on files in temporary folders and checks its exit status, its two
 * output streams and the files it leaves. Inputs are made by encoding a document or writing bytes
 * and text directly; results are read back as bytes, text or images. Most tests go through the Cli
 * helper, which takes the arguments and returns Status, Out and Err, while one calls RunCli itself
 * to count starts of the toolkit. Status 0 means done, 1 that check found problems, and 2 that the
 * command could not be carried out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>

#include <QImage>

#include "cli/cli.h"
#include "cli_run.h"
#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "export/emf_export.h"
#include "export/output_formats.h"
#include "fixtures.h"

namespace zarn {
namespace {

using test::Cli;
using test::CliRun;
using test::ReadAll;
using test::ReadText;
using test::TempDir;
using test::WriteAll;
using test::WriteText;

// Goes from binary to JSON, to binary and to JSON again. The byte comparison shows that JSON loses
// nothing of the sample, and the second JSON file must equal the first.
TEST(Cli, ConvertsZrwToJsonAndBackByteForByte) {
    TempDir dir;
    const auto original = EncodeDiagram(*test::SampleDiagram());
    WriteAll(dir.File("a.zrw"), original);
    ASSERT_EQ(Cli({"convert", dir.File("a.zrw"), dir.File("a.json")}).Status, 0);
    // The extension is in capitals to show that the output format is recognised whatever its case,
    // and the next conversion reads the same name as input.
    ASSERT_EQ(Cli({"convert", dir.File("a.json"), dir.File("b.ZRW")}).Status, 0);
    EXPECT_EQ(ReadAll(dir.File("b.ZRW")), original);
    ASSERT_EQ(Cli({"convert", dir.File("b.ZRW"), dir.File("b.json")}).Status, 0);
    EXPECT_EQ(ReadText(dir.File("b.json")), ReadText(dir.File("a.json")));
}

TEST(Cli, FailuresTouchNoOutputFile) {
    TempDir dir;
    // Three bytes end long before a diagram does, so decoding has to stop with an error instead of
    // reading past the end.
    WriteAll(dir.File("bad.zrw"), {5, 0, 0});
    // Valid JSON, but the memory has X and no Y: the message must name the missing key.
    WriteText(dir.File("bad.json"), R"({"memories": [{"X": 1}]})");
    // Used in two ways: as an existing output that a failed conversion must leave as it was, and
    // as an input that is not JSON.
    WriteText(dir.File("old.json"), "ancien");
    // Each entry pairs the arguments with a part of the expected message. Two of them also fix the
    // order of the checks: new.txt is refused for its format although bad.json is itself invalid,
    // and bad.txt for its format although no such file exists.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"convert", dir.File("absent.zrw"), dir.File("new.json")},
         "absent.zrw : Fichier introuvable"},
        {{"convert", dir.File("bad.zrw"), dir.File("new.json")},
         "Lecture au-delà de la fin de fichier"},
        {{"convert", dir.File("bad.zrw"), dir.File("old.json")},
         "Lecture au-delà de la fin de fichier"},
        {{"convert", dir.File("bad.json"), dir.File("new.zrw")}, "clé « Y » : valeur manquante"},
        {{"convert", dir.File("bad.json"), dir.File("new.txt")}, "format de sortie inconnu"},
        {{"convert", dir.File("old.json"), dir.File("new.zrw")}, "JSON illisible"},
        {{"convert", dir.File("bad.txt"), dir.File("new.zrw")}, "Format d'entrée inconnu"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[1] + " -> " + args[2]);
        const CliRun r = Cli(args);
        EXPECT_NE(r.Status, 0);
        EXPECT_NE(r.Err.find(message), std::string::npos) << r.Err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("new.json")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("new.zrw")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("new.txt")));
        EXPECT_EQ(ReadText(dir.File("old.json")), "ancien");
    }
    // The three files written above are still the only ones, so a temporary file left behind by a
    // failed conversion would be noticed as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              3);
}

// Diagrams that load but cannot be drawn as asked: every picture format refuses them and writes
// nothing.
TEST(Cli, PicturesRefusedForUndrawableDiagrams) {
    TempDir dir;
    auto nan = test::SampleDiagram();
    // NaN and infinity survive encoding and loading, so it is the drawing step that has to refuse
    // them, naming the element and its number.
    nan->PowerSupplies[1].Y = std::numeric_limits<float>::quiet_NaN();
    WriteAll(dir.File("nan.zrw"), EncodeDiagram(*nan));
    auto inf = test::SampleDiagram();
    inf->Cylinders[1].X = -std::numeric_limits<float>::infinity();
    WriteAll(dir.File("inf.zrw"), EncodeDiagram(*inf));
    // One supply far out: the picture grown to hold it would be 16025 pixels square.
    auto far = test::EmptyDocument();
    AddPowerSupply(*far, 16000, 16000);
    WriteAll(dir.File("far.zrw"), EncodeDiagram(*far));

    const std::string notANumber = "Schéma impossible à dessiner : ";
    // No size is given in the loop below, so the picture grows to the far supply: 16000 becomes
    // 16025 pixels each way, and the message suggests setting a size.
    const std::string tooLarge =
        "Le schéma s'étend sur 16025x16025 pixels : image trop grande, donnez sa taille avec "
        "--size LxH";
    struct Case {
        std::string input, message;
    };
    const std::vector<Case> cases = {
        {"nan.zrw", notANumber + "alimentation de puissance 1 : coordonnée qui n'est pas un "
                                 "nombre fini."},
        {"inf.zrw", notANumber + "vérin 1 : coordonnée qui n'est pas un nombre fini."},
        {"far.zrw", tooLarge},
    };
    for (const Case& c : cases) {
        for (const char* extension : {".svg", ".png", ".jpg", ".bmp", ".emf", ".pdf"}) {
            // Vectors fit any extent on their page.
            if (c.input == "far.zrw" &&
                (std::string(extension) == ".svg" || std::string(extension) == ".pdf"))
                continue;
            SCOPED_TRACE(c.input + " -> " + extension);
            const std::string out = dir.File(std::string("out") + extension);
            const CliRun r = Cli({"convert", dir.File(c.input), out});
            // A refusal is status 2; status 1 is kept for problems found by check.
            EXPECT_EQ(r.Status, 2);
            // After the checker's warnings, if any, the refusal.
            const std::string refusal = "zarn-cli : " + out + " : " + c.message + "\n";
            EXPECT_TRUE(r.Err.ends_with(refusal)) << r.Err;
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
    // The size asked for is drawn, the far supply outside it.
    ASSERT_EQ(
        Cli({"convert", dir.File("far.zrw"), dir.File("far.png"), "--size", "200x100"}).Status, 0);
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("far.png"))).size(), QSize(200, 100));
}

// Separates the three outcomes of check: 0 with nothing to report, 1 with the list of problems on
// standard output, 2 when the file cannot be read or the command line is wrong.
TEST(Cli, CheckExitStatus) {
    TempDir dir;
    auto doc = test::EmptyDocument();
    ASSERT_TRUE(ReadDiagramJson(
        ReadText(std::filesystem::path(ZARN_EXAMPLES_DIR "/cycle-aller-retour.json").string()),
        *doc));
    WriteAll(dir.File("bon.zrw"), EncodeDiagram(*doc));
    // Outside the range of 2 to 9 that the report quotes.
    doc->Cylinders[1].RodPosition = 12;
    // One edit that gives two lines in the report: the power line now ends at cylinder 3, which
    // does not exist, and port 1 of cylinder 1 is left without a line. That is why three edits add
    // up to four problems.
    doc->PowerLines[2].End.EndIndex = 3;  // leaves the cylinder's port 1 open
    doc->SignalDevices[3].Y = 60;         // above the cylinder: no rod reaches it
    WriteAll(dir.File("faux.zrw"), EncodeDiagram(*doc));

    CliRun sound = Cli({"check", dir.File("bon.zrw")});
    EXPECT_EQ(sound.Status, 0);
    EXPECT_EQ(sound.Out, "Aucun problème trouvé.\n");

    CliRun faulty = Cli({"check", dir.File("faux.zrw")});
    EXPECT_EQ(faulty.Status, 1);
    // The whole text is compared, so the order of the problems, their wording and the final count
    // are all fixed here.
    EXPECT_EQ(faulty.Out,
              "vérin 1 : position de tige 12 (attendu de 2 à 9)\n"
              "ligne de puissance 2 : extrémité : vérin 3 (inexistant) ne prend pas de ligne de "
              "puissance ici\n"
              "organe de signal 3 : capteur à galet « a1 » hors de portée : aucune tige de vérin "
              "ne l'atteint (à placer le long de la course d'une tige, dessous pour un vérin "
              "horizontal, à droite pour un vérin vertical)\n"
              "vérin 1 : vérin « A » sans ligne de puissance à l'orifice 1 : l'air n'y arrive "
              "jamais\n"
              "4 problèmes trouvés.\n");

    CliRun unreadable = Cli({"check", dir.File("absent.zrw")});
    EXPECT_EQ(unreadable.Status, 2);
    EXPECT_NE(unreadable.Err.find("Fichier introuvable"), std::string::npos);

    // A missing file name and an unknown command are both command line errors, hence 2 and not 1.
    EXPECT_EQ(Cli({"check"}).Status, 2);
    EXPECT_EQ(Cli({"frobnicate", "x"}).Status, 2);
}

// A file that holds more than its diagram is read as before, with one warning line on standard
// error naming it (escaped) and what a save would not keep; the exit status stays the command's.
TEST(Cli, AFileWithMoreThanItsDiagramIsReadWithAWarning) {
    TempDir dir;
    const auto good = EncodeDiagram(*test::SampleDiagram());
    // Works on a copy, so each file is the same good diagram followed by its own extra bytes.
    auto tail = [&](std::vector<std::uint8_t> extra) {
        auto bytes = good;
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        return bytes;
    };
    // The name holds an escape character followed by "[2J", which a terminal would take as a
    // command. The hexadecimal escape ends at the bracket, as that is not a hexadecimal digit.
    const std::string name = dir.File("plus\x1b[2J.zrw");
    const std::string shown = dir.File("plus\\u001B[2J.zrw");
    WriteAll(dir.File("net.zrw"), good);
    WriteAll(name, tail({1, 2, 3}));
    WriteAll(dir.File("bloc.zrw"),
             tail({'Z', 'R', 'W', 'X', 1, 0, 'n', 'o', 't', 'e', 0, 0, 0, 0}));
    // The reference run: the same diagram without extra bytes. Its status is not assumed, since
    // the sample may have problems of its own to report.
    const CliRun clean = Cli({"check", dir.File("net.zrw")});
    const std::string unread =
        "Ce fichier contient des données que cette version de Zarn ne lit pas : ";
    // For check the warning is the complete standard error, while for the other commands it is a
    // part to be found in it. The grade command is given the folder, so its warning must name the
    // file.
    const struct {
        std::vector<std::string> args;
        std::string warning;
    } cases[] = {
        {{"check", name},
         "zarn-cli : " + shown + " : avertissement : " + unread +
             "3 octets après la dernière table. Elles seront perdues si le schéma est enregistré "
             "dans ce fichier.\n"},
        {{"check", dir.File("bloc.zrw")},
         "zarn-cli : " + dir.File("bloc.zrw") + " : avertissement : " + unread +
             "le bloc « note » de la section d'extension. Elles seront perdues si le schéma est "
             "enregistré dans ce fichier.\n"},
        {{"list", name}, "avertissement : " + unread + "3 octets"},
        {{"convert", name, dir.File("net.json")}, "avertissement : " + unread + "3 octets"},
        {{"grade", dir.Path().string()}, "bloc.zrw : avertissement : " + unread + "le bloc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CliRun r = Cli(c.args);
        if (c.args[0] == "check") {
            // Extra data changes neither the verdict nor the report, only standard error.
            EXPECT_EQ(r.Status, clean.Status);
            EXPECT_EQ(r.Out, clean.Out);
            EXPECT_EQ(r.Err, c.warning);
        } else {
            EXPECT_EQ(r.Status, 0) << r.Err;
            EXPECT_NE(r.Err.find(c.warning), std::string::npos) << r.Err;
        }
    }
    // Without extra bytes there is no warning, so the ones above come from the added data.
    EXPECT_EQ(clean.Err, "");
}

TEST(Cli, PicturesOfADiagram) {
    TempDir dir;
    auto doc = test::SampleDiagram();
    AddPowerSupply(*doc, 1500, 900);  // beyond the default 800 x 600
    WriteAll(dir.File("a.zrw"), EncodeDiagram(*doc));

    ASSERT_EQ(Cli({"convert", dir.File("a.zrw"), dir.File("a.svg")}).Status, 0);
    const std::string svg = ReadText(dir.File("a.svg"));
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    EXPECT_EQ(svg.rfind("<?xml version =\"1.0\" encoding=\"ISO-8859-1\"", 0), 0u);
    // "</svg>" has six characters and the line end two, so the last eight are the whole closing
    // line.
    EXPECT_EQ(svg.substr(svg.size() - 8), "</svg>\r\n");

    ASSERT_EQ(Cli({"convert", dir.File("a.zrw"), dir.File("a.png")}).Status, 0);
    QImage grown(QString::fromStdString(dir.File("a.png")));
    // No size was given, so the picture must reach past the supply at (1500, 900).
    EXPECT_GT(grown.width(), 1500);
    EXPECT_GT(grown.height(), 900);

    ASSERT_EQ(Cli({"convert", dir.File("a.zrw"), dir.File("b.png"), "--size", "320x200", "--mono",
                   "--zoom", "2"})
                  .Status,
              0);
    QImage small(QString::fromStdString(dir.File("b.png")));
    // A given size is final: the picture neither grows to the far supply nor doubles with the zoom
    // of 2.
    EXPECT_EQ(small.size(), QSize(320, 200));

    // Covers values out of range, text that is not a number, an option without its value, an
    // incomplete size, a zero side, a side that is too large and an unknown option.
    const std::vector<std::vector<std::string>> refused = {
        {"--zoom", "0"},   {"--zoom", "abc"},      {"--zoom"},    {"--size", "10x"},
        {"--size", "0x5"}, {"--size", "99999x10"}, {"--couleur"},
    };
    for (const auto& extra : refused) {
        std::vector<std::string> args = {"convert", dir.File("a.zrw"), dir.File("c.png")};
        // Added to a command that is valid without them, so the extra arguments are the only
        // reason for the refusal.
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Status, 2) << extra[0];
        EXPECT_NE(r.Err.find("zarn-cli : "), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir.File("c.png")));
    }
}

// The zoom as a French user types it and as scripts write it; on a French desktop both.
TEST(Cli, NumberOptionsTakeAPointOrACommaOnAFrenchDesktop) {
    test::FrenchLocale french;
    // The locale may not be installed on the machine; the test is then skipped rather than passed
    // without having checked anything.
    if (!french.Active()) GTEST_SKIP() << "locale fr_FR.UTF-8 absente";
    TempDir dir;
    WriteAll(dir.File("a.zrw"), EncodeDiagram(*test::SampleDiagram()));
    for (const char* zoom : {"1.5", "1,5"}) {
        const CliRun r = Cli({"convert", dir.File("a.zrw"), dir.File(std::string(zoom) + ".png"),
                              "--zoom", zoom, "--size", "400x300"});
        EXPECT_EQ(r.Status, 0) << r.Err;
    }
    // Both spellings must mean the same zoom. Reading "1,5" as 1 would still succeed, but the
    // pictures would differ.
    EXPECT_EQ(ReadAll(dir.File("1.5.png")), ReadAll(dir.File("1,5.png")));
    // The whole text has to be one number: a second separator, a space or a trailing letter
    // refuses it, even where a valid number comes first.
    for (const char* zoom : {"1.5.", "1,5,", "1.5,0", "1 5", "1,5x"}) {
        const CliRun r = Cli({"convert", dir.File("a.zrw"), dir.File("c.png"), "--zoom", zoom});
        EXPECT_EQ(r.Status, 2) << zoom;
        EXPECT_NE(r.Err.find("un nombre de 0.1 à 10 est attendu"), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.png")));
}

// The metafile takes the zoom and the size like the bitmaps, one row taller, always in black and
// white; without a size it grows to hold the diagram.
TEST(Cli, MetafileOfADiagram) {
    TempDir dir;
    auto doc = test::SampleDiagram();
    AddPowerSupply(*doc, 1500, 900);
    WriteAll(dir.File("a.zrw"), EncodeDiagram(*doc));
    // Reads the bounds rectangle from the metafile header: four 32-bit integers, low byte first,
    // at bytes 8 to 23, in the order left, top, right, bottom.
    const auto boundsOf = [](const std::vector<std::uint8_t>& emf) {
        std::vector<int> bounds;
        for (std::size_t at = 8; at < 24; at += 4)
            bounds.push_back(emf[at] | emf[at + 1] << 8 | emf[at + 2] << 16 | emf[at + 3] << 24);
        return bounds;
    };

    ASSERT_EQ(Cli({"convert", dir.File("a.zrw"), dir.File("a.emf")}).Status, 0);
    const std::vector<int> grown = boundsOf(ReadAll(dir.File("a.emf")));
    EXPECT_GT(grown[2], 1500);
    EXPECT_GT(grown[3], 900);

    // Both rounds compare with the same reference, so --mono must make no difference to a
    // metafile.
    for (const bool mono : {false, true}) {
        std::vector<std::string> args = {
            "convert", dir.File("a.zrw"), dir.File("b.emf"), "--size", "320x200", "--zoom", "2"};
        if (mono) args.push_back("--mono");
        ASSERT_EQ(Cli(args).Status, 0);
        // The command asks for a height of 200 and the direct call for 201, which is the
        // additional row.
        ASSERT_TRUE(WriteEmf(*doc, 2.0f, 320, 201, dir.File("c.emf")));
        EXPECT_EQ(ReadAll(dir.File("b.emf")), ReadAll(dir.File("c.emf"))) << mono;
        // The bounds include their last pixel: 0 to 319 is 320 columns and 0 to 200 is 201 rows.
        EXPECT_EQ(boundsOf(ReadAll(dir.File("b.emf"))), std::vector<int>({0, 0, 319, 200}));
    }
}

// A monochrome control line is drawn with whatever ink it finds. With nothing else in the diagram
// to set the ink first, the picture itself has to start from black.
TEST(Cli, MonochromePictureOfControlLinesAlone) {
    TempDir dir;
    auto doc = test::EmptyDocument();
    test::AddLine(*doc, false, {{100, 100}, {300, 100}, {300, 250}}, {}, {});
    WriteAll(dir.File("a.zrw"), EncodeDiagram(*doc));
    ASSERT_EQ(Cli({"convert", dir.File("a.zrw"), dir.File("a.png"), "--mono"}).Status, 0);
    const QImage image(QString::fromStdString(dir.File("a.png")));
    // One corner, one point on the horizontal segment and one on the vertical. The mask drops the
    // alpha byte so that only the colour is compared.
    for (const auto& [x, y] : {std::pair{100, 100}, {200, 100}, {300, 200}})
        EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, 0x000000u) << x << "," << y;
}

// The usage names the formats of each option as the table of formats has them, and the exit
// status rule.
TEST(Cli, UsageNamesTheFormatsOfEachCommand) {
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.Status, 0);
    // Leading spaces and line ends are part of the search, so these are whole lines of the usage,
    // except the last, which is only the start of one.
    for (const char* line : {
             "      convertit un schéma (.zrw, .json) en .zrw, .json, .svg, .png, .jpg, .bmp, .emf "
             "ou .pdf\n",
             "      options des images .png, .jpg, .bmp et .emf (toujours en noir et blanc) :\n",
             "      .pdf : une page A4 à l'italienne, en noir et blanc, le schéma ajusté à la "
             "page\n",
             "        --out SORTIE         le schéma après le dernier pas (.zrw ou .json)\n",
             "        --phases DIAG.svg|DIAG.png  le diagramme des phases de la course\n",
             "  code de retour de chaque commande : 0 fait ; 1 ",
         })
        EXPECT_NE(help.Out.find(line), std::string::npos) << line << "\n" << help.Out;
    // No argument gets it on standard error; a wrong command line one line, the reason.
    const CliRun none = Cli({});
    EXPECT_EQ(none.Status, 2);
    // The same text as --help, but on the other stream and with status 2, because nothing was
    // asked for.
    EXPECT_EQ(none.Err, help.Out);
    const CliRun wrong = Cli({"convertir"});
    EXPECT_EQ(wrong.Status, 2);
    EXPECT_EQ(wrong.Err,
              "zarn-cli : commande inconnue : convertir (convert, check, list, run ou grade ; "
              "zarn-cli --help pour l'utilisation)\n");
}

// Only a command that draws starts the toolkit: a grader running `check` or `run` over a folder,
// one process a file, does not pay for its start and end each time.
TEST(Cli, OnlyCommandsThatDrawStartTheToolkit) {
    TempDir dir;
    const std::string a = dir.File("a.zrw");
    WriteAll(a, EncodeDiagram(*test::SampleDiagram()));
    struct Case {
        std::vector<std::string> args;
        bool draws;
    };
    // The run command appears twice: writing the last state and a trace needs no drawing, while
    // the phase diagram does.
    std::vector<Case> cases = {
        {{"check", a}, false},
        {{"run", a, "--steps", "2", "--expect", "A+", "--out", dir.File("r.json"), "--trace",
          dir.File("t.jsonl")},
         false},
        {{"run", a, "--steps", "2", "--phases", dir.File("p.svg")}, true},
        {{"--help"}, false},
    };
    // One conversion for each output format in the table, with the expectation taken from its
    // kDrawn flag, so a format added later is covered without a change here.
    for (const OutputFormat& f : OutputFormats())
        cases.push_back(
            {{"convert", a, dir.File("b" + std::string(f.Extension))}, (f.Uses & kDrawn) != 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        int started = 0;
        std::ostringstream out, err;
        // The callback counts starts. Status 1 is accepted because a command may report on the
        // diagram, but 2 would mean that it had not run.
        EXPECT_LE(RunCli(c.args, out, err, [&] { ++started; }), 1) << err.str();
        // Exactly one start for a command that draws: a second one fails as much as none.
        EXPECT_EQ(started, c.draws ? 1 : 0);
    }
}

TEST(Cli, ExamplesAreSound) {
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(ZARN_EXAMPLES_DIR)) {
        // Other files may lie in the examples folder; only the JSON diagrams are checked.
        if (e.path().extension() != ".json") continue;
        ++seen;
        const CliRun r = Cli({"check", e.path().string()});
        EXPECT_EQ(r.Status, 0) << e.path().filename() << "\n" << r.Out << r.Err;
    }
    // An empty folder would let the loop pass without checking a single example.
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace zarn
