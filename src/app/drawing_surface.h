// The drawing surface: a widget showing the session's bitmap, which every drawing of the window
// goes to. Its mouse events feed the shared input state.
#pragma once

#include <QWidget>

#include "app/input_router.h"
#include "drawing/image_canvas.h"
#include "session/commands.h"

namespace zarn {

class DrawingSurface : public QWidget {
    Q_OBJECT
  public:
    DrawingSurface(InputRouter& router, ImageCanvas& canvas, QWidget* parent = nullptr);

    // Schedules a repaint when something was drawn since the last one; costs nothing otherwise.
    void ShowChanges();

  signals:
    // The bitmap has grown with the widget; what was outside it has to be drawn again.
    void Grown();
    // The wheel was turned by whole notches (away from the user positive).
    void WheelTurned(WheelAction action, int notches);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    InputRouter& router_;
    ImageCanvas& canvas_;
    std::uint64_t shownChanges_ = ~std::uint64_t{0};
    // What a touchpad sent short of a whole notch, in Qt's eighths of a degree.
    int wheelRest_ = 0;
    WheelAction wheelAction_ = WheelAction::Pan;
};

}  // namespace zarn
