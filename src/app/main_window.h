// The main window of Zarn.
#pragma once

#include <QMainWindow>

namespace zarn {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace zarn
