// A host for tests: it plays a script of mouse, key, timer and close events through the very
// handlers the window uses, answers dialogs from lists, and records what the tools showed. When
// a tool waits and the script is over, it throws ScriptExhausted: the test fails, never hangs.
#pragma once

#include <QImage>
#include <QPageLayout>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/input_handlers.h"
#include "session/session.h"

namespace zarn {

class ScriptExhausted : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ScriptedHost : public Host {
  public:
    explicit ScriptedHost(Session& s) : session_(s) {}

    // The script of events, each handled by one WaitForInput. They return *this to chain.
    ScriptedHost& Move(int x, int y);
    ScriptedHost& Press(MouseButton button, int x, int y, bool shift = false);
    ScriptedHost& Release(MouseButton button);
    // Press and release at the same place.
    ScriptedHost& Click(int x, int y) {
        return Press(MouseButton::Left, x, y).Release(MouseButton::Left);
    }
    // A left click with Shift held.
    ScriptedHost& ShiftClick(int x, int y) {
        return Press(MouseButton::Left, x, y, true).Release(MouseButton::Left);
    }
    ScriptedHost& RightClickAt(int x, int y) {
        return Press(MouseButton::Right, x, y).Release(MouseButton::Right);
    }
    ScriptedHost& Escape();
    ScriptedHost& Tick();  // Timer1
    // The window asked to close: the close query runs, its answer is kept in CloseAnswers.
    ScriptedHost& CloseRequest();
    // Anything else a test needs to happen while a tool waits.
    ScriptedHost& Then(std::function<void(Session&)> action);
    std::size_t PendingEvents() const { return events_.size(); }

    // Answers to the dialogs, used in order.
    ScriptedHost& AnswerText(std::optional<std::string> text);
    ScriptedHost& AnswerSaveChanges(SaveAnswer answer);
    ScriptedHost& AnswerOpenPath(std::optional<std::string> path);
    ScriptedHost& AnswerSavePath(std::optional<std::string> path);
    // True when every answer given has been used.
    bool AnswersUsed() const;

    // The time of day TimeOfDay reports, as a fraction of a day.
    double Time = 0.5;

    // What the tools did.
    struct Prompt {
        Color Colour;
        std::string Text;
    };
    struct Message {
        std::string Caption, Text;
        MessageIcon Icon;
    };
    struct Dialog {
        std::string Kind;  // "text", "save changes", "open", "save", "yes no cancel", "yes no",
                           // "print"
        std::string Filter, Proposed;
    };
    std::vector<Prompt> Prompts;
    std::vector<CursorShape> Cursors;
    std::vector<bool> PointerShown;  // every change of visibility
    bool PointerVisible = true;
    std::vector<bool> MenuLocks;  // the busy flag of each UpdateMenus
    std::vector<Message> Messages;
    std::vector<Dialog> Dialogs;
    std::vector<bool> CloseAnswers;
    struct Position {
        int X, Y;
    };
    std::vector<Position> PointerMoves;  // SetPointerPosition; the script brings the move events
    int Repaints = 0;
    int Waits = 0;
    int Pauses = 0;
    std::vector<std::string> OpenedPictures;
    // What OpenInImageEditor answers: whether an application took the picture.
    bool ImageEditorAvailable = true;

    void WaitForInput() override;
    void Repaint() override { ++Repaints; }
    void ShowPrompt(Color color, const std::string& text) override;
    void UpdateMenus(bool busy) override { MenuLocks.push_back(busy); }
    void SetCursor(CursorShape shape) override { Cursors.push_back(shape); }
    void ShowPointer(bool visible) override;
    void SetPointerPosition(int x, int y) override;
    std::optional<std::string> AskText(const std::string& prompt,
                                       const std::string& initial) override;
    void ShowMessage(const std::string& caption, const std::string& text,
                     MessageIcon icon) override;
    SaveAnswer AskSaveChanges() override;
    std::optional<std::string> AskOpenPath(const std::string& filter) override;
    std::optional<std::string> AskSavePath(const std::string& filter,
                                           const std::string& proposed) override;
    void PauseOneSecond() override { ++Pauses; }
    bool OpenInImageEditor(const std::string& path) override {
        OpenedPictures.push_back(path);
        return ImageEditorAvailable;
    }
    double TimeOfDay() override { return Time; }
    bool LeftButtonDown() override { return leftDown_; }

    // Text labels: the answers to AskYesNoCancel, used in order; the question goes to Dialogs.
    ScriptedHost& AnswerYesNoCancel(SaveAnswer answer);
    SaveAnswer AskYesNoCancel(const std::string& question) override;
    // The answers to AskYesNo, used in order; the question goes to Dialogs ("yes no").
    ScriptedHost& AnswerYesNo(bool yes);
    bool AskYesNo(const std::string& question) override;

    // Printing: the outcomes of the print dialogs, used in order; each dialog goes to Dialogs
    // (kind "print", the title as filter) and its layout to PrintLayouts. A page not cancelled
    // is drawn on PrintedPage, white, the size of the layout's printable area at 96 dpi.
    ScriptedHost& AnswerPrint(PrintOutcome outcome);
    std::vector<QPageLayout> PrintLayouts;
    QImage PrintedPage;
    PrintOutcome PrintPage(const std::string& title, const std::string& pdfFile,
                           const QPageLayout& layout,
                           const std::function<void(QPainter&, const QRectF&)>& drawPage) override;

  private:
    template <typename T>
    T Next(std::deque<T>& answers, const std::string& what);

    Session& session_;
    std::deque<std::function<void()>> events_;
    std::deque<std::optional<std::string>> texts_, openPaths_, savePaths_;
    std::deque<SaveAnswer> saveAnswers_;
    std::deque<SaveAnswer> yesNoCancelAnswers_;
    std::deque<bool> yesNoAnswers_;
    std::deque<PrintOutcome> printAnswers_;
    bool leftDown_ = false;
};

}  // namespace zarn
