#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "document/file_io.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>
#endif

namespace {

// The command's arguments as UTF-8, the form every name takes inside the program. Windows hands
// main() its arguments in the local code page, which cannot hold every name: they are asked for
// again in UTF-16.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    std::vector<std::string> args;
    int count = 0;
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            args.push_back(zarn::PathText(QString::fromWCharArray(wide[i])));
        ::LocalFree(wide);
        return args;
    }
#endif
    return std::vector<std::string>(argv + 1, argv + argc);
}

// Qt's own notices (runtime folder, fonts) are no business of a command-line user.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
}
}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietMessages);
#ifdef _WIN32
    // What goes to standard output (a trace, a report) is the same bytes as on any system: no
    // carriage return added before each line feed.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The messages are UTF-8: the console shows them so.
    ::SetConsoleOutputCP(CP_UTF8);
#endif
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
    const std::vector<std::string> args = Arguments(argc, argv);
    return zarn::RunCliProgram(args, startToolkit);
}
