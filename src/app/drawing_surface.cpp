#include "app/drawing_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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

}  // namespace

DrawingSurface::DrawingSurface(InputRouter& router, ImageCanvas& canvas, QWidget* parent)
    : QWidget(parent), router_(router), canvas_(canvas) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::ArrowCursor);
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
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
    router_.MouseDown(ToMouseButton(event->button()), p.x(), p.y());
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
    router_.MouseUp(ToMouseButton(event->button()));
}

}  // namespace zarn
