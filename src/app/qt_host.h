// The Host of the window: modal commands wait in the Qt event queue and ask the user through Qt
// dialogs.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include "app/drawing_surface.h"
#include "app/input_router.h"
#include "app/main_menu.h"
#include "app/prompt_bar.h"
#include "platform/host.h"

namespace zarn {

class QtHost : public Host {
  public:
    // `documentPath` is the session's: the file dialogs start in its folder.
    QtHost(QWidget& window, InputRouter& router, DrawingSurface& surface, PromptBar& prompt,
           MainMenu& menu, const std::string& documentPath);

    void WaitForInput() override;
    void Repaint() override;

    void ShowPrompt(Color color, const std::string& text) override;
    void UpdateMenus(bool busy) override;
    void SetCursor(CursorShape shape) override;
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

    void PauseOneSecond() override;
    bool OpenInImageEditor(const std::string& path) override;
    double TimeOfDay() override;
    bool LeftButtonDown() override;

    // Text labels.
    SaveAnswer AskYesNoCancel(const std::string& question) override;
    bool AskYesNo(const std::string& question) override;
    // Execution: the window's Timer2, started and stopped around each wait of a continuous run.
    void EnableClockTimer(bool enabled) override;
    QTimer* Timer2 = nullptr;

    // Printing.
    PrintOutcome PrintPage(const std::string& title, const std::string& pdfFile,
                           const QPageLayout& layout,
                           const std::function<void(QPainter&, const QRectF&)>& drawPage) override;

  private:
    std::optional<std::string> AskPath(bool save, const std::string& filter,
                                       const std::string& proposed);
    void ApplyCursor();

    QWidget& window_;
    InputRouter& router_;
    DrawingSurface& surface_;
    PromptBar& prompt_;
    MainMenu& menu_;
    const std::string& documentPath_;
    CursorShape cursor_ = CursorShape::Arrow;
    bool pointerVisible_ = true;
    // The file dialogs open where the user last chose a file.
    QString lastFolder_;
};

// The folder a file dialog opens in: where the user last chose a file, else the folder of the
// document, else the user's documents folder (the home folder while there is none); never the
// working directory as such.
QString DialogFolder(const QString& lastFolder, const std::string& documentPath);

// "description|*.ext" as a Qt name filter, "description (*.ext)".
QString QtNameFilter(const std::string& filter);
// The extension of the filter's first pattern, given to names typed without one ("zrw").
QString FilterSuffix(const std::string& filter);

}  // namespace zarn
