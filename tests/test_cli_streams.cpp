// What zarn-cli prints reaches the terminal escaped, its standard streams never turn into the files
// it writes, and two outputs of one run are never one file.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>

#include "cli_run.h"
#include "document/printable_text.h"
#include "fixtures.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
#ifndef _WIN32
using test::Shell;
#endif

TEST(PrintableText, ShowsWhatATerminalWouldActUponAsEscapes) {
    const struct {
        const char* Text;
        const char* Shown;
    } cases[] = {
        {"Vérin A → 3", "Vérin A → 3"},
        {"\x1b[2J\x1b]0;pwned\x07", "\\u001B[2J\\u001B]0;pwned\\u0007"},
        {"a\x7f", "a\\u007F"},
        // The 8-bit command introducer, as UTF-8 and as a lone byte.
        {"a\xc2\x9b"
         "31m",
         "a\\u009B31m"},
        {"a\x9b"
         "31m",
         "a\\x9B31m"},
        // A name in an older encoding, from an old USB stick.
        {"\xff\xe9t\xe9.zrw", "\\xFF\\xE9t\\xE9.zrw"},
        // Forms a lenient decoder would take for U+009B or a surrogate; a lead byte cut short.
        {"\xe0\x82\x9b", "\\xE0\\x82\\x9B"},
        {"\xc1\x9b", "\\xC1\\x9B"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"fin\xe2\x80", "fin\\xE2\\x80"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        // Writing turned around; characters of four bytes kept.
        {"\u202Eelif", "\\u202Eelif"},
        {"\u2066x\u2069", "\\u2066x\\u2069"},
        {"\U0001F600 ok", "\U0001F600 ok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.Text), c.Shown) << c.Shown;
    EXPECT_EQ(PrintableText("ééé", 2), "éé…");
}

// The double-acting example, its cylinder's label and a written sequence carrying terminal
// commands.
std::string HostileLabels() {
    std::string json =
        test::ReadText((fs::path(ZARN_EXAMPLES_DIR) / "verin-double-effet.json").string());
    const auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = json.find(from);
        if (at == std::string::npos) throw std::runtime_error("exemple changé : " + from);
        json.replace(at, from.size(), to);
    };
    replace("\"Vérin A\"", "\"Vérin \\u001b[5mA\"");
    replace("\"Sortie\"", "\"A+\\u001b[31mA-\"");
    return json;
}

// Neither the step lines, the sequences nor the verdicts let a label or an --expect value reach
// the terminal raw.
TEST(CliOutputs, GradingLinesShowLabelsAndExpectedSequenceEscaped) {
    test::TempDir dir;
    const std::string diagram = dir.File("d.json");
    test::WriteText(diagram, HostileLabels());
    const std::vector<std::string> run = {"run", diagram, "--act", "device:1@1", "--steps", "12"};
    const std::vector<std::vector<std::string>> extra = {
        {},
        {"--expect",
         "\x1b[2J\x1b]0;pwned\x07"
         "A+ A-"},
        {"--expect", "A\xc2\x9b+ A-"},
        {"--expect", "A\x9b+ A-"},
    };
    for (const auto& options : extra) {
        std::vector<std::string> args = run;
        args.insert(args.end(), options.begin(), options.end());
        SCOPED_TRACE(PrintableText(args.back()));
        const CliRun r = Cli(args);
        for (const std::string* text : {&r.Out, &r.Err}) {
            EXPECT_EQ(text->find_first_of("\x1b\x07\x9b"), std::string::npos) << *text;
            EXPECT_EQ(text->find("\xc2\x9b"), std::string::npos) << *text;
        }
    }
}

// Any two of --out, --trace and --phases that reach one file, by a link (its target there or not
// yet), a linked folder or a second name of the file, are refused before the first step; nothing
// is written.
TEST(CliOutputs, TwoOutputsThatAreOneFileAreRefused) {
    using MakeFiles = void (*)(const fs::path&);
    const struct {
        const char* Case;
        MakeFiles Make;
        std::vector<std::string> Options;
        const char* Message;
    } cases[] = {
        {"link to a trace not yet there",
         [](const fs::path& d) { test::MakeSymlink("t.jsonl", d / "o.json"); },
         {"--trace", "t.jsonl", "--out", "o.json"},
         "--out o.json et --trace t.jsonl désignent un même fichier"},
        {"link to an old trace",
         [](const fs::path& d) { test::MakeSymlink("vieille.jsonl", d / "o.json"); },
         {"--trace", "vieille.jsonl", "--out", "o.json"},
         "--out o.json et --trace vieille.jsonl désignent un même fichier"},
        {"second name of the picture",
         [](const fs::path& d) { fs::create_hard_link(d / "p.svg", d / "dur.json"); },
         {"--out", "dur.json", "--phases", "p.svg"},
         "--out dur.json et --phases p.svg désignent un même fichier"},
        {"trace linked to the picture",
         [](const fs::path& d) { test::MakeSymlink("p.svg", d / "p.jsonl"); },
         {"--phases", "p.svg", "--trace", "p.jsonl"},
         "--trace p.jsonl et --phases p.svg désignent un même fichier"},
        {"through a linked folder",
         [](const fs::path& d) {
             test::MakeSymlink(".", d / "ici", true);
             test::MakeSymlink("ici/t.jsonl", d / "o.json");
         },
         {"--trace", "ici/t.jsonl", "--out", "o.json"},
         "--out o.json et --trace ici/t.jsonl désignent un même fichier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        test::TempDir dir;
        const fs::path d = dir.Path();
        test::WriteAll(
            dir.File("d.json"),
            test::ReadAll((fs::path(ZARN_EXAMPLES_DIR) / "verin-double-effet.json").string()));
        test::WriteText(dir.File("vieille.jsonl"), "{}\n");
        test::WriteText(dir.File("p.svg"), "<svg/>\n");
        if (!test::MakeSymlink("p.svg", d / "essai")) GTEST_SKIP() << test::kNoSymlinks;
        c.Make(d);
        std::vector<std::string> args = {"run", dir.File("d.json"), "--steps", "3"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        // The names as the user types them, in the folder.
        const fs::path here = fs::current_path();
        fs::current_path(d);
        const CliRun r = Cli(args);
        fs::current_path(here);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
        EXPECT_FALSE(fs::exists(d / "t.jsonl"));
        EXPECT_EQ(test::ReadText(dir.File("vieille.jsonl")), "{}\n");
        EXPECT_EQ(test::ReadText(dir.File("p.svg")), "<svg/>\n");
    }
}

// Through the POSIX shell: closed streams (>&-, 2>&-) and a reader that goes away (| head).
#ifndef _WIN32
// A run started with a standard stream closed writes its files, not its lines into them; a
// closed standard output is still a failure, with nothing put in place.
TEST(CliOutputs, ClosedStandardStreamsNeverBecomeFiles) {
    const struct {
        const char* Case;
        const char* Options;
        const char* Redirections;
        int Status;
        bool OutWritten;     // else d.json as it was and no o.json
        bool Small = false;  // an empty diagram, whose trace fits in the output's buffer
    } cases[] = {
        {"output closed, diagram over itself", "--out d.json", ">&-", 2, false},
        {"output closed, trace on it", "--trace - --out o.json", ">&-", 2, false},
        // A trace shorter than the output's buffer, which takes it without a word until flushed.
        {"output closed, a short trace on it", "--trace - --out o.json", ">&-", 2, false, true},
        {"error closed, trace on output", "--trace - --out d.json", "2>&- >trace.jsonl", 0, true},
        {"input closed", "--out o.json", "<&- >lignes.txt", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        test::TempDir dir;
        const std::string diagram = dir.File("d.json");
        const auto original =
            c.Small
                ? std::vector<std::uint8_t>{'{', '}'}
                : test::ReadAll((fs::path(ZARN_EXAMPLES_DIR) / "verin-double-effet.json").string());
        test::WriteAll(diagram, original);
        const std::string command =
            "cd \"" + dir.Path().string() + "\" && ASAN_OPTIONS=detect_leaks=0 \"" +
            ZARN_CLI_BINARY + "\" run d.json --steps 3 " + (c.Small ? "" : "--act device:1@1 ") +
            c.Options + " " + c.Redirections + " 2>>err.txt";
        EXPECT_EQ(Shell(command), c.Status) << test::ReadText(dir.File("err.txt"));
        if (c.Status == 2) {
            EXPECT_NE(test::ReadText(dir.File("err.txt")).find("sortie standard : Sortie fermée"),
                      std::string::npos)
                << test::ReadText(dir.File("err.txt"));
        }
        const std::string written = std::string(c.Options).find("o.json") != std::string::npos
                                        ? dir.File("o.json")
                                        : diagram;
        if (!c.OutWritten) {
            EXPECT_EQ(test::ReadAll(diagram), original);
            EXPECT_FALSE(fs::exists(dir.File("o.json")));
            continue;
        }
        // The diagram after the run, as JSON: never a step line.
        const std::string json = test::ReadText(written);
        EXPECT_EQ(json.rfind("{", 0), 0u) << json.substr(0, 80);
        EXPECT_EQ(json.find("Pas 1"), std::string::npos);
        if (std::string(c.Options).find("--trace -") != std::string::npos) {
            EXPECT_EQ(test::ReadText(dir.File("trace.jsonl")).rfind("{\"step\": 1, ", 0), 0u);
        }
    }
}

// A trace on standard output into a pipe that closes early ends with the message and status 2,
// not silently by a signal, and puts no file in place.
TEST(CliOutputs, AReaderThatGoesAwayIsAFailedWrite) {
    test::TempDir dir;
    test::WriteAll(
        dir.File("d.json"),
        test::ReadAll((fs::path(ZARN_EXAMPLES_DIR) / "verin-double-effet.json").string()));
    const std::string command =
        "cd \"" + dir.Path().string() + "\" && ASAN_OPTIONS=detect_leaks=0 \"" + ZARN_CLI_BINARY +
        "\" run d.json --steps 3000 --trace - --out o.json 2>err.txt | head -c 100 >/dev/null; "
        "exit ${PIPESTATUS[0]}";
    EXPECT_EQ(Shell(command), 2);
    const std::string err = test::ReadText(dir.File("err.txt"));
    // Said once, as the last line.
    EXPECT_EQ(err.substr(err.rfind('\n', err.size() - 2) + 1),
              "zarn-cli : sortie standard : Sortie fermée par le programme qui la lisait\n")
        << err.substr(err.size() > 400 ? err.size() - 400 : 0);
    EXPECT_FALSE(fs::exists(dir.File("o.json")));
}
#endif

}  // namespace
}  // namespace zarn
