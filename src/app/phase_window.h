// "Diagramme des phases": a tool window of the main one that draws the displacement-step diagram
// of the last or current run, redrawn after each recorded step, with "Enregistrer..." to write it
// as SVG or PNG. It is not modal: it stays usable while a run waits for its clock, and the window
// manager keeps it above the main window.
#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "export/phase_diagram.h"
#include "session/session.h"

namespace zarn {

class PhaseWindow : public QWidget {
    Q_OBJECT
  public:
    // Listens to the session's runs until it is destroyed. `main` is the main window, which it
    // stays above.
    PhaseWindow(Session& s, QWidget* main);
    ~PhaseWindow() override;

    // Lays the diagram out again from the session's last run, and sizes the window to it as long
    // as the user has not sized it.
    void Refresh();
    // Where it hides least of the drawing in `main`: beside it where the screen has room for the
    // whole diagram, else along the bottom of the screen, never taller than half of it, where
    // `hidden` (how much of the drawing a rectangle of the screen covers) is least.
    void Place(const QWidget& main, const std::function<long(const QRect&)>& hidden = {});
    // The size that shows the whole diagram and its button, within `limit`; a side that the limit
    // cuts gets a scroll bar.
    QSize FittedSize(QSize limit) const;

    const PhaseDiagram& Diagram() const { return diagram_; }
    QPushButton& SaveButton() { return *save_; }
    // Writes the diagram shown, SVG or PNG by the name's extension; false after
    // telling the user.
    bool SaveTo(const QString& path);
    // The folder the save dialog opens in: that of the diagram's file, if it has one.
    QString SaveFolder() const;

  private:
    void SaveClicked();
    // The fitted size for the diagram now shown, from where the window stands.
    void Fit();
    QRect Room() const;

    Session& s_;
    PhaseDiagram diagram_;
    QWidget* canvas_;
    QScrollArea* scroll_;
    QPushButton* save_;
    // Sized to the diagram until the user sizes the window.
    bool fitting_ = true;
    // Along the bottom of the screen, where it grows upwards.
    bool atBottom_ = false;
    QSize fittedSize_;
};

}  // namespace zarn
