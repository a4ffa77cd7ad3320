// The displacement-step diagram and zarn-cli's grading: what the diagram shows of a run, the SVG
// and PNG it is written as, and the exit status of `run --expect`.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "cli/cli.h"
#include "cli_run.h"
#include "document/constructors.h"
#include "document/json_codec.h"
#include "drawing/qt_paint.h"
#include "export/phase_diagram.h"
#include "export/xml_check.h"
#include "fixtures.h"
#include "random_diagram.h"
#include "simulation/execution.h"
#include "simulation/phase_history.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;

// The two-cylinder example starts on a click of device 4 and carries its expected sequence as a
// label. kCycle starts on device 1 and carries no sequence, so the tests below pick both the click
// and the expected grading by file.
const std::string kSequencer =
    (fs::path(ZARN_EXAMPLES_DIR) / "sequenceur-deux-verins.json").string();
const std::string kCycle = (fs::path(ZARN_EXAMPLES_DIR) / "cycle-aller-retour.json").string();
// Diagrams and command output write a retraction with U+2212, while labels and --expect also
// accept the ASCII hyphen. Expected outputs must be built with this constant, since a plain "-"
// would not compare equal.
const std::string kMinus = "\u2212";

// The texts keep the order of d.Shapes. Callers depend on it: they read the lines under the title
// by index and compare the positions of row captions.
std::vector<std::string> Texts(const PhaseDiagram& d) {
    std::vector<std::string> texts;
    for (const PhaseShape& s : d.Shapes)
        if (s.Kind == PhaseShapeKind::Text) texts.push_back(s.Text);
    return texts;
}

// The match is on the whole text, so a caption that merely contains the words does not count.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Start records the state at step 0 and the loop adds one record a step. The start button is
// clicked in step 2, between StartClockStep and ClockStep, which matches "--act device:4@2" on the
// command line; the test that compares a file written by the CLI with this run needs the two to
// agree. With 0 or 1 steps the click is not reached. Failure to read throws because a gtest ASSERT
// cannot be used in a function that returns a value.
RunHistory SequencerRun(int steps) {
    auto doc = test::EmptyDocument();
    if (Status s = ReadDiagramJson(test::ReadText(kSequencer), *doc); !s)
        throw std::runtime_error(s.Message());
    NoObserver observer;
    RunHistory h;
    h.Start(*doc);
    for (int step = 1; step <= steps; ++step) {
        StartClockStep(*doc, observer);
        if (step == 2) ClickSignalDevice(*doc, observer, 4);
        ClockStep(*doc, observer);
        h.Record(*doc);
    }
    return h;
}

TEST(PhaseDiagram, ShowsTheSequenceARowPerCylinderAndBarsBelow) {
    const PhaseDiagram d = LayOutPhaseDiagram(SequencerRun(30));
    EXPECT_EQ(d.Sequence, "A+ B+ A" + kMinus + " B" + kMinus);
    const std::vector<std::string> texts = Texts(d);
    for (const std::string& t :
         {"Séquence : A+ B+ A" + kMinus + " B" + kMinus, std::string("Vérin A"),
          std::string("Vérin B"), std::string("Distributeur 1 : position 2"),
          std::string("Distributeur 2 : position 2"), std::string("a0"), std::string("b1"),
          std::string("Départ"), std::string("Séquenceur 1 : étape"), std::string("0"),
          std::string("30"), std::string("A+"), "B" + kMinus})
        EXPECT_TRUE(Has(texts, t)) << t;
    // The rods' paths: one thick segment a step for each cylinder.
    const auto thick = std::count_if(d.Shapes.begin(), d.Shapes.end(), [](const PhaseShape& s) {
        // A width above 2 sets the rod paths apart from the thinner lines. The count below is
        // exact, so any other line drawn this thick would break the test.
        return s.Kind == PhaseShapeKind::Line && s.Width > 2;
    });
    EXPECT_EQ(thick, 2 * 30);
    // Bars: start pressed once, each valve switched twice, sensors a0 a1 b1 each reached.
    const auto bars = std::count_if(d.Shapes.begin(), d.Shapes.end(), [](const PhaseShape& s) {
        return s.Kind == PhaseShapeKind::Box;
    });
    // This is a lower bound of six, because sensors may be reached more than once during the
    // cycle.
    EXPECT_GE(bars, 1 + 2 + 3);
    // Only black, white and greys.
    for (const PhaseShape& s : d.Shapes)
        EXPECT_TRUE(s.Grey >= 0 && s.Grey <= 255);
}

// The rows in the diagram's own words: each element with a label beside it is captioned by it,
// the others as before; memories have a row each, after the sensors and before the sequencers.
TEST(PhaseDiagram, RowsReadTheLabelsAndMemoriesShowWhileSet) {
    // Device numbers run over all signal devices: the roller is 1, the first button 2 and the
    // second 3. The first button takes the label "Départ" and the second, with no label near it,
    // stays "Bouton 3". In the same way the second memory stays "Mémoire 2". The label's \xE9 is a
    // single Latin-1 byte, and the caption must come out in UTF-8.
    auto doc = test::EmptyDocument();
    AddCylinder(*doc, CylinderKind::DoubleActing, 100, 100);
    AddValve(*doc, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 120, 180);
    AddSignalDevice(*doc, SignalKind::RollerHorizontal, 1, 300, 125);
    AddSignalDevice(*doc, SignalKind::PushButton, 1, 400, 400);
    AddSignalDevice(*doc, SignalKind::PushButton, 1, 800, 400);
    AddMemory(*doc, 1, 500, 300);
    AddMemory(*doc, 1, 700, 300);
    AddSequencer(*doc, 2, 100, 500);
    AddTextLabel(*doc, 270, 150, "a0", 1);
    AddTextLabel(*doc, 360, 430, "D\xE9part", 1);
    AddTextLabel(*doc, 150, 215, "1V1", 1);
    AddTextLabel(*doc, 500, 290, "Marche", 1);
    AddTextLabel(*doc, 120, 545, "Cycle", 1);
    RunHistory h;
    // Each digit is the memory's state at one step, 2 meaning set: it is set at steps 1, 2 and 4,
    // and reset at 0, 3 and 5.
    const char* memory = "122121";  // step by step from step 0
    for (int step = 0; memory[step] != 0; ++step) {
        // Tables are indexed from 1. The state is written by hand and no clock step is run, so the
        // history holds exactly the digits above.
        doc->Memories[1].MemoryState = std::uint8_t(memory[step] - '0');
        // Step 0 has to go through Start, which opens the history; the later steps are appended by
        // Record.
        step == 0 ? h.Start(*doc) : h.Record(*doc);
    }
    const PhaseDiagram d = LayOutPhaseDiagram(h);
    const std::vector<std::string> texts = Texts(d);
    const std::vector<std::string> rows = {"Vérin A",   "1V1 : position 2", "a0",
                                           "Départ",    "Bouton 3",         "Marche",
                                           "Mémoire 2", "Cycle : étape"};
    auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t); };
    // Comparing neighbours is enough to prove the order of the whole list. The assertion comes
    // first so that the comparison is between captions really found, not the end iterator.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(at(rows[i]), texts.end()) << rows[i];
        if (i > 0) {
            EXPECT_LT(at(rows[i - 1]), at(rows[i])) << rows[i];
        }
    }
    // A label replaces the numbered name rather than adding to it, so these default captions must
    // be absent.
    for (const char* gone : {"Capteur 1 (galet)", "Bouton 2", "Distributeur 1 : position 2",
                             "Mémoire 1", "Séquenceur 1 : étape"})
        EXPECT_FALSE(Has(texts, gone)) << gone;

    // The step numbers' places, then the bars of the memory's row: steps 1-2 and 4.
    std::map<int, float> stepX;
    // Step numbers are recognised by centred text of size 11. Other text in that style would make
    // std::stoi throw or upset the count of six, which stands for steps 0 to 5.
    for (const PhaseShape& s : d.Shapes)
        if (s.Kind == PhaseShapeKind::Text && s.Anchor == PhaseShape::Align::Middle && s.Size == 11)
            stepX[std::stoi(s.Text)] = s.X1;
    ASSERT_EQ(stepX.size(), 6u);
    // A bar belongs to a row when it lies strictly between 16 above and 8 below the caption's Y:
    // for a caption at 100, between 84 and 108. The caption must exist, since the search result is
    // used as an index without a check; the loop over rows has already asserted that for the
    // captions used here.
    auto rowBars = [&](const std::string& caption) {
        const PhaseShape& c = d.Shapes[std::size_t(
            std::find_if(d.Shapes.begin(), d.Shapes.end(),
                         [&](const PhaseShape& s) { return s.Text == caption; }) -
            d.Shapes.begin())];
        std::vector<std::pair<float, float>> bars;
        for (const PhaseShape& s : d.Shapes)
            if (s.Kind == PhaseShapeKind::Box && s.Y1 > c.Y1 - 16 && s.Y2 < c.Y1 + 8)
                bars.emplace_back(s.X1, s.X2);
        return bars;
    };
    // The bar for step n runs from the mark of n-1 to the mark of n, and adjoining steps merge.
    // Steps 1 and 2 give one bar from 0 to 2, and step 4 gives one from 3 to 4. The floats are
    // compared exactly, so the edges must fall on the very X of the step numbers.
    EXPECT_EQ(rowBars("Marche"),
              (std::vector<std::pair<float, float>>{{stepX[0], stepX[2]}, {stepX[3], stepX[4]}}));
    // The second memory is left in its initial state, so its row is captioned but has no bar.
    EXPECT_TRUE(rowBars("Mémoire 2").empty());
}

// A mistake in a test's own sequence throws with the parser's message, so the test fails there
// instead of going on with partly filled groups.
std::vector<StrokeGroup> Parsed(const std::string& text) {
    std::vector<StrokeGroup> groups;
    std::string error;
    if (!ParseSequence(text, groups, error)) throw std::runtime_error(error);
    return groups;
}

// The example's label "A+ B+ A- B-" travels with its run; under the title, the sequence expected
// and how the run meets it, so far or at its end.
TEST(PhaseDiagram, ShowsTheExpectedSequenceAndHowTheRunMeetsIt) {
    // The run completes A+ by step 8, B+ at step 15 and A− at step 22, which explains the
    // verdicts: 8 steps meet one movement of four, 20 steps meet two, and an expected B− in third
    // place is contradicted at step 22. A parenthesised group counts as one movement, hence "1
    // attendu" for "(A+ B+)".
    const std::string written = "A+ B+ A" + kMinus + " B" + kMinus;
    struct Case {
        int Steps;
        const char* Expected;  // nullptr: the one written on the diagram
        std::string Shown, Verdict;
    };
    const Case cases[] = {
        {30, nullptr, written, "Séquence conforme."},
        {20, nullptr, written, "Séquence conforme jusqu'ici (2 mouvements sur 4)."},
        {8, nullptr, written, "Séquence conforme jusqu'ici (1 mouvement sur 4)."},
        {3, nullptr, written, "En attente du premier mouvement (4 attendus)."},
        {3, "(A+ B+)", "(A+ B+)", "En attente du premier mouvement (1 attendu)."},
        {30, "A+ B+ B- A-", "A+ B+ B" + kMinus + " A" + kMinus,
         "Séquence différente au mouvement 3 (pas 22) : B" + kMinus + " attendu, A" + kMinus +
             " obtenu."},
        {30, "A+ B+", "A+ B+",
         "Séquence différente au mouvement 3 (pas 22) : A" + kMinus +
             " en trop après la séquence attendue."},
        {20, "A+ A- B+", "A+ A" + kMinus + " B+",
         "Séquence différente au mouvement 2 (pas 15) : A" + kMinus + " attendu, B+ obtenu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Steps) + " " + (c.Expected ? c.Expected : "written"));
        RunHistory h = SequencerRun(c.Steps);
        // SetExpected takes the place of the sequence the history picked up from the diagram's
        // label; a null entry leaves that one in force.
        if (c.Expected != nullptr) h.SetExpected(Parsed(c.Expected));
        const std::vector<std::string> texts = Texts(LayOutPhaseDiagram(h));
        ASSERT_GE(texts.size(), 3u);
        // The title first, then these two lines.
        EXPECT_EQ(texts[1], "Séquence attendue : " + c.Shown);
        EXPECT_EQ(texts[2], c.Verdict);
    }
    // Without a sequence, no line: the rows start right under the title.
    auto doc = test::EmptyDocument();
    // A cylinder without any label gives a run that has rows but no expected sequence.
    AddCylinder(*doc, CylinderKind::DoubleActing, 0, 0);
    RunHistory h;
    h.Start(*doc);
    h.Record(*doc);
    const PhaseDiagram d = LayOutPhaseDiagram(h);
    // Searching for the stem "attendu" covers both the expected-sequence line and the verdicts
    // that use the word.
    for (const std::string& t : Texts(d))
        EXPECT_EQ(t.find("attendu"), std::string::npos) << t;
    const PhaseDiagram with = LayOutPhaseDiagram(SequencerRun(1));
    EXPECT_GT(with.Height, d.Height);
}

// Zero steps is a history started but with nothing recorded after it; -1 stands for one that was
// not started at all. They have different titles, and both must still lay out to a picture with a
// real size.
TEST(PhaseDiagram, StillRunsAndNoRunSayIt) {
    struct Case {
        int Steps;
        const char* Title;
    };
    for (const Case c :
         {Case{0, "Séquence : aucune course complète"}, Case{-1, "Aucune exécution enregistrée"}}) {
        const RunHistory h = c.Steps < 0 ? RunHistory() : SequencerRun(c.Steps);
        const PhaseDiagram d = LayOutPhaseDiagram(h);
        EXPECT_TRUE(Has(Texts(d), c.Title)) << c.Title;
        EXPECT_GT(d.Width, 0);
        EXPECT_GT(d.Height, 0);
    }
}

// The SVG is read back through an XML parser, which undoes the escaping, so its texts can be
// compared directly with the shapes' texts, order included.
TEST(PhaseDiagram, SvgIsWellFormedAndCarriesEveryText) {
    const PhaseDiagram d = LayOutPhaseDiagram(SequencerRun(30));
    const std::string svg = PhaseDiagramSvg(d);
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<std::string> texts;
    int lines = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // readElementText leaves the reader on the closing tag of the same element, so the name is
        // still "text" and the test for "line" that follows does not match by accident.
        if (xml.name() == QStringLiteral("text"))
            texts.push_back(xml.readElementText().toStdString());
        if (xml.name() == QStringLiteral("line")) ++lines;
    }
    // The loop also ends on a parse error, because atEnd is then true. This is asserted first, or
    // a broken file would show up as a puzzling list of missing texts.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texts, Texts(d));
    // The two rod paths alone account for 60 segments over 30 steps; the grid and axes must add to
    // that.
    EXPECT_GT(lines, 60);
}

// Reading stops at the first error, whose message is left in error; for well-formed text error
// ends up empty.
bool ParsesAsXml(const std::string& text, std::string& error) {
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    while (!xml.atEnd())
        xml.readNext();
    error = xml.errorString().toStdString();
    return !xml.hasError();
}

// Like SequencerRun but with no click, for a document the caller has built. The document is
// advanced in place, so it is no longer in its initial state afterwards.
RunHistory RunOf(Document& doc, int steps) {
    NoObserver observer;
    RunHistory h;
    h.Start(doc);
    for (int step = 1; step <= steps; ++step) {
        StartClockStep(doc, observer);
        ClockStep(doc, observer);
        h.Record(doc);
    }
    return h;
}

// A label may hold any byte but zero: the controls that XML cannot carry are left out of the
// picture's texts, the markup characters escaped. Diagrams full to capacity with random fields,
// their elements gathered on one page so that labels name rows, parse in our reader and in
// xmllint.
TEST(PhaseDiagram, SvgOfOddLabelsAndRandomDiagramsIsWellFormed) {
    auto sensor = test::EmptyDocument();
    AddSignalDevice(*sensor, SignalKind::RollerHorizontal, 1, 300, 125);
    AddTextLabel(*sensor, 290, 150, "a\x1b[5m0 <&>\x01\x7f", 1);
    const std::string svg = PhaseDiagramSvg(LayOutPhaseDiagram(RunOf(*sensor, 2)));
    // Escape and \x01 are dropped because XML 1.0 forbids them, while \x7f is allowed and stays.
    // Matching from the closing bracket of the opening tag to the end tag shows that nothing else
    // was added or lost in the caption.
    EXPECT_NE(svg.find(">a[5m0 &lt;&amp;&gt;\x7f</text>"), std::string::npos) << svg;
    std::string error;
    EXPECT_TRUE(ParsesAsXml(svg, error)) << error;

    test::TempDir dir;
    std::string files;
    // The seed is fixed, so a round reported as failing can be run again with the same diagrams.
    std::mt19937 random(20261218);
    for (int round = 0; round < 16; ++round) {
        auto doc = test::EmptyDocument();
        test::FillAtRandom(*doc, random, true);
        // The requires test skips, at compile time, tables whose records have no X and Y. The
        // comma operator evaluates the X assignment before the Y one, so the random numbers are
        // drawn in the same order everywhere.
        doc->ForEachTable([&](auto& table, TableId) {
            for (auto& r : table)
                if constexpr (requires { r.X, r.Y; })
                    r.X = float(random() % 1000), r.Y = float(random() % 1000);
        });
        const std::string text = PhaseDiagramSvg(LayOutPhaseDiagram(RunOf(*doc, 3)));
        ASSERT_TRUE(ParsesAsXml(text, error)) << "round " << round << " : " << error;
        const std::string path = dir.File("phases" + std::to_string(round) + ".svg");
        test::WriteText(path, text);
        files += " " + path;
    }
    // Every round has already passed the Qt reader here, so a machine without xmllint loses just
    // the second opinion.
    if (!test::HaveTool("xmllint")) GTEST_SKIP() << "xmllint missing";
    EXPECT_EQ(std::system(("xmllint --noout" + files).c_str()), 0);
}

// Readers take "186," for no number at all and drop the shape: a French desktop writes what any
// other does.
TEST(PhaseDiagram, SvgNumbersHaveAPointOnAFrenchDesktop) {
    const PhaseDiagram d = LayOutPhaseDiagram(SequencerRun(30));
    std::string svg;
    {
        // The French locale lasts for this block alone. The SVG made again after it, in the usual
        // locale, is the reference for the comparison.
        test::FrenchLocale french;
        if (!french.Active()) GTEST_SKIP() << "locale fr_FR.UTF-8 absente";
        svg = PhaseDiagramSvg(d);
    }
    EXPECT_EQ(svg, PhaseDiagramSvg(d));
    // The leading space keeps "width" from matching inside "stroke-width". The raw string needs
    // its own delimiter because the pattern itself contains a parenthesis followed by a quote.
    const std::regex attribute(
        R"re( (x1|y1|x2|y2|x|y|width|height|stroke-width|font-size)="([^"]*)")re");
    // The whole value must match, so "186," and "0,5" fail while "186", "0.5" and "100%" pass.
    const std::regex number(R"re(-?[0-9]+(\.[0-9]+)?%?)re");
    int numbers = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), attribute);
         it != std::sregex_iterator(); ++it, ++numbers)
        EXPECT_TRUE(std::regex_match((*it)[2].str(), number)) << (*it)[0].str();
    // Without a minimum count, a pattern that stopped matching the attributes would let the loop
    // pass without checking anything. The next line makes sure that a fractional value, the kind a
    // locale can spoil, is among them.
    EXPECT_GT(numbers, 300);
    EXPECT_NE(svg.find("stroke-width=\"0.5\""), std::string::npos);
}

// The title and the lines under it are the texts that grow with the run's result; a short run's
// picture widens to hold them.
TEST(PhaseDiagram, TheTitleIsNeverCut) {
    // One step makes the narrowest recorded run, so the long expected sequence must be what pushes
    // the width beyond PhaseDiagramWidth(1).
    RunHistory longExpected = SequencerRun(1);
    longExpected.SetExpected(Parsed("(A+ B+) (A- B-) (A+ B+) (A- B-) (A+ B+)"));
    const PhaseDiagram wide = LayOutPhaseDiagram(longExpected);
    EXPECT_GT(wide.Width, PhaseDiagramWidth(1));
    // After 8 steps the run has made A+, which is not in the first expected group, so the verdict
    // has a whole group to spell out.
    RunHistory longVerdict = SequencerRun(8);
    longVerdict.SetExpected(Parsed("(B+ A- B-) A+"));
    // Positive values are step counts and 0 is an empty history; -1 and -2 select the two long
    // cases prepared above.
    for (const int steps : {0, 1, 2, 8, 30, -1, -2}) {
        SCOPED_TRACE(steps);
        const PhaseDiagram d =
            steps == -1   ? wide
            : steps == -2 ? LayOutPhaseDiagram(longVerdict)
                          : LayOutPhaseDiagram(steps == 0 ? RunHistory() : SequencerRun(steps));
        for (const PhaseShape& s : d.Shapes) {
            if (s.Kind != PhaseShapeKind::Text) continue;
            // Bold is set before measuring because it changes the width of the text.
            QFont font = DiagramFont(s.Size);
            font.setBold(s.Bold);
            const qreal width =
                QFontMetricsF(font).horizontalAdvance(QString::fromStdString(s.Text));
            // X1 is the left end, the middle or the right end of the text depending on the anchor.
            // Centred at 100 and 40 wide, a text starts at 80 and ends at 120, and that right edge
            // must stay within the picture.
            const qreal left = s.Anchor == PhaseShape::Align::Start    ? s.X1
                               : s.Anchor == PhaseShape::Align::Middle ? s.X1 - width / 2
                                                                       : s.X1 - width;
            EXPECT_LE(left + width, d.Width) << s.Text;
        }
    }
}

// The search starts on the final newline and goes back one newline a turn. For "a\nb\nc\n" and n =
// 2, at goes 5, 3, 1 and the result is "b\nc\n". With fewer lines than asked the search gives npos
// and the whole text is returned; an empty text wraps to npos at once and comes back empty.
std::string LastLines(const std::string& text, int n) {
    std::size_t at = text.size() - 1;
    for (int i = 0; i < n && at != std::string::npos && at > 0; ++i)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

TEST(ZarnCliRunExpect, ExitsZeroWhenTheSequenceAgreesOneWhenItDiffers) {
    const std::string got = "Séquence obtenue : A+ B+ A" + kMinus + " B" + kMinus + "\n";
    struct Case {
        std::string File, Act, Steps, Expected;
        int Status;
        std::string Tail;
    };
    // The command line treats the run as finished, unlike the diagram: after 20 steps the picture
    // says the sequence agrees so far, while --expect reports the missing A− and exits with 1. The
    // second case shows that spaces are optional and that U+2212 is accepted as input.
    const Case cases[] = {
        {kSequencer, "device:4@2", "30", "A+ B+ A- B-", 0, got + "Séquence conforme.\n"},
        {kSequencer, "device:4@2", "30", "A+B+A" + kMinus + "B" + kMinus, 0,
         got + "Séquence conforme.\n"},
        {kSequencer, "device:4@2", "30", "A+ B+ B- A-", 1,
         got + "Séquence différente au mouvement 3 (pas 22) : B" + kMinus + " attendu, A" + kMinus +
             " obtenu.\n"},
        {kSequencer, "device:4@2", "20", "A+ B+ A- B-", 1,
         "Séquence obtenue : A+ B+\nSéquence différente au mouvement 3 : A" + kMinus +
             " attendu, plus rien après le pas 15.\n"},
        {kCycle, "device:1@2", "17", "A+ A-", 0,
         "Séquence obtenue : A+ A" + kMinus + "\nSéquence conforme.\n"},
        {kCycle, "device:2@1", "17", "A+ A-", 1,  // the sensor a0 clicked: nothing starts
         "Séquence obtenue : aucune course complète\nSéquence différente au mouvement 1 : A+ "
         "attendu, aucun vérin n'atteint une fin de course.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected + " " + c.Steps);
        const CliRun r =
            Cli({"run", c.File, "--act", c.Act, "--steps", c.Steps, "--expect", c.Expected});
        EXPECT_EQ(r.Status, c.Status) << r.Err;
        EXPECT_EQ(LastLines(r.Out, 2), c.Tail);
        // A sequence that differs is a result, not an error, so its verdict goes to standard
        // output and standard error stays empty.
        EXPECT_EQ(r.Err, "");
    }
}

// Without --expect, a sequence written on the diagram grades the run, and the output says so;
// --expect wins over it, and a diagram without one is not graded.
TEST(ZarnCliRunExpect, ASequenceWrittenOnTheDiagramGradesTheRunUnlessExpectIsGiven) {
    test::TempDir dir;
    // The example with its label "A+ B+ A- B-" made into another sequence.
    const std::string otherLabel = dir.File("autre.json");
    {
        auto doc = test::EmptyDocument();
        ASSERT_TRUE(ReadDiagramJson(test::ReadText(kSequencer), *doc));
        // The record is found by its text rather than by its index, so the test does not depend on
        // where the example keeps its label.
        const auto label =
            std::find_if(doc->TextLabels.begin(), doc->TextLabels.end(),
                         [](const TextLabelRecord& t) { return LabelText(t) == "A+ B+ A- B-"; });
        ASSERT_NE(label, doc->TextLabels.end());
        SetLabelText(*label, "A+ B+ B- A-");
        std::string json;
        ASSERT_TRUE(WriteDiagramJson(*doc, json));
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the command reads it. Binary mode keeps the bytes as encoded.
        std::ofstream(otherLabel, std::ios::binary) << json;
    }
    const std::string from = "Séquence attendue (écrite sur le schéma) : ";
    const std::string written = "A+ B+ A" + kMinus + " B" + kMinus;
    const std::string got = "Séquence obtenue : " + written + "\n";
    struct Case {
        std::string File, Steps;
        std::vector<std::string> Extra;
        int Status;
        std::string Tail;  // the last three lines
    };
    // Three lines are compared so that the one before the result shows where the expected sequence
    // came from. With --expect, that line is the last step's report, which proves that the label
    // was not announced. otherLabel flips both outcomes: its own label fails the run, and the
    // --expect that the run satisfies passes it.
    const Case cases[] = {
        {kSequencer, "30", {}, 0, from + written + "\n" + got + "Séquence conforme.\n"},
        {kSequencer,
         "20",
         {},
         1,
         from + written + "\nSéquence obtenue : A+ B+\nSéquence différente au mouvement 3 : A" +
             kMinus + " attendu, plus rien après le pas 15.\n"},
        {otherLabel,
         "30",
         {},
         1,
         from + "A+ B+ B" + kMinus + " A" + kMinus + "\n" + got +
             "Séquence différente au mouvement 3 (pas 22) : B" + kMinus + " attendu, A" + kMinus +
             " obtenu.\n"},
        {otherLabel,
         "30",
         {"--expect", "A+ B+ A- B-"},
         0,
         "Pas 30 : aucun vérin ne bouge.\n" + got + "Séquence conforme.\n"},
        {kSequencer,
         "30",
         {"--expect", "A+ B+ B- A-"},
         1,
         "Pas 30 : aucun vérin ne bouge.\n" + got +
             "Séquence différente au mouvement 3 (pas 22) : B" + kMinus + " attendu, A" + kMinus +
             " obtenu.\n"},
        // No sequence on this one: the run says what it wrote, and grades nothing.
        {kCycle,
         "17",
         {},
         0,
         "Pas 16 : vérin A rentre (3 → 2)\n"
         "Pas 17 : aucun vérin ne bouge.\n"
         "Séquence obtenue : A+ A" +
             kMinus + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File + " " + c.Steps + (c.Extra.empty() ? "" : " --expect"));
        // The start button is device 1 in kCycle and device 4 in the other two files, otherLabel
        // being a copy of the sequencer example.
        std::vector<std::string> args = {"run",     c.File,
                                         "--act",   c.File == kCycle ? "device:1@2" : "device:4@2",
                                         "--steps", c.Steps};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Status, c.Status) << r.Err;
        EXPECT_EQ(LastLines(r.Out, 3), c.Tail);
        EXPECT_EQ(r.Err, "");
    }
}

TEST(ZarnCliRunExpect, BadSequencesAndFormatsAreUsageErrors) {
    test::TempDir dir;
    // In turn: a stroke without its sign, a group left open, a picture extension that is not
    // supported, and an option without its value.
    const std::vector<std::vector<std::string>> cases = {
        {"--expect", "A+ B"},
        {"--expect", "(A+"},
        {"--phases", dir.File("diagram.pdf")},
        {"--expect"},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args = {"run", kSequencer, "--steps", "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Status, 2) << extra.back();
        // Empty output shows that the arguments are rejected before the run prints anything;
        // status 2 keeps such mistakes apart from the 1 of a sequence that differs.
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("zarn-cli : "), std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    // A diagram that cannot be written is not a sequence that differs.
    const CliRun r = Cli({"run", kSequencer, "--steps", "3", "--phases",
                          dir.File("missing/folder/d.svg"), "--expect", "A+"});
    EXPECT_EQ(r.Status, 2);
}

TEST(ZarnCliRunPhases, WritesTheDiagramAsSvgOrPng) {
    test::TempDir dir;
    const CliRun svg = Cli(
        {"run", kSequencer, "--act", "device:4@2", "--steps", "30", "--phases", dir.File("d.svg")});
    ASSERT_EQ(svg.Status, 0) << svg.Err;
    PhaseDiagram d = LayOutPhaseDiagram(SequencerRun(30));
    // Its title names the diagram read.
    d.Title = PhaseDiagramTitle(kSequencer);
    EXPECT_EQ(test::ReadText(dir.File("d.svg")), PhaseDiagramSvg(d));

    // The --expect given here is the sequence already written on the diagram, so the picture is
    // laid out as d is and can be compared with it.
    const CliRun png = Cli({"run", kSequencer, "--act", "device:4@2", "--steps", "30", "--phases",
                            dir.File("d.png"), "--expect", "A+ B+ A- B-"});
    ASSERT_EQ(png.Status, 0) << png.Err;
    const QImage image(QString::fromStdString(dir.File("d.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(d.Width, d.Height));
    // Loading a PNG may choose another pixel format than the one drawn in, so the reference is
    // converted to the loaded format before the comparison.
    EXPECT_EQ(image, PhaseDiagramImage(d).convertToFormat(image.format()));
    // Black ink where the rods' paths run.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 64;
    EXPECT_GT(dark, 1000);
}

// Written as it is laid out, the diagram is the one the window shows, byte for byte, handed on
// in pieces; a piece that cannot be written ends the writing with its message.
TEST(PhaseDiagram, WrittenAsItIsLaidOutInPieces) {
    // Three thousand steps make the SVG long enough to be handed over in more than one piece, as
    // the count below requires.
    const RunHistory h = SequencerRun(3000);
    PhaseDiagram d = LayOutPhaseDiagram(h);
    d.Title = PhaseDiagramTitle("classe/copie 1.zrw");
    for (const std::string extension : {".svg", ".png"}) {
        SCOPED_TRACE(extension);
        std::string whole, pieces;
        ASSERT_TRUE(EncodePhaseDiagram(d, extension, whole));
        int count = 0;
        // The history does not know the file's name, so the title is passed separately and must be
        // the one set on d for the bytes to match.
        ASSERT_TRUE(WritePhaseDiagram(h, extension, d.Title, [&](std::string_view piece) {
            pieces += piece, ++count;
            return Status::Ok();
        }));
        EXPECT_EQ(pieces, whole);
        // A PNG may arrive in one piece; just the SVG is required to be split.
        EXPECT_TRUE(extension == ".png" || count > 1) << count;
    }
    int calls = 0;
    const Status failed = WritePhaseDiagram(h, ".svg", "", [&](std::string_view) {
        ++calls;
        return Status::Fail("Disque plein");
    });
    EXPECT_EQ(failed.Message(), "Disque plein");
    // The first refusal must stop the writing: a second call would mean that output went on after
    // the failure.
    EXPECT_EQ(calls, 1);
}

// The SVG's title names the diagram's file, as the window's title does, whatever its name holds.
TEST(PhaseDiagram, TheSvgTitleNamesTheDiagramsFile) {
    const struct {
        std::string File, Title;
    } cases[] = {
        {"", "<title>Diagramme des phases</title>"},
        {"classe/copie 1.zrw", "<title>Diagramme des phases \u2014 copie 1.zrw</title>"},
        {"a<b>&\x1b.zrw", "<title>Diagramme des phases \u2014 a&lt;b&gt;&amp;\\u001B.zrw</title>"},
        {"\xff\xe9t\xe9.zrw", "<title>Diagramme des phases \u2014 \\xFF\\xE9t\\xE9.zrw</title>"},
    };
    PhaseDiagram d = LayOutPhaseDiagram(SequencerRun(3));
    for (const auto& c : cases) {
        d.Title = PhaseDiagramTitle(c.File);
        std::string svg;
        ASSERT_TRUE(EncodePhaseDiagram(d, ".svg", svg));
        EXPECT_NE(svg.find(c.Title), std::string::npos) << svg.substr(0, 300);
        EXPECT_EQ(test::XmlFault(svg), "");
    }
}

// The return value is the full path, ready to pass to the command. A document that cannot be
// encoded throws, so no test goes on with a missing file.
std::string WriteJson(const test::TempDir& dir, const std::string& name, const Document& doc) {
    std::string json;
    if (Status s = WriteDiagramJson(doc, json); !s) throw std::runtime_error(s.Message());
    test::WriteText(dir.File(name), json);
    return dir.File(name);
}

// A picture that cannot be made is refused before the first step, nothing printed or written: a
// PNG too wide for the lines above its steps (what the run writes under a 16-character name, a
// 2,000-stroke --expect), an SVG larger than a viewer opens. The start button held, the cycle
// runs to and fro 520 times in 4,000 steps, which still fits a PNG under the name A.
TEST(ZarnCliRunPhases, APictureThatCannotBeMadeIsRefusedBeforeTheFirstStep) {
    test::TempDir dir;
    const std::string longName = dir.File("nom-long.json");
    std::string cycle = test::ReadText(kCycle);
    const std::string label = "\"Vérin A\"";
    // The quotes are part of the search so that the complete JSON string is replaced. If the
    // example no longer held that name, find would give npos and replace would throw.
    cycle.replace(cycle.find(label), label.size(), "\"Pince_de_serrage\"");
    test::WriteText(longName, cycle);
    auto thirty = test::EmptyDocument();
    for (int i = 0; i < 30; ++i)
        AddCylinder(*thirty, CylinderKind::DoubleActing, 100, 100 + 60 * float(i));
    const std::string thirtyCylinders = WriteJson(dir, "trente.json", *thirty);
    std::string strokes = "A+ A-";
    // The string starts with two strokes and gains two in each of 999 turns, 2,000 in all.
    for (int i = 1; i < 1000; ++i)
        strokes += " A+ A-";
    const std::string png = "diagramme trop grand pour une image PNG : l'écrire en .svg";
    struct Case {
        const char* What;
        std::vector<std::string> Args;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {"a 16-character name",
         {longName, "--steps", "4000", "--hold", "device:1@1-4000", "--phases", dir.File("p.png")},
         png},
        {"a 2,000-stroke --expect",
         {kCycle, "--steps", "20", "--expect", strokes, "--phases", dir.File("p.png")},
         png},
        {"an SVG over 100 MB",
         {thirtyCylinders, "--steps", "100000", "--phases", dir.File("p.svg")},
         "diagramme trop grand pour un lecteur d'images : environ 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> args = {"run"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
        // Any step line from 1, 10 or 100 onwards would contain this text, so its absence shows
        // that the run had not begun.
        EXPECT_EQ(r.Out.find("Pas 1"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir.File("p.png")) || fs::exists(dir.File("p.svg")));
    }
    // The estimate is read from the message and checked as a range, so small changes to the SVG do
    // not break the test. At 85 bytes, 30 cylinders over 100,000 steps come to about 255 MB, which
    // also agrees with the "environ 2" looked for above.
    const std::regex size("environ ([0-9]+) Mo en SVG pour 100000 pas, plus que les 100 Mo");
    std::smatch megabytes;
    const std::string err =
        Cli({"run", thirtyCylinders, "--steps", "100000", "--phases", dir.File("p.svg")}).Err;
    ASSERT_TRUE(std::regex_search(err, megabytes, size)) << err;
    EXPECT_GT(std::stoi(megabytes[1]), 200);  // some 85 bytes a cylinder a step
    EXPECT_LT(std::stoi(megabytes[1]), 400);

    // This repeats the first refused case with the example's own short name. It shows that the
    // name's length, not the 4,000 steps, was what made that picture too wide.
    const CliRun fits = Cli({"run", kCycle, "--steps", "4000", "--hold", "device:1@1-4000",
                             "--phases", dir.File("p.png")});
    EXPECT_EQ(fits.Status, 0) << fits.Err;
    EXPECT_NE(fits.Out.find("Pas 4000"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.File("p.png")));
}

}  // namespace
}  // namespace zarn
