// What the whole application shares before its first window opens: Qt's own texts in French and
// the window font.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QFont>

namespace zarn {

// Qt's own texts (the file dialogs' labels and buttons, the standard buttons, the question before
// a file is replaced, the kinds of files listed) in French, whatever the desktop's language. False
// when Qt's French catalogue is not installed: most of those texts then stay Qt's defaults.
// Installs it once however often called.
bool InstallQtFrench(QCoreApplication& app);

// The window font, 14 pixels high: "MS Sans Serif" where that family is installed, otherwise
// "Liberation Sans".
QFont WindowFont();

// The menu bar's font: the window font where its sixteen captions fit on a 1024-pixel screen,
// otherwise a narrower cut of the same face at the same height.
QFont MenuBarFont();

// Everything above, for the program and for the tests that drive its window.
void SetUpApplication(QApplication& app);

}  // namespace zarn
