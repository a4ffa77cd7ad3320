/*
 * Plays a test's script in place of a user. The event methods only queue closures, and each
 * WaitForInput runs the oldest one, so input reaches the session at the moment a tool asks for it.
 * Dialogs take their answers from one queue per kind, apart from the events, and what the tools
 * show is kept in public lists. A test therefore fills both scripts before it starts the command,
 * and running out of either throws ScriptExhausted.
 */
#include "platform/scripted_host.h"

#include <QPainter>
#include <QRectF>

#include "session/commands.h"

namespace zarn {

ScriptedHost& ScriptedHost::Move(int x, int y) {
    // The closure keeps a pointer to this host, so the host must stay at its address while events
    // are queued.
    events_.push_back([this, x, y] { HandleMouseMove(session_.Input, x, y); });
    return *this;
}

ScriptedHost& ScriptedHost::Press(MouseButton button, int x, int y, bool shift) {
    events_.push_back([this, button, x, y, shift] {
        // Set when the event plays, not when it is scripted, and before the handler runs, so that
        // code asking for the button during the press already sees it down.
        if (button == MouseButton::Left) leftDown_ = true;
        HandleMouseDown(session_.Input, button, x, y, shift);
    });
    return *this;
}

ScriptedHost& ScriptedHost::Release(MouseButton button) {
    events_.push_back([this, button] {
        if (button == MouseButton::Left) leftDown_ = false;
        HandleMouseUp(session_.Input, button);
    });
    return *this;
}

ScriptedHost& ScriptedHost::Escape() {
    events_.push_back([this] { RequestCancel(session_.Input); });
    return *this;
}

ScriptedHost& ScriptedHost::Tick() {
    // Reads leftDown_ when the tick plays, so it depends on the presses and releases played before
    // it.
    events_.push_back([this] { HandleTimer1(session_.Input, leftDown_); });
    return *this;
}

ScriptedHost& ScriptedHost::CloseRequest() {
    // The host passes itself on, so a question asked by the close query takes its answer from the
    // same queues as the other dialogs.
    events_.push_back([this] { CloseAnswers.push_back(CloseQuery(session_, *this)); });
    return *this;
}

ScriptedHost& ScriptedHost::Then(std::function<void(Session&)> action) {
    events_.push_back([this, action = std::move(action)] { action(session_); });
    return *this;
}

ScriptedHost& ScriptedHost::AnswerText(std::optional<std::string> text) {
    texts_.push_back(std::move(text));
    return *this;
}

ScriptedHost& ScriptedHost::AnswerSaveChanges(SaveAnswer answer) {
    saveAnswers_.push_back(answer);
    return *this;
}

ScriptedHost& ScriptedHost::AnswerOpenPath(std::optional<std::string> path) {
    openPaths_.push_back(std::move(path));
    return *this;
}

ScriptedHost& ScriptedHost::AnswerSavePath(std::optional<std::string> path) {
    savePaths_.push_back(std::move(path));
    return *this;
}

// Looks only at answers; events still in the script are told by PendingEvents.
bool ScriptedHost::AnswersUsed() const {
    return texts_.empty() && saveAnswers_.empty() && openPaths_.empty() && savePaths_.empty() &&
           yesNoCancelAnswers_.empty() && yesNoAnswers_.empty() && printAnswers_.empty();
}

void ScriptedHost::WaitForInput() {
    // Counted before the check, so the wait that finds the script empty is included.
    ++Waits;
    if (events_.empty())
        throw ScriptExhausted("A tool waits for input but the script has no event left");
    auto event = std::move(events_.front());
    // The event leaves the queue before it runs. If it starts something that waits in turn, such
    // as a tool begun from Then, that wait gets the next event and not the same one again.
    events_.pop_front();
    event();
}

void ScriptedHost::ShowPrompt(Color color, const std::string& text) {
    Prompts.push_back({color, text});
}

void ScriptedHost::ShowPointer(bool visible) {
    PointerVisible = visible;
    PointerShown.push_back(visible);
}

void ScriptedHost::SetPointerPosition(int x, int y) {
    PointerMoves.push_back({x, y});
}

// Gives the oldest answer and removes it, so the order of the answers must match the order of the
// dialogs of that kind. The text in what only serves to name the dialog when none is left.
template <typename T>
T ScriptedHost::Next(std::deque<T>& answers, const std::string& what) {
    if (answers.empty()) throw ScriptExhausted("No answer left for the dialog: " + what);
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedHost::AskText(const std::string& prompt,
                                                 const std::string& initial) {
    // Noted before the answer is fetched, as in the other dialogs, so Dialogs also shows the one
    // that found no answer.
    Dialogs.push_back({"text", prompt, initial});
    return Next(texts_, "text box \"" + prompt + "\"");
}

void ScriptedHost::ShowMessage(const std::string& caption, const std::string& text,
                               MessageIcon icon) {
    Messages.push_back({caption, text, icon});
}

SaveAnswer ScriptedHost::AskSaveChanges() {
    Dialogs.push_back({"save changes", "", ""});
    return Next(saveAnswers_, "save changes");
}

std::optional<std::string> ScriptedHost::AskOpenPath(const std::string& filter) {
    Dialogs.push_back({"open", filter, ""});
    return Next(openPaths_, "open " + filter);
}

std::optional<std::string> ScriptedHost::AskSavePath(const std::string& filter,
                                                     const std::string& proposed) {
    Dialogs.push_back({"save", filter, proposed});
    return Next(savePaths_, "save " + filter);
}

ScriptedHost& ScriptedHost::AnswerYesNoCancel(SaveAnswer answer) {
    yesNoCancelAnswers_.push_back(answer);
    return *this;
}

SaveAnswer ScriptedHost::AskYesNoCancel(const std::string& question) {
    Dialogs.push_back({"yes no cancel", question, ""});
    return Next(yesNoCancelAnswers_, "question \"" + question + "\"");
}

ScriptedHost& ScriptedHost::AnswerYesNo(bool yes) {
    yesNoAnswers_.push_back(yes);
    return *this;
}

bool ScriptedHost::AskYesNo(const std::string& question) {
    Dialogs.push_back({"yes no", question, ""});
    return Next(yesNoAnswers_, "question \"" + question + "\"");
}

ScriptedHost& ScriptedHost::AnswerPrint(PrintOutcome outcome) {
    printAnswers_.push_back(outcome);
    return *this;
}

PrintOutcome ScriptedHost::PrintPage(
    const std::string& title, const std::string& pdfFile, const QPageLayout& layout,
    const std::function<void(QPainter&, const QRectF&)>& drawPage) {
    Dialogs.push_back({"print", title, pdfFile});
    PrintLayouts.push_back(layout);
    const PrintOutcome outcome = Next(printAnswers_, "print \"" + title + "\"");
    // Returns before the page is touched: drawPage is not called, and PrintedPage keeps the
    // picture of an earlier print, if there was one.
    if (outcome == PrintOutcome::Cancelled) return outcome;
    // A printable area of 8 by 10 inches gives 768 by 960 pixels.
    PrintedPage = QImage(layout.paintRectPixels(96).size(), QImage::Format_RGB32);
    PrintedPage.fill(Qt::white);
    QPainter painter(&PrintedPage);
    // The page starts at (0, 0) because the image covers the printable area alone, without the
    // margins.
    drawPage(painter, QRectF(QPointF(0, 0), PrintedPage.size()));
    painter.end();
    return outcome;
}

}  // namespace zarn
