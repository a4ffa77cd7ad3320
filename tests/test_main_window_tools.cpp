// The menu items of the line and text tools in the real window, and the host's question box
// they use.
#include <QAbstractButton>
#include <QMessageBox>

#include "document/constructors.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using MainWindowTools = MainWindowTest;

TEST_F(MainWindowTools, CircuitItemsWithoutASupplySayWhichIsMissing) {
    const struct {
        QAction* MainMenu::*Item;
        const char* Seen;
    } cases[] = {
        {&MainMenu::Puissance1, " (pas) Zarn | Il n'y a pas d'alimentation de puissance (rouge)"},
        {&MainMenu::Commande1, " (pas) Zarn | Il n'y a pas d'alimentation de commande (violet)"},
    };
    for (const auto& c : cases) {
        // The window is started again for each case, so a flag or a disabled item left by the
        // first item cannot influence the second.
        StartWindow();
        // The script has to exist before trigger(), because the message box opens inside that call
        // and needs its answer there. Busy back at 0 and the item enabled again show that the
        // command ended properly after the message.
        DialogScript script({Dismiss()});
        (window->Menu().*c.Item)->trigger();
        EXPECT_EQ(script.Seen(), QStringList({c.Seen}));
        EXPECT_FALSE(window->State().Modified);
        EXPECT_EQ(window->State().Input.Busy, 0);
        EXPECT_TRUE((window->Menu().*c.Item)->isEnabled());
    }
}

TEST_F(MainWindowTools, TexteWithEightyLabelsDoesNothing) {
    StartWindow();
    // The labels go straight into the document, past the command. With an empty script a dialog
    // would show up in Seen(), and the count staying at 80 rules out a silent 81st label.
    for (int k = 0; k < 80; ++k)
        AddTextLabel(window->State().Doc, 10, 10, "x", 1);
    DialogScript script({});
    window->Menu().Texte1->trigger();
    EXPECT_TRUE(script.Seen().isEmpty());
    EXPECT_FALSE(window->State().Modified);
    EXPECT_EQ(window->State().Doc.TextLabels.Count, 80);
    EXPECT_TRUE(window->Menu().Texte1->isEnabled());
}

TEST_F(MainWindowTools, HeightQuestionHasThreeButtons) {
    StartWindow();
    const struct {
        DialogScript::Answer Answer;
        SaveAnswer Expected;
    } cases[] = {
        {Click("&Oui"), SaveAnswer::Yes},
        {Click("&Non"), SaveAnswer::No},
        {Dismiss(), SaveAnswer::Cancel},
    };
    // Closing the box without pressing a button has to count as Cancel, not as No.
    for (const auto& c : cases) {
        DialogScript script({c.Answer});
        EXPECT_EQ(window->Host().AskYesNoCancel("Hauteur double ?"), c.Expected);
        EXPECT_EQ(script.Seen(), QStringList({"Confirmation | Hauteur double ?"}));
    }
}

}  // namespace
}  // namespace zarn::test
