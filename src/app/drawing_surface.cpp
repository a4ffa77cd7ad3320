#include "app/drawing_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace zarn {

namespace {

MouseButton ToMouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        default:
            return MouseButton::Middle;
    }
}

// Qt's angle of one notch of an ordinary wheel, in eighths of a degree.
constexpr int kNotch = 120;

}  // namespace

DrawingSurface::DrawingSurface(InputRouter& router, ImageCanvas& canvas, QWidget* parent)
    : QWidget(parent), router_(router), canvas_(canvas) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::ArrowCursor);
}

void DrawingSurface::ShowChanges() {
    if (canvas_.Changes() != shownChanges_) update();
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
    shownChanges_ = canvas_.Changes();
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas_.Image(), event->rect());
}

void DrawingSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The bitmap never shrinks, so that making the window smaller and larger again loses nothing.
    const int w = std::max(width(), canvas_.Width());
    const int h = std::max(height(), canvas_.Height());
    if (w == canvas_.Width() && h == canvas_.Height()) return;
    canvas_.Resize(w, h);
    emit Grown();
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    router_.MouseMove(p.x(), p.y());
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    router_.MouseDown(ToMouseButton(event->button()), p.x(), p.y(),
                      event->modifiers().testFlag(Qt::ShiftModifier));
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
    router_.MouseUp(ToMouseButton(event->button()));
}

void DrawingSurface::wheelEvent(QWheelEvent* event) {
    event->accept();
    const bool zoom = event->modifiers().testFlag(Qt::ControlModifier);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // Some platforms turn a vertical wheel held with Shift into a horizontal one; both mean the
    // same here, and so does a tilted wheel or a sideways swipe.
    const QPoint turned = event->angleDelta();
    const bool sideways = std::abs(turned.x()) > std::abs(turned.y());
    const int amount = sideways ? turned.x() : turned.y();
    const WheelAction action = zoom                ? WheelAction::Zoom
                               : sideways || shift ? WheelAction::PanSideways
                                                   : WheelAction::Pan;
    // A turn the other way, or for another step, starts afresh rather than first paying back
    // what was left.
    if (action != wheelAction_ || (wheelRest_ > 0 && amount < 0) || (wheelRest_ < 0 && amount > 0))
        wheelRest_ = 0;
    wheelAction_ = action;
    wheelRest_ += amount;
    const int notches = wheelRest_ / kNotch;
    wheelRest_ -= notches * kNotch;
    if (notches != 0) emit WheelTurned(action, notches);
}

}  // namespace zarn
