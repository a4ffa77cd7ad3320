#include <QApplication>
#include <QScreen>
#include <string>
#include <vector>

#include "app/application_setup.h"
#include "app/main_window.h"
#include "document/file_io.h"

namespace {

// The command line as the program's path text, once the toolkit has taken its own options out.
// Linux gives a name's bytes as the file system holds them, which need not be UTF-8 (a name
// written by an older system): they are kept as they are, not decoded through the locale, so
// that the name still reaches its file. Windows gives the toolkit the arguments in UTF-16, which
// holds every name.
std::vector<std::string> PathArguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc, (void)argv;
    std::vector<std::string> args;
    for (const QString& argument : QCoreApplication::arguments())
        args.push_back(zarn::PathText(argument));
    return args;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Before any file is opened: a closed standard stream must not become the first file opened.
    zarn::KeepStandardStreamsOpen();
    QApplication app(argc, argv);
    zarn::SetUpApplication(app);
    zarn::MainWindow window;
    // Where no window manager maximises it, the window still fills the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(screen->availableSize());
    window.showMaximized();
    window.Start(PathArguments(argc, argv));
    return app.exec();
}
