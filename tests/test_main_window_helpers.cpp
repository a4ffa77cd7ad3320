/*
 * Builds sample diagrams, drives a shown main window with key and mouse events delivered straight
 * to its widgets, and answers modal dialogs from a timer. The fixture makes a new window before
 * each test, start-up runs only when a test asks for it, and the event methods then act on that
 * window's session. A modal dialog holds the test's own code in a nested event loop, so a
 * DialogScript must be alive before the action that opens one: its timer fires inside that loop
 * and hands the dialog to the next answer in the queue.
 */
#include "test_main_window_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>

#include <filesystem>

#include "document/file_io.h"
#include "document/json_codec.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "fixtures.h"

namespace zarn::test {

// The single-acting example with its valve switched: every clock step extends the rod.
std::unique_ptr<Document> ExampleDiagram(const char* name) {
    auto doc = EmptyDocument();
    const auto path = std::filesystem::path(ZARN_EXAMPLES_DIR) / name;
    EXPECT_TRUE(ReadDiagramJson(ReadText(path.string()), *doc));
    return doc;
}

std::unique_ptr<Document> ExtendingCylinder() {
    auto doc = ExampleDiagram("verin-simple-effet.json");
    // Spool position 1 is the rest position that a reset restores, so 2 is the switched one. The
    // tests address the first element of a table by index 1.
    doc->Valves[1].SpoolPosition = 2;
    return doc;
}

void MainWindowTest::SetUp() {
    // A closed window must not end the application that the next tests still need.
    QApplication::setQuitOnLastWindowClosed(false);
    window = std::make_unique<MainWindow>();
    window->resize(900, 700);
    window->show();
}

void MainWindowTest::TearDown() {
    // Closing would ask about unsaved work; the tests that care close the window themselves.
    window->State().Modified = false;
    window.reset();
}

void MainWindowTest::StartWindow(const QStringList& arguments) {
    std::vector<std::string> paths;
    for (const QString& argument : arguments)
        paths.push_back(PathText(argument));
    StartWindowWithPaths(paths);
}

void MainWindowTest::StartWindowWithPaths(const std::vector<std::string>& arguments) {
    window->Start(arguments);
    // One pass of the queue delivers what start-up has posted before the test looks at the window.
    QCoreApplication::processEvents();
}

void MainWindowTest::ShowDocument(const Document& doc) {
    Session& s = window->State();
    s.Doc = doc;
    // The bitmap is drawn from the new document first, because update() only schedules a paint of
    // the widget. The modified flag is not touched here.
    Redraw(s.Draw, s.Doc, false);
    window->Surface().update();
}

void MainWindowTest::SendKey(int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // sendEvent handles the event before it returns, so the event can live on the stack and the
    // test can check its effect on the next line.
    QApplication::sendEvent(window.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(window.get(), &release);
}

void MainWindowTest::SendMouse(QEvent::Type type, Qt::MouseButton button, int x, int y) {
    DrawingSurface& surface = window->Surface();
    const QPointF local(x, y);
    // Qt counts the button in the held set during its press and no longer during its release.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent event(type, local, surface.mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(&surface, &event);
}

void MainWindowTest::Scribble() {
    SetInk(window->State().Draw, kBlack);
    DrawLine(window->State().Draw, 10, 10, 100, 10);
}

int MainWindowTest::CountPixels(QColor colour) {
    const QImage& image = window->State().Surface.Image();
    int n = 0;
    // Only exact matches count, so a pixel blended with the background would be left out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) ++n;
    return n;
}

DialogScript::DialogScript(std::vector<Answer> answers) : answers_(answers.begin(), answers.end()) {
    timer_.setInterval(10);
    timer_.callOnTimeout([this] { Poll(); });
    timer_.start();
}

DialogScript::~DialogScript() {
    // An answer left over fails the test, so the script's scope has to close after the action that
    // opens the last dialog.
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog(s) expected but never shown";
}

void DialogScript::Poll() {
    // The dialog stays active until its answer runs, and a second tick in between would spend
    // another answer on it.
    if (answering_) return;
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) text = box->text();
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) text = files->nameFilters().join(";;");
    seen_ << dialog->windowTitle() + QStringLiteral(" | ") + text;
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected dialog: " << seen_.constLast().toStdString();
        dialog->reject();
        return;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    // Given once this poll has returned: a timer is not called again while its call runs, and a
    // dialog that the answer opens in its turn (a file dialog's own warning) must be met too.
    answering_ = true;
    // The timer is the context object, so an answer still pending is dropped when the script is
    // destroyed. The flag falls before the answer runs, which lets the polls meet a nested dialog,
    // and the guarded pointer covers a dialog deleted meanwhile.
    QTimer::singleShot(0, &timer_, [this, answer, shown = QPointer<QDialog>(dialog)] {
        answering_ = false;
        if (shown) answer(*shown);
    });
}

DialogScript::Answer Click(const QString& buttonText) {
    return [buttonText](QDialog& dialog) {
        // The text is compared as the button stores it, so a mnemonic's ampersand belongs in the
        // argument, as in "&Non".
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->text() == buttonText && button->isVisible()) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "No button " << buttonText.toStdString();
        dialog.reject();
    };
}

DialogScript::Answer ChooseFile(const std::string& path) {
    return [path](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files) {
            ADD_FAILURE() << "A file dialog was expected";
            dialog.reject();
            return;
        }
        // Typed into the name field, as a user would.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            ADD_FAILURE() << "The file dialog has no name field";
            dialog.reject();
            return;
        }
        // The path is in the system's own bytes, which decodeName turns into the text that the
        // field takes.
        name->setText(QFile::decodeName(path.c_str()));
        dialog.accept();  // QFileDialog's own, through the public base
    };
}

DialogScript::Answer Dismiss() {
    return [](QDialog& dialog) { dialog.reject(); };
}

}  // namespace zarn::test
