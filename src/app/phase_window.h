// "Diagramme des phases": a tool window of the main one that draws the displacement-step diagram
// of the last or current run, redrawn after each recorded step, with "Enregistrer..." to write it
// as SVG or PNG. It is not modal: it stays usable while a run waits for its clock, and the window
// manager keeps it above the main window.
#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <optional>
#include <vector>

#include "export/phase_diagram.h"
#include "session/session.h"

namespace zarn {

// "Diagramme des phases", followed by the name of the diagram's file when it has one.
QString PhaseWindowTitle(const std::string& diagramFile);
// The name "Enregistrer..." proposes: the diagram's file name without its extension and
// "-phases.svg", so that each diagram's phases have a name of their own; "phases.svg" for a
// diagram never saved.
QString PhaseFileName(const std::string& diagramFile);

class PhaseWindow : public QWidget {
    Q_OBJECT
  public:
    // Listens to the session's runs until it is destroyed. `main` is the main window, which it
    // stays above.
    PhaseWindow(Session& s, QWidget* main);
    ~PhaseWindow() override;

    // Lays the diagram out again from the session's last run (or the run to come, where the
    // diagram expects a sequence), and names the diagram's file in the title. The window keeps
    // its size: a diagram wider than it scrolls to show the last step, unless the user scrolled
    // away from it.
    void Refresh();
    // Sizes the window for the run to come (its rows, a dozen steps, at most half the screen each
    // way) and puts it, within `room`, where it hides none of `keepClear` (rectangles of the
    // screen), else the fewest (PlaceClear). `decorations` is the frame the window manager is
    // expected to add around it.
    void Place(const QRect& room, const std::vector<QRect>& keepClear, const QMargins& decorations);
    // Puts it where the user had put an earlier one: a frame's top left corner and the size
    // inside the frame.
    void PutAt(const QRect& place);
    // Where the user moved or sized it, if they did, as PutAt takes it.
    std::optional<QRect> UserPlace() const;

    const PhaseDiagram& Diagram() const { return diagram_; }
    QPushButton& SaveButton() { return *save_; }
    // Writes the diagram shown, SVG or PNG by the name's extension; false after
    // telling the user.
    bool SaveTo(const QString& path);
    // The folder the save dialog opens in: that of the diagram's file, if it has one.
    QString SaveFolder() const;

  signals:
    // About to close: the last moment its place can be read.
    void Closing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SaveClicked();
    // Once the window manager has framed it: back inside the screen if the frame took it out.
    void Settle();
    // Around the diagram: margins, the scroll area's frame and bars, the button.
    QSize Chrome() const;

    Session& s_;
    PhaseDiagram diagram_;
    QWidget* canvas_;
    QScrollArea* scroll_;
    QPushButton* save_;
    // Where it was put, as PutAt takes it, and whether its frame has been met since.
    QRect placed_;
    bool settled_ = false;
    // Whether the diagram's last step was in sight before it grew: then it stays in sight.
    bool followsLastStep_ = true;
};

}  // namespace zarn
