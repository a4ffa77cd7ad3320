#include "editing/text_tool.h"

#include "document/constructors.h"
#include "document/cp1252.h"
#include "drawing/redraw.h"
#include "editing/position_prompt.h"
#include "session/commands.h"

namespace zarn {

namespace {

constexpr Color kSilver{192, 192, 192};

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
    // A cancelled box counts as the empty text it started with. Each character becomes one byte,
    // so cutting the bytes keeps the first characters.
    const std::string typed = host.AskText("Entrez le texte : ", "").value_or("");
    std::string kept = Utf8ToCp1252Lossy(typed);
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
