#include <QApplication>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zarn::MainWindow window;
    window.showMaximized();
    return app.exec();
}
