#include "app/main_menu.h"

namespace zarn {

MainMenu MainMenu::Build(QMenuBar& bar) {
    MainMenu m;
    m.Fichier1 = bar.addMenu(QStringLiteral("Fichier"));
    m.Nouveau1 = m.Fichier1->addAction(QStringLiteral("Nouveau"));
    m.Ouvrir1 = m.Fichier1->addAction(QStringLiteral("Ouvrir..."));
    m.Enregistrer1 = m.Fichier1->addAction(QStringLiteral("Enregistrer"));
    m.Enregistrer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m.Enregregistersous1 = m.Fichier1->addAction(QStringLiteral("Enregistrer sous..."));
    m.Fichier1->addSeparator();
    m.Annuler1 = m.Fichier1->addAction(QStringLiteral("Annuler"));
    m.Annuler1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m.Retablir1 = m.Fichier1->addAction(QStringLiteral("Rétablir"));
    m.Retablir1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m.Fichier1->addSeparator();
    m.Noiretblanc1 = m.Fichier1->addAction(QStringLiteral("Noir et blanc"));
    m.Couleur1 = m.Fichier1->addAction(QStringLiteral("Couleur"));
    m.Pressepapier1 = m.Fichier1->addAction(QStringLiteral("Presse papier"));
    m.Sauverlimage1 = m.Fichier1->addAction(QStringLiteral("Sauver l'écran (.Jpg)"));
    m.SauverlimageEMF1 = m.Fichier1->addAction(QStringLiteral("Sauver l'écran (.EMF)"));
    m.SauverlcranSVG1 = m.Fichier1->addAction(QStringLiteral("Sauver l'écran (.SVG)"));
    m.MspaintBmp1 = m.Fichier1->addAction(QStringLiteral("Mspaint (.Bmp) (Pour imprimer)"));
    m.Imprimer1 = m.Fichier1->addAction(QStringLiteral("Imprimer..."));
    m.Imprimer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m.Quitter1 = m.Fichier1->addAction(QStringLiteral("Quitter"));

    m.Composant1 = bar.addAction(QStringLiteral("Nouveau Composant"));
    m.Texte1 = bar.addAction(QStringLiteral("Texte"));
    m.Efface1 = bar.addAction(QStringLiteral("Effacer"));
    m.Dplacer1 = bar.addAction(QStringLiteral("Déplacer"));
    m.Puissance1 = bar.addAction(QStringLiteral("Circuit de Puissance"));
    m.Commande1 = bar.addAction(QStringLiteral("Circuit de Commande"));

    m.Excuter1 = bar.addMenu(QStringLiteral("Exécuter"));
    m.Anime1 = m.Excuter1->addAction(QStringLiteral("Pas à pas"));
    m.Continu1 = m.Excuter1->addAction(QStringLiteral("Continu"));
    m.RAZ1 = m.Excuter1->addAction(QStringLiteral("Manoeuvrer"));
    m.Diagrammedesphases1 = m.Excuter1->addAction(QStringLiteral("Diagramme des phases"));

    m.Loupe1 = bar.addAction(QStringLiteral("Loupe + "));
    m.Loupe2 = bar.addAction(QStringLiteral("Loupe -"));
    m.Gauche1 = bar.addAction(QStringLiteral("Gauche"));
    m.Droite1 = bar.addAction(QStringLiteral("Droite"));
    m.Dessus1 = bar.addAction(QStringLiteral("Dessus"));
    m.Dessous1 = bar.addAction(QStringLiteral("Dessous"));
    m.sortir1 = bar.addAction(QStringLiteral("Retour"));
    m.Apropos1 = bar.addAction(QStringLiteral("A propos"));

    m.sortir1->setEnabled(false);
    m.UpdateHistoryItems(false);
    return m;
}

void MainMenu::UpdateMenus(bool busy) {
    for (QAction* item :
         {Fichier1->menuAction(), Composant1, Texte1, Efface1, Dplacer1, Puissance1, Commande1,
          Continu1, RAZ1, Loupe1, Loupe2, Gauche1, Droite1, Dessus1, Dessous1, Apropos1})
        item->setEnabled(!busy);
    sortir1->setEnabled(busy);
    // "Exécuter" stays open for "Diagramme des phases", which only looks at the runs; the commands
    // beside it are locked one by one instead.
    Excuter1->menuAction()->setEnabled(true);
    Anime1->setEnabled(!busy);
    Diagrammedesphases1->setEnabled(true);
    // Its shortcut reaches it even while its menu is out of reach.
    Imprimer1->setEnabled(!busy);
    UpdateHistoryItems(busy);
}

void MainMenu::UpdateHistoryItems(bool busy) {
    // Their shortcuts would still reach them inside the locked "Fichier" menu.
    Enregistrer1->setEnabled(!busy);
    Annuler1->setEnabled(!busy && History && History->CanUndo());
    Retablir1->setEnabled(!busy && History && History->CanRedo());
}

}  // namespace zarn
