// What the window looks like beyond its own captions: the texts that Qt supplies, the font, the
// menu bar on a small screen.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "app/application_setup.h"
#include "app/qt_host.h"
#include "fixtures.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using WindowLook = MainWindowTest;

// Collects the captions a user could read. The dialog must be on screen, since isVisible() is
// false for the buttons of a hidden one, and buttons without text are left out. Sorting makes the
// result independent of the platform's button order; "&" sorts before letters, so "&Ouvrir"
// precedes "Annuler".
QStringList ButtonTexts(QDialog& dialog) {
    QStringList texts;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty()) texts << button->text();
    texts.sort();
    return texts;
}

TEST(QtFrench, StandardButtonsReadInFrench) {
    ASSERT_TRUE(InstallQtFrench(*QCoreApplication::instance()))
        << "Qt's French catalogue (qtbase_fr) is missing";
    // A second call neither fails nor stacks a second catalogue.
    EXPECT_TRUE(InstallQtFrench(*QCoreApplication::instance()));
    // The catalogue is found by its object name among the application's children, so a second one
    // installed under that name would make this 2.
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QObject*>("zarn-qt-french").size(), 1);
    // The box is built after the catalogue is installed because the captions are looked up when
    // the standard buttons are created.
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), "Enregistrer");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Annuler");
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), "&Oui");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), "&Non");
}

// The file dialog's "Type" column: folders and files of no known kind, on a desktop in any
// language.
TEST(QtFrench, FileKindsReadInFrench) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the kinds are the shell's own names, in the desktop's language";
#endif
    ASSERT_TRUE(InstallQtFrench(*QCoreApplication::instance()));
    TempDir dir;
    // Neither the extension nor these control bytes point to a known kind, whereas readable
    // letters could pass for a text file.
    WriteText(dir.File("donnees.sansgenre"), std::string("\x01\x02\x03", 3));
    const QFileIconProvider icons;
    EXPECT_EQ(icons.type(QFileInfo(QString::fromStdString(dir.Path().string()))), "Dossier");
    EXPECT_EQ(icons.type(QFileInfo(QString::fromStdString(dir.File("donnees.sansgenre")))),
              "inconnu");
}

// The input alternates caption and patterns, parted by "|"; Qt wants the patterns in brackets
// after the caption, spaces between them and ";;" between filters. Thus "Schémas|*.zrw;*.json"
// becomes "Schémas (*.zrw *.json)", while a caption that already ends in its pattern is left as it
// is.
TEST(DialogFilters, ShowTheirPatternsOnce) {
    const std::vector<std::pair<std::string, QString>> cases = {
        {"Fichier .SVG|*.svg", "Fichier .SVG (*.svg)"},
        {"Bitmaps (*.jpg)|*.jpg", "Bitmaps (*.jpg)"},
        {"Métafichiers évolués (*.emf)|*.emf", "Métafichiers évolués (*.emf)"},
        {"Schémas|*.zrw;*.json|Tout|*", "Schémas (*.zrw *.json);;Tout (*)"},
    };
    for (const auto& [filter, shown] : cases)
        EXPECT_EQ(QtNameFilter(filter), shown) << filter;
}

TEST_F(WindowLook, FileDialogsAndTheReplaceQuestionReadInFrench) {
    ASSERT_TRUE(InstallQtFrench(*QCoreApplication::instance()));
    TempDir dir;
    WriteText(dir.File("existant.zrw"), "");
    StartWindow();
    QStringList openButtons, saveButtons, replaceButtons;
    // Makes a script step that stores the captions in the given list. The step keeps a reference,
    // so the lists are declared outside the blocks that hold the scripts.
    const auto collect = [](QStringList& into) {
        return [&into](QDialog& dialog) {
            // The captions are read before reject(), which hides the dialog and its buttons.
            into = ButtonTexts(dialog);
            dialog.reject();
        };
    };
    {
        // trigger() runs the action at once, so the script that answers the dialog has to exist
        // before it.
        DialogScript script({collect(openButtons)});
        window->Menu().Ouvrir1->trigger();
    }
    EXPECT_EQ(openButtons, QStringList({"&Ouvrir", "Annuler"}));
    {
        // Choosing a file that exists asks before replacing it, which the script's next turn
        // answers; "Non" goes back to the dialog.
        DialogScript script({ChooseFile(dir.File("existant.zrw")),
                             [&](QDialog& dialog) {
                                 replaceButtons = ButtonTexts(dialog);
                                 Click("&Non")(dialog);
                             },
                             collect(saveButtons)});
        window->Menu().Enregregistersous1->trigger();
        // Three dialogs: the file dialog, the question, and the file dialog again after "Non". The
        // assertion stops the test before a missing entry is indexed.
        ASSERT_EQ(script.Seen().size(), 3);
        EXPECT_EQ(script.Seen()[1],
                  "Enregistrer sous | Le fichier existant.zrw existe déjà\n"
                  "Voulez-vous l'écraser ?");
    }
    EXPECT_EQ(replaceButtons, QStringList({"&Non", "&Oui"}));
    EXPECT_EQ(saveButtons, QStringList({"&Enregistrer", "Annuler"}));
}

TEST_F(WindowLook, MenuBarPromptBarAndDialogsUseTheWindowFont) {
    const QFont font = WindowFont();
    EXPECT_EQ(font.pixelSize(), 14);
    // QFontInfo tells which font was really matched, while QFont only repeats what was asked for;
    // a missing font shows up only here.
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(family == "MS Sans Serif" || family == "Liberation Sans")
        << family.toStdString() << ": fonts-liberation2 is missing";
    StartWindow();
    EXPECT_EQ(QFontInfo(window->menuBar()->font()).family(), QFontInfo(MenuBarFont()).family());
    // The menu bar has a font of its own, whose family need only begin with the window's:
    // "Liberation Sans Narrow" would pass beside "Liberation Sans".
    EXPECT_TRUE(QFontInfo(window->menuBar()->font()).family().startsWith(family));
    EXPECT_EQ(QFontInfo(window->menuBar()->font()).pixelSize(), 14);
    for (const QWidget* widget : {static_cast<const QWidget*>(&window->Prompt()),
                                  static_cast<const QWidget*>(window->Menu().Fichier1)}) {
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_EQ(QFontInfo(widget->font()).family(), family);
        EXPECT_EQ(QFontInfo(widget->font()).pixelSize(), 14);
    }
    QFont seen;
    // The font is copied while the dialog is open, and the checks follow once ShowMessage has
    // returned.
    DialogScript script({[&](QDialog& dialog) {
        seen = dialog.font();
        dialog.reject();
    }});
    window->Host().ShowMessage("Zarn", "Texte", MessageIcon::Information);
    EXPECT_EQ(QFontInfo(seen).family(), family);
    EXPECT_EQ(QFontInfo(seen).pixelSize(), 14);
}

TEST_F(WindowLook, EveryMenuBarItemShowsOnA1024PixelScreen) {
    window->resize(1024, 768);
    StartWindow();
    QMenuBar* bar = window->menuBar();
    // The edge checks below prove something about a 1024-pixel screen only if the bar really has
    // that width.
    ASSERT_EQ(bar->width(), 1024);
    QStringList captions;
    for (QAction* item : bar->actions()) {
        SCOPED_TRACE(item->text().toStdString());
        captions << item->text();
        const QRect place = bar->actionGeometry(item);
        EXPECT_FALSE(place.isEmpty());
        EXPECT_GE(place.left(), 0);
        // QRect::right() is the last column inside the rectangle, so in a bar 1024 wide the limit
        // is 1023.
        EXPECT_LE(place.right(), bar->width() - 1);
    }
    EXPECT_EQ(captions.size(), 16);
    EXPECT_EQ(captions.constLast(), "A propos");
    // Qt's "»" button, which would hide the last items (and "Retour" with them).
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    // Qt may not have made the button at all or may keep it hidden; either way no item has been
    // moved behind it.
    EXPECT_TRUE(more == nullptr || !more->isVisible());
}

}  // namespace
}  // namespace zarn::test
