#include <QApplication>
#include <QScreen>

#include "app/application_setup.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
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
