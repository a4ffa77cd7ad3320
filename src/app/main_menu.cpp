/*
 * Builds the menu bar from a static table, then walks the same table whenever items must be
 * enabled or greyed, so what is shown and what is locked cannot drift apart. Rows reach the
 * MainMenu fields through pointers to members, which lets one constant table serve whichever
 * MainMenu is passed through it. Build has to run first, because the update methods dereference
 * the pointers it stores. The history pointer is attached by the window after Build; until then
 * undo and redo stay disabled.
 */
#include "app/main_menu.h"

#include "app/main_window.h"

namespace zarn {
namespace {

// What a running command does to an item.
enum class WhileBusy {
    Locked,     // out of reach until the command ends
    Reachable,  // only looks at the run
    OnlyThen,   // "Retour", which ends the command
    Undo,       // locked, and otherwise offered when the history has a step back
    Redo,       // locked, and otherwise offered when the history has a step forward
};

// The values index kMenus, so both must keep the same order and length.
enum class Place { Bar, Fichier, Excuter };

}  // namespace

struct MenuRow {
    Place Where;
    QAction* MainMenu::*Item;
    const char* Caption;
    void (MainWindow::*Handler)();
    // A row that names no rule is locked during a run, so an item meant to stay reachable must say
    // so.
    WhileBusy Busy = WhileBusy::Locked;
    const char* Keys = "";  // shortcuts, as "Ctrl+Y; Ctrl+Shift+Z"
    // Read only for items inside a drop-down menu; on a Bar row it has no effect.
    bool SeparatorAfter = false;
};

struct MenuOnBar {
    // Null for the bar itself, which has no drop-down to create or lock.
    QMenu* MainMenu::*Menu;
    const char* Caption;
    // "Fichier" goes out of reach with its items (whose shortcuts are locked one by one);
    // "Exécuter" stays open for "Diagramme des phases".
    bool LockedWhileBusy;
};

namespace {

// Looked up by the numeric value of Place: Fichier is 1 and so finds the second entry.
constexpr MenuOnBar kMenus[] = {
    {nullptr, "", false},  // Place::Bar
    {&MainMenu::Fichier1, "Fichier", true},
    {&MainMenu::Excuter1, "Exécuter", false},
};

// A null history counts as one without steps, which is the state during Build. "Annuler", for
// example, is enabled only when nothing runs, a history is attached and CanUndo() holds; during a
// run it is greyed whatever the history contains.
bool EnabledWhen(WhileBusy rule, bool busy, const EditHistory* history) {
    switch (rule) {
        case WhileBusy::Locked:
            return !busy;
        case WhileBusy::Reachable:
            return true;
        case WhileBusy::OnlyThen:
            return busy;
        case WhileBusy::Undo:
            return !busy && history && history->CanUndo();
        case WhileBusy::Redo:
            return !busy && history && history->CanRedo();
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return false;
}

}  // namespace

// Display order, left to right on the bar and top to bottom in each menu.
std::span<const MenuRow> MainMenu::Rows() {
    // Static, because the returned span only points at the rows and must outlive this call.
    static const MenuRow kRows[] = {
        {Place::Fichier, &MainMenu::Nouveau1, "Nouveau", &MainWindow::Nouveau1Click},
        {Place::Fichier, &MainMenu::Ouvrir1, "Ouvrir...", &MainWindow::Ouvrir1Click},
        {Place::Fichier, &MainMenu::Enregistrer1, "Enregistrer", &MainWindow::Enregistrer1Click,
         WhileBusy::Locked, "Ctrl+S"},
        {Place::Fichier, &MainMenu::Enregregistersous1, "Enregistrer sous...",
         &MainWindow::Enregregistersous1Click, WhileBusy::Locked, "", true},
        {Place::Fichier, &MainMenu::Annuler1, "Annuler", &MainWindow::Annuler1Click,
         WhileBusy::Undo, "Ctrl+Z"},
        {Place::Fichier, &MainMenu::Retablir1, "Rétablir", &MainWindow::Retablir1Click,
         WhileBusy::Redo, "Ctrl+Y; Ctrl+Shift+Z", true},
        {Place::Fichier, &MainMenu::Noiretblanc1, "Noir et blanc", &MainWindow::Noiretblanc1Click},
        {Place::Fichier, &MainMenu::Couleur1, "Couleur", &MainWindow::Couleur1Click},
        {Place::Fichier, &MainMenu::Pressepapier1, "Presse papier",
         &MainWindow::Pressepapier1Click},
        {Place::Fichier, &MainMenu::Sauverlimage1, "Sauver l'écran (.Jpg)",
         &MainWindow::Sauverlimage1Click},
        {Place::Fichier, &MainMenu::SauverlimageEMF1, "Sauver l'écran (.EMF)",
         &MainWindow::SauverlimageEMF1Click},
        {Place::Fichier, &MainMenu::SauverlcranSVG1, "Sauver l'écran (.SVG)",
         &MainWindow::SauverlcranSVG1Click},
        {Place::Fichier, &MainMenu::MspaintBmp1, "Mspaint (.Bmp) (Pour imprimer)",
         &MainWindow::MspaintBmp1Click},
        {Place::Fichier, &MainMenu::Imprimer1, "Imprimer...", &MainWindow::Imprimer1Click,
         WhileBusy::Locked, "Ctrl+P"},
        {Place::Fichier, &MainMenu::Quitter1, "Quitter", &MainWindow::Quitter1Click},

        {Place::Bar, &MainMenu::Composant1, "Nouveau Composant", &MainWindow::Composant1Click},
        {Place::Bar, &MainMenu::Texte1, "Texte", &MainWindow::Texte1Click},
        {Place::Bar, &MainMenu::Efface1, "Effacer", &MainWindow::Efface},
        {Place::Bar, &MainMenu::Dplacer1, "Déplacer", &MainWindow::Dplacer1Click},
        {Place::Bar, &MainMenu::Puissance1, "Circuit de Puissance", &MainWindow::Puissance1Click},
        {Place::Bar, &MainMenu::Commande1, "Circuit de Commande", &MainWindow::Commande1Click},

        {Place::Excuter, &MainMenu::Anime1, "Pas à pas", &MainWindow::Anime1Click},
        {Place::Excuter, &MainMenu::Continu1, "Continu", &MainWindow::Continu1Click},
        {Place::Excuter, &MainMenu::RAZ1, "Manoeuvrer", &MainWindow::RAZ1Click},
        {Place::Excuter, &MainMenu::Remiseazero1, "Remise à zéro", &MainWindow::Remiseazero1Click},
        {Place::Excuter, &MainMenu::Diagrammedesphases1, "Diagramme des phases",
         &MainWindow::Diagrammedesphases1Click, WhileBusy::Reachable},

        {Place::Bar, &MainMenu::Loupe1, "Loupe + ", &MainWindow::Loupe1Click},
        {Place::Bar, &MainMenu::Loupe2, "Loupe -", &MainWindow::Loupe2Click},
        {Place::Bar, &MainMenu::Gauche1, "Gauche", &MainWindow::Gauche1Click},
        {Place::Bar, &MainMenu::Droite1, "Droite", &MainWindow::Droite1Click},
        {Place::Bar, &MainMenu::Dessus1, "Dessus", &MainWindow::Dessus1Click},
        {Place::Bar, &MainMenu::Dessous1, "Dessous", &MainWindow::Dessous1Click},
        {Place::Bar, &MainMenu::sortir1, "Retour", &MainWindow::sortir1Click, WhileBusy::OnlyThen},
        {Place::Bar, &MainMenu::Apropos1, "A propos", &MainWindow::Apropos1Click},
    };
    return kRows;
}

// The window calls this from its own initialiser list, so the window may only be connected to
// here, not called.
MainMenu MainMenu::Build(QMenuBar& bar, MainWindow& window) {
    MainMenu m;
    for (const MenuRow& row : Rows()) {
        QAction* item = nullptr;
        const MenuOnBar& place = kMenus[static_cast<int>(row.Where)];
        if (row.Where == Place::Bar) {
            item = bar.addAction(QString::fromUtf8(row.Caption));
        } else {
            // A reference to the field itself, so the menu created by the first row that needs it
            // is found again by later rows. That first row also fixes the menu's position:
            // "Exécuter" lands after "Circuit de Commande" because "Pas à pas" follows it in the
            // table.
            QMenu*& menu = m.*place.Menu;
            if (!menu) menu = bar.addMenu(QString::fromUtf8(place.Caption));
            item = menu->addAction(QString::fromUtf8(row.Caption));
            if (row.SeparatorAfter) menu->addSeparator();
        }
        // PortableText keeps the key names in the table independent of the interface language. The
        // list form gives "Rétablir" both of its shortcuts, and an empty text leaves the item with
        // none.
        item->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.Keys),
                                                        QKeySequence::PortableText));
        QObject::connect(item, &QAction::triggered, &window, row.Handler);
        // The bar or its menu owns the action; the field only refers to it.
        m.*row.Item = item;
    }
    // Sets the idle state, which greys "Retour" and, with no history attached yet, "Annuler" and
    // "Rétablir".
    m.UpdateMenus(false);
    // Returning by value is harmless to the connections, which lead to the window and not to this
    // struct.
    return m;
}

void MainMenu::UpdateMenus(bool busy) {
    // Every menu listed in kMenus needs at least one row in the table, otherwise its pointer is
    // still null here.
    for (const MenuOnBar& place : kMenus)
        if (place.Menu)
            (this->*place.Menu)->menuAction()->setEnabled(!(busy && place.LockedWhileBusy));
    // Items are locked one by one even inside a locked menu: their shortcuts would reach them.
    for (const MenuRow& row : Rows())
        (this->*row.Item)->setEnabled(EnabledWhen(row.Busy, busy, History));
}

// Nothing here watches the history, so this has to be called again after a change to it. It
// touches just the two items that depend on the history and leaves the other locks as UpdateMenus
// set them.
void MainMenu::UpdateHistoryItems(bool busy) {
    for (const MenuRow& row : Rows())
        if (row.Busy == WhileBusy::Undo || row.Busy == WhileBusy::Redo)
            (this->*row.Item)->setEnabled(EnabledWhen(row.Busy, busy, History));
}

}  // namespace zarn
