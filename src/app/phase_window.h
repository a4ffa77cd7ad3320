// "Diagramme des phases": a window beside the main one that draws the
// displacement-step diagram of the last or current run, redrawn after each
// recorded step, with "Enregistrer..." to write it as SVG or PNG. It is not
// modal: it stays usable while a run waits for its clock.
#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include "session/session.h"
#include "simulation/phase_diagram.h"

namespace zarn {

class PhaseWindow : public QWidget {
    Q_OBJECT
  public:
    // Listens to the session's runs until it is destroyed.
    PhaseWindow(Session& s, QWidget* parent);
    ~PhaseWindow() override;

    // Lays the diagram out again from the session's last run.
    void Refresh();
    const PhaseDiagram& Diagram() const { return diagram_; }
    QPushButton& SaveButton() { return *save_; }
    // Writes the diagram shown, SVG or PNG by the name's extension; false after
    // telling the user.
    bool SaveTo(const QString& path);

  private:
    void SaveClicked();

    Session& s_;
    PhaseDiagram diagram_;
    QWidget* canvas_;
    QScrollArea* scroll_;
    QPushButton* save_;
};

}  // namespace zarn
