#include "app/qt_host.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTime>
#include <QTreeView>
#include <QUrl>

#include "document/file_io.h"

namespace zarn {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

Qt::CursorShape ToQtCursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Cross:
            return Qt::CrossCursor;
        case CursorShape::HandPoint:
            return Qt::PointingHandCursor;
        case CursorShape::Arrow:
            break;
    }
    return Qt::ArrowCursor;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

QString QtNameFilter(const std::string& filter) {
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // A description that already shows its patterns ("Bitmaps (*.jpg)") keeps them once.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        filters << (parts[i].endsWith(shown) ? parts[i]
                                             : QStringLiteral("%1 %2").arg(parts[i], shown));
    }
    return filters.join(QStringLiteral(";;"));
}

QString FilterSuffix(const std::string& filter) {
    const QString patterns = FromUtf8(filter).section(QLatin1Char('|'), 1, 1);
    const QString first = patterns.section(QLatin1Char(';'), 0, 0).trimmed();
    return first.startsWith(QStringLiteral("*.")) ? first.mid(2) : QString();
}

QString DialogFolder(const QString& lastFolder, const std::string& documentPath) {
    if (!lastFolder.isEmpty()) return lastFolder;
    const QFileInfo document(PathName(documentPath));
    if (!document.completeBaseName().isEmpty() && document.dir().exists())
        return document.absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo::exists(documents) ? documents : QDir::homePath();
}

QtHost::QtHost(QWidget& window, InputRouter& router, DrawingSurface& surface, PromptBar& prompt,
               MainMenu& menu, const std::string& documentPath)
    : window_(window),
      router_(router),
      surface_(surface),
      prompt_(prompt),
      menu_(menu),
      documentPath_(documentPath) {}

void QtHost::WaitForInput() {
    // Whatever the command drew before waiting (markers, previews) shows while it waits; a
    // wait that follows one where nothing was drawn repaints nothing.
    surface_.ShowChanges();
    router_.WaitForInput();
}

void QtHost::Repaint() {
    surface_.update();
}

void QtHost::ShowPrompt(Color color, const std::string& text) {
    prompt_.Show(color, FromUtf8(text));
}

void QtHost::UpdateMenus(bool busy) {
    menu_.UpdateMenus(busy);
}

void QtHost::SetCursor(CursorShape shape) {
    cursor_ = shape;
    ApplyCursor();
}

void QtHost::ShowPointer(bool visible) {
    pointerVisible_ = visible;
    ApplyCursor();
}

void QtHost::ApplyCursor() {
    surface_.setCursor(pointerVisible_ ? ToQtCursor(cursor_) : Qt::BlankCursor);
}

void QtHost::SetPointerPosition(int x, int y) {
    QCursor::setPos(surface_.mapToGlobal(QPoint(x, y)));
}

std::optional<std::string> QtHost::AskText(const std::string& prompt, const std::string& initial) {
    bool accepted = false;
    const QString text = QInputDialog::getText(&window_, QStringLiteral("Zarn"), FromUtf8(prompt),
                                               QLineEdit::Normal, FromUtf8(initial), &accepted);
    if (!accepted) return std::nullopt;
    // A letter typed or pasted as its base and an accent ("e" and U+0301) is the one letter.
    return text.normalized(QString::NormalizationForm_C).toStdString();
}

void QtHost::ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) {
    QMessageBox box(ToQtIcon(icon), FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, &window_);
    box.exec();
}

SaveAnswer QtHost::AskSaveChanges() {
    return AskYesNoCancel("Sauver le fichier ?");
}

std::optional<std::string> QtHost::AskOpenPath(const std::string& filter) {
    return AskPath(false, filter, {});
}

std::optional<std::string> QtHost::AskSavePath(const std::string& filter,
                                               const std::string& proposed) {
    return AskPath(true, filter, proposed);
}

std::optional<std::string> QtHost::AskPath(bool save, const std::string& filter,
                                           const std::string& proposed) {
    QFileDialog dialog(&window_,
                       save ? QStringLiteral("Enregistrer sous") : QStringLiteral("Ouvrir"));
    // Qt's own dialog everywhere, so that a name typed without extension gets the filter's one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QtNameFilter(filter));
    dialog.setDefaultSuffix(FilterSuffix(filter));
    // Qt's own dialog is born too small for its name, size, type and date columns.
    QSize size(820, 520);
    if (const QScreen* screen = window_.screen()) size = size.boundedTo(screen->availableSize());
    dialog.resize(size);
    // Its columns keep their first widths whatever its size, the date's too narrow for a date.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    dialog.setDirectory(DialogFolder(lastFolder_, documentPath_));
    if (!proposed.empty()) {
        const QFileInfo name(PathName(proposed));
        // Nothing before the extension (no document named yet): no name to propose.
        if (!name.completeBaseName().isEmpty()) dialog.selectFile(name.filePath());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(chosen).absolutePath();
    return PathText(chosen);
}

void QtHost::PauseOneSecond() {
    // The message in the prompt bar must be on the screen before the user interface stops.
    prompt_.repaint();
    surface_.repaint();
    QThread::msleep(1000);
}

bool QtHost::OpenInImageEditor(const std::string& path) {
    const QUrl url = QUrl::fromLocalFile(PathName(path));
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt hands the file to xdg-open and only says whether xdg-open started; its exit status says
    // whether an application took the file. It returns at once on a desktop, and runs a viewer
    // that it starts itself until that one is closed: one still running after a few seconds has
    // found its application, and is left to it. Started without a shell.
    auto* opener = new QProcess(QCoreApplication::instance());
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    opener->start(QStringLiteral("xdg-open"), {url.toLocalFile()});
    if (!opener->waitForStarted(3000)) {
        opener->deleteLater();
        return QDesktopServices::openUrl(url);
    }
    if (!opener->waitForFinished(4000)) return true;
    return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
#else
    // The desktop's own association, which says when no application is registered.
    return QDesktopServices::openUrl(url);
#endif
}

double QtHost::TimeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay() / (24.0 * 3600.0 * 1000.0);
}

bool QtHost::LeftButtonDown() {
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

SaveAnswer QtHost::AskYesNoCancel(const std::string& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), FromUtf8(question),
                    QMessageBox::NoButton, &window_);
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return SaveAnswer::Yes;
    if (box.clickedButton() == no) return SaveAnswer::No;
    return SaveAnswer::Cancel;
}

bool QtHost::AskYesNo(const std::string& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), FromUtf8(question),
                    QMessageBox::NoButton, &window_);
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    // What is lost cannot come back: Enter keeps it.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtHost::EnableClockTimer(bool enabled) {
    if (Timer2 == nullptr) return;
    if (enabled)
        Timer2->start();  // restarts the interval
    else
        Timer2->stop();
}

PrintOutcome QtHost::PrintPage(const std::string& title, const std::string& pdfFile,
                               const QPageLayout& layout,
                               const std::function<void(QPainter&, const QRectF&)>& drawPage) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    printer.setDocName(QString::fromStdString(title));
    QPrintDialog dialog(&printer, &window_);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    // The toolkit's own dialog proposes a file in the home folder; the diagram's is where a class
    // keeps its work. Only the proposal changes: the printer chosen stays the dialog's.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        file != nullptr && !pdfFile.empty())
        file->setText(PathName(pdfFile));
    if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
    QPainter painter;
    if (!painter.begin(&printer)) return PrintOutcome::Failed;
    // The user may have turned the page in the dialog: the area is the printer's as it now is.
    drawPage(painter, QRectF(0, 0, printer.width(), printer.height()));
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace zarn
