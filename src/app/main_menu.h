// The menu bar of the main window. One table in main_menu.cpp gives each item, in display order,
// its caption, shortcuts, handler and whether a running command locks it; the items keep the names
// their handlers are known by (Nouveau1 for "Nouveau", ...).
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <span>

#include "session/history.h"

namespace zarn {

class MainWindow;
struct MenuRow;

struct MainMenu {
    QMenu* Fichier1 = nullptr;
    QAction* Nouveau1 = nullptr;
    QAction* Ouvrir1 = nullptr;
    QAction* Enregregistersous1 = nullptr;
    QAction* Noiretblanc1 = nullptr;
    QAction* Couleur1 = nullptr;
    QAction* Pressepapier1 = nullptr;
    QAction* Sauverlimage1 = nullptr;
    QAction* SauverlimageEMF1 = nullptr;
    QAction* SauverlcranSVG1 = nullptr;
    QAction* MspaintBmp1 = nullptr;
    QAction* Imprimer1 = nullptr;  // "Imprimer..."
    QAction* Quitter1 = nullptr;
    QAction* Composant1 = nullptr;
    QAction* Texte1 = nullptr;
    QAction* Efface1 = nullptr;
    QAction* Dplacer1 = nullptr;
    QAction* Puissance1 = nullptr;
    QAction* Commande1 = nullptr;
    QMenu* Excuter1 = nullptr;
    QAction* Anime1 = nullptr;
    QAction* Continu1 = nullptr;
    QAction* RAZ1 = nullptr;
    QAction* Remiseazero1 = nullptr;
    QAction* Loupe1 = nullptr;
    QAction* Loupe2 = nullptr;
    QAction* Gauche1 = nullptr;
    QAction* Droite1 = nullptr;
    QAction* Dessus1 = nullptr;
    QAction* Dessous1 = nullptr;
    QAction* sortir1 = nullptr;
    QAction* Apropos1 = nullptr;

    // "Enregistrer", "Annuler", "Rétablir" in "Fichier", with their shortcuts. The
    // last two are offered only when the history they read has a step that way.
    QAction* Enregistrer1 = nullptr;
    QAction* Annuler1 = nullptr;
    QAction* Retablir1 = nullptr;
    const EditHistory* History = nullptr;
    void UpdateHistoryItems(bool busy);
    // "Diagramme des phases", last in "Exécuter"; it can be reached while a run goes on.
    QAction* Diagrammedesphases1 = nullptr;

    // Fills an empty menu bar and connects each item to its handler; "Retour" starts disabled.
    static MainMenu Build(QMenuBar& bar, MainWindow& window);

    // While a command runs only "Retour" and "Diagramme des phases" can be reached; the items
    // inside "Fichier" go out of reach with their menu, those of "Exécuter" one by one.
    void UpdateMenus(bool busy);

  private:
    // The table, in display order; a member so that it may name the window's handlers.
    static std::span<const MenuRow> Rows();
};

}  // namespace zarn
