/*
 * Runs the text tool against a scripted host. Each test queues mouse events and dialog answers
 * first, since PlaceText consumes them all within one call, then reads back what the host noted
 * (prompts, dialogs, menu locks, waits) and the labels in the document. One test carries the label
 * on through both file formats to the sequence read from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "editing/text_tool.h"
#include "scripted_session.h"
#include "simulation/phase_history.h"

namespace zarn {
namespace {

using test::ScriptedSession;

// Each row is one pass through the tool: click, text box, then the height question if there is a
// text to store. Twenty "é" are 40 UTF-8 bytes; a cut at sixteen bytes would leave eight letters,
// whereas sixteen are expected.
TEST(TextTool, TypedTextAndHeightAnswerMakeTheLabel) {
    const struct {
        const char* Name;
        // UTF-8 as the box returns it; no value means the box was cancelled, which is distinct
        // from an empty text although neither makes a label.
        std::optional<std::string> Typed;
        std::optional<SaveAnswer> Height;  // nothing when the question must not be asked
        // The label in Windows-1252, one byte per character; no value when no label is expected.
        std::optional<std::string> Stored;
        // 2 only for a Yes. The 0 of the rows without a label is not compared, because the loop
        // moves on before that check.
        int HeightFactor;
    } cases[] = {
        {"yes doubles", "Vanne 1", SaveAnswer::Yes, "Vanne 1", 2},
        {"no keeps normal", "Vanne 1", SaveAnswer::No, "Vanne 1", 1},
        {"cancel still leaves the label", "Vanne 1", SaveAnswer::Cancel, "Vanne 1", 1},
        {"twenty characters keep sixteen", "ABCDEFGHIJKLMNOPQRST", SaveAnswer::No,
         "ABCDEFGHIJKLMNOP", 1},
        {"exactly sixteen", "0123456789abcdef", SaveAnswer::No, "0123456789abcdef", 1},
        {"characters, not UTF-8 bytes, are counted", "éééééééééééééééééééé", SaveAnswer::No,
         std::string(16, '\xe9'), 1},
        {"Windows-1252 letters are kept", "Vérin €", SaveAnswer::No, "V\xe9rin \x80", 1},
        {"the minus sign and the dashes become -", "A+ A− B– C—", SaveAnswer::No, "A+ A- B- C-", 1},
        {"a blank is a text", " ", SaveAnswer::No, " ", 1},
        {"empty text", "", std::nullopt, std::nullopt, 0},
        {"cancelled box", std::nullopt, std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        t.S->Draw.ZoomFactor = 2;  // the label goes where the mouse is, not divided
        t.Host.Move(123, 45).Click(123, 45).AnswerText(c.Typed);
        // Queued only where the question is expected, so a question that was skipped leaves an
        // answer over and AnswersUsed reports it.
        if (c.Height) t.Host.AnswerYesNoCancel(*c.Height);
        PlaceText(*t.S, t.Host);

        EXPECT_TRUE(t.Host.AnswersUsed());
        // Holds for every row, including the two that store nothing.
        EXPECT_TRUE(t.S->Modified);
        // One lock on entry and one unlock at the end, whichever way the text box was left.
        EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
        ASSERT_FALSE(t.Host.Prompts.empty());
        EXPECT_EQ(t.Host.Prompts.front().Text,
                  "<Texte>  Position du texte ? , bouton droit = retour");
        EXPECT_EQ(t.Host.Prompts.front().Colour, (Color{192, 192, 192}));
        ASSERT_GE(t.Host.Dialogs.size(), 1u);
        EXPECT_EQ(t.Host.Dialogs[0].Kind, "text");
        EXPECT_EQ(t.Host.Dialogs[0].Filter, "Entrez le texte : ");
        EXPECT_EQ(t.Host.Dialogs[0].Proposed, "");
        if (!c.Stored) {
            EXPECT_EQ(t.Doc().TextLabels.Count, 0);
            EXPECT_EQ(t.Host.Dialogs.size(), 1u) << "no height question";
            continue;
        }
        ASSERT_EQ(t.Host.Dialogs.size(), 2u);
        EXPECT_EQ(t.Host.Dialogs[1].Kind, "yes no cancel");
        EXPECT_EQ(t.Host.Dialogs[1].Filter, "Hauteur double ?");
        ASSERT_EQ(t.Doc().TextLabels.Count, 1);
        // Labels are numbered from 1, so the first one is at index 1 and not 0.
        const TextLabelRecord& r = t.Doc().TextLabels[1];
        EXPECT_EQ(LabelText(r), *c.Stored);
        // Dividing by the zoom of 2 would have given 61.5 and 22.5.
        EXPECT_EQ(r.X, 123);
        EXPECT_EQ(r.Y, 45);
        EXPECT_EQ(r.HeightFactor, c.HeightFactor);
    }
}

// The sequence typed as a French keyboard and the phase diagram write it grades the run once
// saved and read back.
TEST(TextTool, ATypedSequenceIsSavedAndReadBackAsTheExpectedSequence) {
    ScriptedSession t;
    // The two minus signs differ on purpose: U+2212 after the second A and an em dash after the
    // second B. Both must be stored as "-".
    t.Host.Click(10, 20).AnswerText("A+ B+ A− B—").AnswerYesNoCancel(SaveAnswer::Yes);
    PlaceText(*t.S, t.Host);
    ASSERT_EQ(t.Doc().TextLabels.Count, 1);

    Document fromFile;
    ASSERT_TRUE(DecodeDiagram(EncodeDiagram(t.Doc()), fromFile));
    ASSERT_EQ(fromFile.TextLabels.Count, 1);
    EXPECT_EQ(LabelText(fromFile.TextLabels[1]), "A+ B+ A- B-");
    const auto expected = ExpectedSequence(fromFile);
    ASSERT_TRUE(expected.has_value());
    // The label holds a plain "-", but SequenceText writes U+2212, so this text differs from the
    // label read above.
    EXPECT_EQ(SequenceText(*expected), "A+ B+ A\u2212 B\u2212");

    std::string json;
    ASSERT_TRUE(WriteDiagramJson(t.Doc(), json));
    Document fromJson;
    ASSERT_TRUE(ReadDiagramJson(json, fromJson));
    EXPECT_EQ(LabelText(fromJson.TextLabels[1]), LabelText(t.Doc().TextLabels[1]));
    EXPECT_EQ(fromJson.TextLabels[1].HeightFactor, 2);
}

// A character that a diagram cannot hold is named in the prompt and in the box, which opens again
// with the text as typed; nothing is stored until the text can be stored whole.
TEST(TextTool, ATextADiagramCannotHoldIsAskedAgainNamingTheCharacter) {
    // Common part of both messages: the prompt puts "<Texte>" before it, the box adds the usual
    // question after it.
    const std::string refusal = "« ✓ » (U+2713) ne peut pas être enregistré dans un schéma";
    const struct {
        const char* Name;
        std::optional<std::string> Retyped;
        std::optional<std::string> Stored;
    } cases[] = {
        {"typed again without it", "A+ A-", "A+ A-"},
        {"given up", std::nullopt, std::nullopt},
        {"emptied", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        t.Host.Click(10, 20).AnswerText("A+ A✓").AnswerText(c.Retyped);
        // The height is asked only once a text has been accepted, so a case that stores nothing
        // queues no answer for it.
        if (c.Stored) t.Host.AnswerYesNoCancel(SaveAnswer::No);
        PlaceText(*t.S, t.Host);

        EXPECT_TRUE(t.Host.AnswersUsed());
        ASSERT_GE(t.Host.Dialogs.size(), 2u);
        EXPECT_EQ(t.Host.Dialogs[1].Kind, "text");
        EXPECT_EQ(t.Host.Dialogs[1].Filter, refusal + ".\nEntrez le texte : ");
        // The box offers the typed text whole, with the refused character still in it, so only
        // that character needs correcting.
        EXPECT_EQ(t.Host.Dialogs[1].Proposed, "A+ A✓");
        // Other prompts are noted as well, such as the position question, so the refusal is looked
        // up by its text rather than by its index.
        const auto shown =
            std::find_if(t.Host.Prompts.begin(), t.Host.Prompts.end(),
                         [&](const auto& p) { return p.Text == "<Texte>  " + refusal; });
        ASSERT_NE(shown, t.Host.Prompts.end());
        EXPECT_EQ(shown->Colour, kRed);
        ASSERT_EQ(t.Doc().TextLabels.Count, c.Stored ? 1 : 0);
        if (c.Stored) {
            EXPECT_EQ(LabelText(t.Doc().TextLabels[1]), *c.Stored);
        }
    }
}

// Escape and the right button must end the tool alike: no dialog and no label, yet the document is
// still marked as modified.
TEST(TextTool, ACancelledPositionCreatesNothingAndRedraws) {
    for (const bool escape : {false, true}) {
        ScriptedSession t;
        t.Host.Move(50, 60);
        if (escape)
            t.Host.Escape();
        else
            t.Host.RightClickAt(50, 60);
        PlaceText(*t.S, t.Host);
        EXPECT_EQ(t.Doc().TextLabels.Count, 0);
        EXPECT_TRUE(t.Host.Dialogs.empty());
        EXPECT_TRUE(t.S->Modified);
        // The tool's own idle prompt, then the lock's.
        ASSERT_EQ(t.Host.Prompts.size(), 3u);
        // Index 0 is the position question, so the idle text at 1 shows that the tool cleared its
        // question itself.
        EXPECT_EQ(t.Host.Prompts[1].Text, "Zarn");
        EXPECT_EQ(t.Host.Prompts[1].Colour, kWhite);
    }
}

// With 79 labels the new one takes the last slot, number 80. With 80 the tool gives up before it
// waits for the mouse: the queued click and answers stay unused and Modified stays false, unlike
// after a cancelled position. The menus are locked and unlocked in both cases.
TEST(TextTool, EightyLabelsFillTheTable) {
    for (const int before : {79, 80}) {
        ScriptedSession t;
        for (int k = 0; k < before; ++k)
            AddTextLabel(t.Doc(), 10, 10, "x", 1);
        t.Host.Click(10, 20).AnswerText("Nouveau").AnswerYesNoCancel(SaveAnswer::No);
        PlaceText(*t.S, t.Host);
        EXPECT_EQ(t.Doc().TextLabels.Count, 80);
        EXPECT_EQ(t.S->Modified, before == 79);
        EXPECT_EQ(t.Host.Waits, before == 79 ? 1 : 0);
        EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
        if (before == 79) {
            EXPECT_EQ(LabelText(t.Doc().TextLabels[80]), "Nouveau");
        }
    }
}

}  // namespace
}  // namespace zarn
