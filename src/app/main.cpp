#include <QApplication>
#include <QScreen>

#include "app/application_setup.h"
#include "app/main_window.h"
#include "document/file_io.h"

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
    window.Start(QCoreApplication::arguments());
    return app.exec();
}
