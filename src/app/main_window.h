// The main window: menu bar, prompt bar and drawing surface. It wires the menu items, keys and
// timers to the session's commands and does little else.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/drawing_surface.h"
#include "app/input_router.h"
#include "app/main_menu.h"
#include "app/phase_window.h"
#include "app/prompt_bar.h"
#include "app/qt_host.h"
#include "session/session.h"

namespace zarn {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    // The phase diagram's window goes first: it listens to the session, which goes before the
    // window's children.
    ~MainWindow() override;

    // The start-up: fresh state, empty document, the diagram named by the first argument after
    // the program's own name, if any, then the first drawing. The arguments are path text, as
    // the system gave their bytes.
    void Start(const std::vector<std::string>& arguments);

    Session& State() { return *session_; }
    QtHost& Host() { return host_; }
    MainMenu& Menu() { return menu_; }
    DrawingSurface& Surface() { return *image1_; }
    PromptBar& Prompt() { return *panel1_; }
    QTimer& Timer2() { return timer2_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The menu's table names the handlers below.
    friend struct MainMenu;

    void OpenStartupDiagram(const std::string& argument);
    void Timer1Timer();
    // Runs a document command, then names in the caption the file it opened or saved, if any.
    void RunDocumentCommand(const std::function<bool()>& command);

    void Nouveau1Click();
    void Ouvrir1Click();
    void Enregregistersous1Click();
    void Noiretblanc1Click();
    void Couleur1Click();
    void SauverlcranSVG1Click();
    void Pressepapier1Click();
    void Sauverlimage1Click();
    void SauverlimageEMF1Click();
    void MspaintBmp1Click();
    void Imprimer1Click();
    void Quitter1Click();
    void Composant1Click();
    void Loupe1Click();
    void Loupe2Click();
    void Gauche1Click();
    void Droite1Click();
    void Dessus1Click();
    void Dessous1Click();
    void sortir1Click();
    void Apropos1Click();
    void Texte1Click();
    void Puissance1Click();
    void Commande1Click();
    // Erase and move.
    void Efface();
    void Dplacer1Click();
    // Execution.
    void Anime1Click();
    void Continu1Click();
    void RAZ1Click();
    void Remiseazero1Click();
    void Timer2Timer();
    // "Enregistrer", undo and redo, the editing commands as undo steps, the wheel.
    void Enregistrer1Click();
    void Annuler1Click();
    void Retablir1Click();
    void RunEditing(void (*command)(Session&, zarn::Host&));
    void RefreshHistoryItems();
    // The phase window, while open, shows the diagram's file and the sequence it expects as they
    // are after an edit, an open or a save.
    void RefreshPhases();
    void WheelTurned(WheelAction action, int notches);
    // The phase diagram's window, one at a time.
    void Diagrammedesphases1Click();
    // What the phase window must not hide, on the screen: every element shown on the surface, as
    // the hit test sees it, with room around; the menu bar and the prompt.
    std::vector<QRect> PhasesKeepClear() const;
    // The frame the window manager adds around the main window, as a guess for a new window's.
    QMargins FrameMargins() const;
    // Puts the phase window where it hides nothing of the diagram shown (PhaseWindow::Place).
    void PlacePhases();
    // Another diagram is shown: the phase window moves clear of it, unless the user placed it.
    void ReplacePhases();

    std::unique_ptr<Session> session_;
    InputRouter router_;
    PromptBar* panel1_;
    DrawingSurface* image1_;
    MainMenu menu_;
    QtHost host_;
    QTimer timer1_;
    QTimer timer2_;
    QPointer<PhaseWindow> phases_;
    // Where the user last put the phase window, for the next one.
    std::optional<QRect> phasesPlace_;
};

}  // namespace zarn
