#include "app/main_window.h"

namespace zarn {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Zarn"));
}

}  // namespace zarn
