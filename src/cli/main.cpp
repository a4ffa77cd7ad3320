#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "cli/cli.h"

namespace {
// Qt's own notices (runtime folder, fonts) are no business of a command-line user.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
}
}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietMessages);
    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Started only for a command that draws: reading, checking and running a circuit need no
    // fonts, and the toolkit's start and end (its end loads the font configuration even when no
    // text was drawn) cost several times what grading a diagram does.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    std::unique_ptr<QGuiApplication> app;
    const auto startToolkit = [&] {
        if (!app) app = std::make_unique<QGuiApplication>(toolkitArgc, toolkitArgv);
    };
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zarn::RunCli(args, std::cout, std::cerr, startToolkit);
}
