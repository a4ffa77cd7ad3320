#include "app/phase_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>

#include "simulation/phase_history.h"

namespace zarn {

namespace {

class DiagramView final : public QWidget {
  public:
    DiagramView(const PhaseDiagram& diagram, QWidget* parent)
        : QWidget(parent), diagram_(diagram) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintPhaseDiagram(painter, diagram_);
    }

  private:
    const PhaseDiagram& diagram_;
};

}  // namespace

PhaseWindow::PhaseWindow(Session& s, QWidget* parent)
    : QWidget(parent, Qt::Window),
      s_(s),
      canvas_(new DiagramView(diagram_, this)),
      scroll_(new QScrollArea(this)),
      save_(new QPushButton(QStringLiteral("Enregistrer..."), this)) {
    setWindowTitle(QStringLiteral("Diagramme des phases"));
    setAttribute(Qt::WA_DeleteOnClose);
    scroll_->setWidget(canvas_);
    scroll_->setBackgroundRole(QPalette::Base);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &PhaseWindow::SaveClicked);
    s_.RunRecorded = [this] { Refresh(); };
    Refresh();
    // Room for a thirty-step run of two cylinders and their valves and sensors.
    resize(1000, 480);
}

PhaseWindow::~PhaseWindow() {
    s_.RunRecorded = nullptr;
}

void PhaseWindow::Refresh() {
    diagram_ = LayOutPhaseDiagram(s_.LastRun ? *s_.LastRun : RunHistory());
    canvas_->setFixedSize(diagram_.Width, diagram_.Height);
    canvas_->update();
}

bool PhaseWindow::SaveTo(const QString& path) {
    const Status s = WritePhaseDiagram(diagram_, path.toStdString());
    if (!s) {
        QMessageBox::warning(this, QStringLiteral("Diagramme des phases"),
                             path + QStringLiteral(" : ") + QString::fromStdString(s.Message()));
        return false;
    }
    return true;
}

void PhaseWindow::SaveClicked() {
    const QString svg = QStringLiteral("Image SVG (*.svg)"),
                  png = QStringLiteral("Image PNG (*.png)");
    QString filter = svg;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Enregistrer le diagramme des phases"),
        QStringLiteral("diagramme-des-phases.svg"), svg + QStringLiteral(";;") + png, &filter);
    if (path.isEmpty()) return;
    // A name without extension takes the one of the format chosen.
    if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += filter == png ? QStringLiteral(".png") : QStringLiteral(".svg");
    SaveTo(path);
}

}  // namespace zarn
