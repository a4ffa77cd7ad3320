// What the tests of the real main window share: a started window, events sent as the platform
// would, and a script that answers its modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "document/document.h"

namespace zarn::test {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A shown window after its start-up with these arguments (the program name first).
    void StartWindow(const QStringList& arguments = {QStringLiteral("zarn")});
    // The arguments as the system gives their bytes, which need not be UTF-8.
    void StartWindowWithPaths(const std::vector<std::string>& arguments);
    // Puts `doc` in the window as if it had been opened, and draws it.
    void ShowDocument(const Document& doc);

    void SendKey(int key, Qt::KeyboardModifiers modifiers);
    void SendMouse(QEvent::Type type, Qt::MouseButton button, int x, int y);
    // A black line on the surface, as an earlier drawing would leave it.
    void Scribble();
    // Pixels of the surface in this colour.
    int CountPixels(QColor colour);

    std::unique_ptr<MainWindow> window;
};

// Answers the modal dialogs that open while it lives, in order. A dialog beyond the script is
// rejected and reported, so that a test never hangs on one.
class DialogScript {
  public:
    using Answer = std::function<void(QDialog&)>;

    explicit DialogScript(std::vector<Answer> answers);
    ~DialogScript();

    // "title | text" of each dialog met, in order.
    const QStringList& Seen() const { return seen_; }

  private:
    void Poll();

    std::deque<Answer> answers_;
    QStringList seen_;
    QTimer timer_;
    bool answering_ = false;
};

// Why the tests of the print dialog skip on Windows.
inline constexpr const char* kSystemPrintDialog =
    "Windows' print dialog is the system's own, which a script of the toolkit's dialogs cannot "
    "see or answer";

// One of the shipped examples, as its JSON file reads.
std::unique_ptr<Document> ExampleDiagram(const char* name);
// Script answers.
// The single-acting example with its valve switched: every clock step extends the rod.
std::unique_ptr<Document> ExtendingCylinder();

DialogScript::Answer Click(const QString& buttonText);
DialogScript::Answer ChooseFile(const std::string& path);
DialogScript::Answer Dismiss();

}  // namespace zarn::test
