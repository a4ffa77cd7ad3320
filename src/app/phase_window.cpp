#include "app/phase_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "document/file_io.h"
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

// The places along the bottom of the screen that are tried, this far apart.
constexpr int kPlaceStep = 8;

}  // namespace

PhaseWindow::PhaseWindow(Session& s, QWidget* main)
    : QWidget(main, Qt::Tool),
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
    s_.RunHistoryChanged = [this] { Refresh(); };
    Refresh();
}

PhaseWindow::~PhaseWindow() {
    s_.RunHistoryChanged = nullptr;
}

void PhaseWindow::Refresh() {
    diagram_ = LayOutPhaseDiagram(s_.LastRun ? *s_.LastRun : RunHistory());
    canvas_->setFixedSize(diagram_.Width, diagram_.Height);
    canvas_->update();
    if (!isVisible() || !fitting_) return;
    // A size other than the one given last is the user's: from then on it is theirs to keep.
    if (size() != fittedSize_)
        fitting_ = false;
    else
        Fit();
}

QSize PhaseWindow::FittedSize(QSize limit) const {
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * scroll_->frameWidth();
    const QSize chrome(margins.left() + margins.right() + frame,
                       margins.top() + margins.bottom() + frame + std::max(layout()->spacing(), 0) +
                           save_->sizeHint().height());
    QSize size = QSize(diagram_.Width, diagram_.Height) + chrome;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    bool across = false, down = false;
    // A scroll bar across takes height, which may in turn call for one down the side.
    for (int pass = 0; pass < 2; ++pass) {
        if (!across && size.width() > limit.width()) {
            across = true;
            size.rheight() += bar;
        }
        if (!down && size.height() > limit.height()) {
            down = true;
            size.rwidth() += bar;
        }
    }
    return size.boundedTo(limit);
}

QRect PhaseWindow::Room() const {
    return screen() != nullptr ? screen()->availableGeometry() : geometry();
}

void PhaseWindow::Place(const QWidget& main, const std::function<long(const QRect&)>& hidden) {
    if (main.screen() != nullptr) setScreen(main.screen());
    const QRect room = Room();
    const QRect frame = main.frameGeometry();
    // The frame the window manager adds is not known before the window shows: room is left for
    // a usual one.
    const QSize decorations(16, 40);
    const QSize whole = FittedSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) + decorations;
    const QPoint beside(frame.right() + 9, std::max(frame.top(), room.top()));
    atBottom_ = beside.x() + whole.width() - 1 > room.right() ||
                beside.y() + whole.height() - 1 > room.bottom();
    const int tallest = atBottom_ ? room.height() / 2 : room.bottom() + 1 - beside.y();
    const int left = atBottom_ ? room.left() : beside.x();
    fittedSize_ =
        FittedSize(QSize(room.right() + 1 - left, tallest) - decorations).expandedTo(QSize(1, 1));
    fitting_ = true;
    resize(fittedSize_);
    if (!atBottom_) {
        move(beside);
        return;
    }
    // Along the bottom, the place that hides least of the drawing; the leftmost of equals.
    const QSize frameSize = fittedSize_ + decorations;
    const int top = room.bottom() + 1 - frameSize.height();
    const int last = std::max(room.right() + 1 - frameSize.width(), left);
    int bestX = left;
    long least = -1;
    for (int x = left;; x = std::min(x + kPlaceStep, last)) {
        const long covered = hidden ? hidden(QRect(QPoint(x, top), frameSize)) : 0;
        if (least < 0 || covered < least) {
            least = covered;
            bestX = x;
        }
        if (x >= last) break;
    }
    move(bestX, top);
}

void PhaseWindow::Fit() {
    const QRect room = Room();
    const QRect frame = frameGeometry();
    const QSize decorations = frame.size() - size();
    if (!atBottom_) {
        // Beside the main window it grows to the right and down, up to the screen's edges.
        fittedSize_ =
            FittedSize(QSize(room.right() + 1 - frame.left(), room.bottom() + 1 - frame.top()) -
                       decorations)
                .expandedTo(QSize(1, 1));
        resize(fittedSize_);
        return;
    }
    // Along the bottom the bottom edge stays and so does the left one, unless the right one
    // would leave the screen.
    fittedSize_ =
        FittedSize(QSize(room.width(), room.height() / 2) - decorations).expandedTo(QSize(1, 1));
    const QSize frameSize = fittedSize_ + decorations;
    const int left =
        std::max(std::min(frame.left(), room.right() + 1 - frameSize.width()), room.left());
    resize(fittedSize_);
    move(left, frame.bottom() + 1 - frameSize.height());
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
    // Beside the diagram's file, where there is one.
    const QString name = QStringLiteral("diagramme-des-phases.svg");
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
