#include "editing/text_tool.h"

#include "document/constructors.h"
#include "document/cp1252.h"
#include "drawing/redraw.h"
#include "editing/position_prompt.h"
#include "session/commands.h"

namespace zarn {

namespace {

constexpr Color kSilver{192, 192, 192};
constexpr const char* kTextQuestion = "Entrez le texte : ";

}  // namespace

void PlaceTextLabel(Session& s, Host& host) {
    host.ShowPrompt(kSilver, "<Texte>  Position du texte ? , bouton droit = retour");
    const auto position = PromptPosition(s, host, PreviewKind::TextLabel);
    if (!position) {
        Redraw(s.Draw, s.Doc, false);
        host.Repaint();
        host.ShowPrompt(kWhite, "Zarn");
        return;
    }
    // A text with a character that a diagram cannot hold is refused, never stored altered: the
    // box opens again with it, saying which character, for the user to change it or give up.
    // A cancelled box gives up, as an empty text does.
    std::string question = kTextQuestion, typed, kept;
    for (;;) {
        const std::optional<std::string> answer = host.AskText(question, typed);
        if (!answer) return;
        typed = *answer;
        std::string refusal;
        if (LabelTextFromUtf8(typed, HeldDashes::AsMinus, kept, refusal)) break;
        host.ShowPrompt(kRed, "<Texte>  " + refusal);
        question = refusal + ".\n" + kTextQuestion;
    }
    // Each character is one byte, so cutting the bytes keeps the first characters.
    if (kept.size() > TextLabelRecord::kMaxLength) kept.resize(TextLabelRecord::kMaxLength);
    if (kept.empty()) return;

    const int n = AddTextLabel(s.Doc, position->X, position->Y, kept, 1);
    // The label stays whatever the answer; only "Oui" doubles it.
    if (host.AskYesNoCancel("Hauteur double ?") == SaveAnswer::Yes)
        s.Doc.TextLabels[n].HeightFactor = 2;
}

void PlaceText(Session& s, Host& host) {
    CommandScope lock(s, host);
    if (s.Doc.TextLabels.IsFull()) return;
    s.Modified = true;
    PlaceTextLabel(s, host);
}

}  // namespace zarn
