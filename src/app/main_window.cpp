#include "app/main_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include "app/about_box.h"
#include "app/startup_file.h"
#include "document/diagram_file.h"
#include "document/file_io.h"
#include "document/printable_text.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "editing/erase_tool.h"
#include "editing/line_tool.h"
#include "editing/manual_operation.h"
#include "editing/move_tool.h"
#include "editing/palette.h"
#include "editing/pick_element.h"
#include "editing/run_command.h"
#include "editing/text_tool.h"
#include "session/commands.h"
#include "session/history.h"
#include "session/print_command.h"

namespace zarn {

namespace {

// The size Qt gives a widget that has no parent yet; the surface widget's first resize grows the
// bitmap to the widget.
constexpr int kFreshWidgetWidth = 640;
constexpr int kFreshWidgetHeight = 480;

// The caption while the page has no file.
QString NoFileCaption() {
    return QStringLiteral("Zarn");
}

// "ZARN " and the file name of the document, without its folder, shown escaped: a name that is
// not UTF-8 reads "\xFF\xE9t\xE9.ZRW".
QString DocumentCaption(const std::string& path) {
    const std::size_t slash = path.find_last_of(kPathSeparators);
    return QStringLiteral("ZARN ") +
           PathName(PrintableText(slash == std::string::npos ? path : path.substr(slash + 1)));
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      session_(std::make_unique<Session>(kFreshWidgetWidth, kFreshWidgetHeight)),
      router_(session_->Input),
      panel1_(new PromptBar),
      image1_(new DrawingSurface(router_, session_->Surface)),
      menu_(MainMenu::Build(*menuBar(), *this)),
      host_(*this, router_, *image1_, *panel1_, menu_, session_->DocumentPath) {
    setWindowTitle(NoFileCaption());
    resize(1024, 720);
    // With the style's own padding the sixteen items need more than 1024 pixels even in a narrow
    // face; the last ones, "Retour" among them, would then hide behind the extension button.
    menuBar()->setStyleSheet(
        QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 3px 4px; }"));

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1_);
    layout->addWidget(image1_, 1);
    setCentralWidget(client);

    session_->Draw.ActiveCanvas = &session_->Surface;
    // A bitmap that grows shows the diagram whole again; a running command redraws at its end.
    connect(image1_, &DrawingSurface::Grown, this, [this] {
        if (session_->Input.Busy) return;
        Redraw(session_->Draw, session_->Doc, false);
        host_.Repaint();
    });

    menu_.History = &session_->Edits;
    connect(image1_, &DrawingSurface::WheelTurned, this, &MainWindow::WheelTurned);

    timer1_.setInterval(150);
    timer1_.callOnTimeout(this, &MainWindow::Timer1Timer);
    timer1_.start();
    // Timer2 paces the continuous run, which enables it only while it waits for the clock.
    timer2_.setInterval(500);
    timer2_.callOnTimeout(this, &MainWindow::Timer2Timer);
    host_.Timer2 = &timer2_;
}

void MainWindow::Start(const std::vector<std::string>& arguments) {
    Session& s = *session_;
    s.Draw.SvgRecording = false;
    s.Input.StepByStep = 1;
    s.Draw.ZoomFactor = 1.1f;
    s.Modified = false;
    s.Draw.ActiveCanvas = &s.Surface;
    s.Input.ClockArmed = 0;
    ClearDocument(s.Doc);
    s.Edits.Clear();
    s.DiagramFile.clear();
    if (arguments.size() > 1) OpenStartupDiagram(arguments.at(1));
    RefreshHistoryItems();
    Redraw(s.Draw, s.Doc, false);
    SetPenMode(s.Draw, PenMode::Copy);
    s.Input.HoldTicks = 0;
    s.PreviewVerticalCylinder = false;
    s.PreviewVerticalSensor = false;
    host_.Repaint();
}

void MainWindow::OpenStartupDiagram(const std::string& argument) {
    std::string name = StartupDiagramName(argument);
    std::string path = FindStartupDiagram(name);
    // An exercise written as JSON, named as it is, when no diagram file answers to the name.
    if (IsJsonDiagram(argument) && !PathExists(path) && PathExists(argument))
        name = path = argument;
    Session& s = *session_;
    s.DocumentPath = name;
    const Status status = OpenDiagramFile(s, path);
    if (!status) {
        ShowFileError(host_, kCannotOpen, path, status);
        return;
    }
    // The name as given, with ".ZRW", even when the file found has the dialogs' ".zrw".
    setWindowTitle(DocumentCaption(name));
    WarnOfLeftovers(s, host_);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Only the numeric keypad's "+" and "-" zoom; other modifiers held with them do not matter.
    const bool keypadWithCtrl =
        mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::KeypadModifier);
    if (event->key() == Qt::Key_Escape) {
        router_.Cancel();
    } else if (keypadWithCtrl && event->key() == Qt::Key_Plus) {
        if (menu_.Loupe1->isEnabled()) Loupe1Click();
    } else if (keypadWithCtrl && event->key() == Qt::Key_Minus) {
        if (menu_.Loupe2->isEnabled()) Loupe2Click();
    } else {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A command waiting for a click ends, whether or not the close then goes ahead.
    router_.Cancel();
    if (CloseQuery(*session_, host_))
        event->accept();
    else
        event->ignore();
}

void MainWindow::Timer1Timer() {
    router_.Timer1Tick(QGuiApplication::mouseButtons().testFlag(Qt::LeftButton));
}

// The caption names the document being edited: the file given at start-up, then the last one
// opened or saved, also by the save that a command offers before unsaved work would be lost.
// "Nouveau" goes back to the caption of a start-up without a file.
void MainWindow::RunDocumentCommand(const std::function<bool()>& command) {
    const std::string before = session_->DocumentPath;
    const bool named = command();
    if (named || session_->DocumentPath != before)
        setWindowTitle(DocumentCaption(session_->DocumentPath));
    RefreshPhases();
}

void MainWindow::Nouveau1Click() {
    // The empty page has no file yet: the caption reads as after a start-up without one.
    if (NewDocument(*session_, host_)) {
        setWindowTitle(NoFileCaption());
        ReplacePhases();
    }
    RefreshHistoryItems();
}

void MainWindow::Ouvrir1Click() {
    RunDocumentCommand([this] {
        const bool opened = OpenDocument(*session_, host_);
        if (opened) ReplacePhases();
        return opened;
    });
    RefreshHistoryItems();
}

void MainWindow::Enregregistersous1Click() {
    RunDocumentCommand([this] { return SaveDocumentAs(*session_, host_); });
}

void MainWindow::Noiretblanc1Click() {
    RedrawMonochrome(*session_, host_);
}
void MainWindow::Couleur1Click() {
    RedrawColour(*session_, host_);
}
void MainWindow::SauverlcranSVG1Click() {
    SaveScreenSvg(*session_, host_);
}
void MainWindow::Pressepapier1Click() {
    CopyScreenToClipboard(*session_);
}
void MainWindow::Sauverlimage1Click() {
    SaveScreenJpg(*session_, host_);
}
void MainWindow::SauverlimageEMF1Click() {
    SaveScreenEmf(*session_, host_);
}
void MainWindow::MspaintBmp1Click() {
    PrintScreenBmp(*session_, host_);
}
void MainWindow::Imprimer1Click() {
    PrintDiagram(*session_, host_);
}
void MainWindow::Quitter1Click() {
    close();
}
void MainWindow::Composant1Click() {
    RunEditing(NewComponent);
}
void MainWindow::Loupe1Click() {
    ZoomIn(*session_, host_);
}
void MainWindow::Loupe2Click() {
    ZoomOut(*session_, host_);
}
void MainWindow::Gauche1Click() {
    PanLeft(*session_, host_);
}
void MainWindow::Droite1Click() {
    PanRight(*session_, host_);
}
void MainWindow::Dessus1Click() {
    PanUp(*session_, host_);
}
void MainWindow::Dessous1Click() {
    PanDown(*session_, host_);
}
void MainWindow::sortir1Click() {
    router_.Cancel();
}

void MainWindow::Texte1Click() {
    RunEditing(PlaceText);
}
void MainWindow::Puissance1Click() {
    RunEditing(DrawPowerCircuit);
}
void MainWindow::Commande1Click() {
    RunEditing(DrawControlCircuit);
}
void MainWindow::Anime1Click() {
    RunStepByStep(*session_, host_);
}
void MainWindow::Continu1Click() {
    RunContinuous(*session_, host_);
}
MainWindow::~MainWindow() {
    delete phases_;
}

// Not a command: it only shows what the runs record, so it takes no lock, and it can be opened
// and used while a run holds the lock.
void MainWindow::Diagrammedesphases1Click() {
    if (!phases_) {
        phases_ = new PhaseWindow(*session_, this);
        // Where the user puts it, the next one goes too.
        connect(phases_, &PhaseWindow::Closing, this, [this] {
            if (const std::optional<QRect> place = phases_->UserPlace()) phasesPlace_ = place;
        });
        if (phasesPlace_)
            phases_->PutAt(*phasesPlace_);
        else
            PlacePhases();
    }
    phases_->show();
    phases_->raise();
}

void MainWindow::PlacePhases() {
    const QRect room = screen() != nullptr ? screen()->availableGeometry() : frameGeometry();
    phases_->Place(room, PhasesKeepClear(), FrameMargins());
}

void MainWindow::ReplacePhases() {
    if (phases_ && !phasesPlace_ && !phases_->UserPlace()) PlacePhases();
}

std::vector<QRect> MainWindow::PhasesKeepClear() const {
    // Room around each element for the pointer that aims at it.
    constexpr int kMargin = 8;
    const auto onScreen = [](const QWidget& widget) {
        return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    };
    const QRect surface = onScreen(*image1_);
    std::vector<QRect> keepClear;
    for (const QRect& body : ElementBodies(*session_)) {
        // What lies beyond the surface's edges is out of sight anyway.
        const QRect shown = body.translated(surface.topLeft())
                                .adjusted(-kMargin, -kMargin, kMargin, kMargin)
                                .intersected(surface);
        if (!shown.isEmpty()) keepClear.push_back(shown);
    }
    // The menu ("Retour" ends a run) and the prompt of the run.
    keepClear.push_back(onScreen(*menuBar()));
    keepClear.push_back(onScreen(*panel1_));
    return keepClear;
}

QMargins MainWindow::FrameMargins() const {
    const QRect frame = frameGeometry(), inside = geometry();
    QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                     frame.right() - inside.right(), frame.bottom() - inside.bottom());
    // A maximised window may have lost its borders, which a tool window keeps.
    constexpr int kBorder = 4;
    if (margins.top() > 0)
        margins = QMargins(std::max(margins.left(), kBorder), margins.top(),
                           std::max(margins.right(), kBorder), std::max(margins.bottom(), kBorder));
    return margins;
}

void MainWindow::RAZ1Click() {
    ManualOperation(*session_, host_);
}
void MainWindow::Remiseazero1Click() {
    RunEditing(ResetToRest);
}
void MainWindow::Timer2Timer() {
    router_.Timer2Tick(session_->Draw.ZoomFactor);
}

void MainWindow::Apropos1Click() {
    AboutBox box(this);
    box.exec();
}

void MainWindow::Efface() {
    RunEditing(EraseCommand);
}
void MainWindow::Dplacer1Click() {
    RunEditing(MoveCommand);
}

void MainWindow::Enregistrer1Click() {
    RunDocumentCommand([this] { return SaveDocument(*session_, host_); });
}

void MainWindow::Annuler1Click() {
    UndoEdit(*session_, host_);
    RefreshHistoryItems();
}

void MainWindow::Retablir1Click() {
    RedoEdit(*session_, host_);
    RefreshHistoryItems();
}

void MainWindow::RunEditing(void (*command)(Session&, zarn::Host&)) {
    RunEditingCommand(*session_, host_, command);
    RefreshHistoryItems();
}

void MainWindow::RefreshHistoryItems() {
    menu_.UpdateHistoryItems(session_->Input.Busy != 0);
    RefreshPhases();
}

void MainWindow::RefreshPhases() {
    if (phases_) phases_->Refresh();
}

void MainWindow::WheelTurned(WheelAction action, int notches) {
    TurnWheel(*session_, host_, action, notches);
}

}  // namespace zarn
