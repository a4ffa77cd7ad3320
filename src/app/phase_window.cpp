#include "app/phase_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/window_placement.h"
#include "document/file_io.h"
#include "document/printable_text.h"
#include "simulation/phase_history.h"

namespace zarn {

namespace {

// Between the captions kept in sight and the first step's line.
constexpr int kColumnGap = 5;

class DiagramView final : public QWidget {
  public:
    DiagramView(const PhaseDiagram& diagram, QWidget* parent)
        : QWidget(parent), diagram_(diagram) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintPhaseDiagram(painter, diagram_);
        // Scrolled across, the header and the rows' captions stay at the left edge of the view,
        // painted again over the steps that pass under them.
        const QRect seen = visibleRegion().boundingRect();
        const int offset = seen.left();
        if (offset <= 0) return;
        // The column stops short of the step numbers centred on the first step's line.
        const int column = diagram_.GridLeft - kColumnGap;
        QRegion pinned(offset, 0, seen.width(), diagram_.GridTop);
        pinned += QRect(offset, diagram_.GridTop, column, height() - diagram_.GridTop);
        painter.setClipRegion(pinned);
        painter.translate(offset, 0);
        PaintPhaseDiagram(painter, diagram_);
        // The edge the steps pass under.
        painter.setClipping(false);
        painter.setPen(QColor(170, 170, 170));
        painter.drawLine(column - 1, diagram_.GridTop, column - 1, height());
    }

  private:
    const PhaseDiagram& diagram_;
};

// The steps a window placed for a run shows before it scrolls.
constexpr int kStepsInSight = 12;
// The smallest window a placement may fall back to, inside the frame.
constexpr int kSmallestWidth = 300, kSmallestHeight = 180;

}  // namespace

QString PhaseWindowTitle(const std::string& diagramFile) {
    // Qt's "[*]" (the place of the modified mark) doubled, so that it shows as written.
    return QString::fromStdString(PhaseDiagramTitle(diagramFile))
        .replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString PhaseFileName(const std::string& diagramFile) {
    const QString suffix = QStringLiteral("phases.svg");
    if (diagramFile.empty()) return suffix;
    const QString base = QFileInfo(PathName(diagramFile)).completeBaseName();
    return base.isEmpty() ? suffix : base + QLatin1Char('-') + suffix;
}

PhaseWindow::PhaseWindow(Session& s, QWidget* main)
    : QWidget(main, Qt::Tool),
      s_(s),
      canvas_(new DiagramView(diagram_, this)),
      scroll_(new QScrollArea(this)),
      save_(new QPushButton(QStringLiteral("Enregistrer..."), this)) {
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
    // A diagram that grows keeps its last step in sight while it was in sight before.
    QScrollBar* across = scroll_->horizontalScrollBar();
    connect(across, &QScrollBar::valueChanged, this, [this, across](int value) {
        followsLastStep_ = value == across->maximum();
        // What stays in sight is painted afresh, not moved with the rest.
        canvas_->update();
    });
    connect(across, &QScrollBar::rangeChanged, this, [this, across](int, int maximum) {
        if (followsLastStep_) across->setValue(maximum);
    });
    s_.RunHistoryChanged = [this] { Refresh(); };
    Refresh();
}

PhaseWindow::~PhaseWindow() {
    s_.RunHistoryChanged = nullptr;
}

void PhaseWindow::Refresh() {
    setWindowTitle(PhaseWindowTitle(s_.DiagramFile));
    // Before any run, a diagram that carries the sequence it expects shows it already, with its
    // rows as they stand: the run to come, at its step 0. Only a run recorded can be saved.
    RunHistory coming;
    if (!s_.LastRun && ExpectedSequence(s_.Doc)) coming.Start(s_.Doc);
    diagram_ = LayOutPhaseDiagram(s_.LastRun ? *s_.LastRun : coming);
    diagram_.Title = PhaseDiagramTitle(s_.DiagramFile);
    save_->setEnabled(s_.LastRun != nullptr);
    canvas_->setFixedSize(diagram_.Width, diagram_.Height);
    canvas_->update();
}

QSize PhaseWindow::Chrome() const {
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * scroll_->frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    // The bar across is counted in: a run soon outgrows the width.
    return {margins.left() + margins.right() + frame, margins.top() + margins.bottom() + frame +
                                                          bar + std::max(layout()->spacing(), 0) +
                                                          save_->sizeHint().height()};
}

void PhaseWindow::Place(const QRect& room, const std::vector<QRect>& keepClear,
                        const QMargins& decorations) {
    // The rows of the run to come, or of the one shown, and a dozen steps.
    RunHistory coming;
    coming.Start(s_.Doc);
    const PhaseDiagram next = LayOutPhaseDiagram(s_.LastRun ? *s_.LastRun : coming);
    const QSize decor(decorations.left() + decorations.right(),
                      decorations.top() + decorations.bottom());
    const QSize frame = decor + Chrome();
    const QSize diagram(std::max({diagram_.Width, next.Width, PhaseDiagramWidth(kStepsInSight)}),
                        std::max(diagram_.Height, next.Height));
    const QSize wanted = (diagram + frame).boundedTo(room.size() / 2);
    const QSize smallest = QSize(kSmallestWidth, kSmallestHeight) + frame;
    const QRect place = PlaceClear(room, wanted, smallest, keepClear);
    PutAt(QRect(place.topLeft(), (place.size() - decor).expandedTo(QSize(1, 1))));
}

void PhaseWindow::PutAt(const QRect& place) {
    placed_ = place;
    resize(place.size());
    move(place.topLeft());
}

std::optional<QRect> PhaseWindow::UserPlace() const {
    const QRect now(frameGeometry().topLeft(), size());
    if (now == placed_) return std::nullopt;
    return now;
}

void PhaseWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    Settle();
}

void PhaseWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Settle();
}

void PhaseWindow::Settle() {
    if (settled_ || !isVisible()) return;
    const QRect frame = frameGeometry();
    // Without a window manager there is no frame, and the window stands where it was put.
    if (frame.size() == size()) return;
    settled_ = true;
    // The frame the window manager gave may differ from the one expected: the window moves back
    // inside the screen if it must, and where it now stands is the place it was given.
    const QRect room = screen() != nullptr ? screen()->availableGeometry() : frame;
    const QPoint at(std::clamp(frame.left(), room.left(),
                               std::max(room.left(), room.right() + 1 - frame.width())),
                    std::clamp(frame.top(), room.top(),
                               std::max(room.top(), room.bottom() + 1 - frame.height())));
    placed_ = QRect(at, size());
    if (at != frame.topLeft()) move(at);
}

void PhaseWindow::closeEvent(QCloseEvent* event) {
    emit Closing();
    QWidget::closeEvent(event);
}

QString PhaseWindow::SaveFolder() const {
    if (s_.DiagramFile.empty()) return {};
    const QFileInfo file(PathName(s_.DiagramFile));
    return file.absoluteDir().exists() ? file.absolutePath() : QString();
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
    // Beside the diagram's file, where there is one, named after it.
    const QString name = PhaseFileName(s_.DiagramFile);
    const QString folder = SaveFolder();
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le diagramme des phases"),
                                     folder.isEmpty() ? name : QDir(folder).filePath(name),
                                     svg + QStringLiteral(";;") + png, &filter);
    if (path.isEmpty()) return;
    // A name without extension takes the one of the format chosen.
    if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += filter == png ? QStringLiteral(".png") : QStringLiteral(".svg");
    SaveTo(path);
}

}  // namespace zarn
