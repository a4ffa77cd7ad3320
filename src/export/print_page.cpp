/*
 * Finds the pixels a diagram's drawing covers, then runs the same drawing pass through a painter
 * scaled so that those pixels fill a page, and can put that page in a PDF. The first pass goes to
 * a canvas that only widens a rectangle, the second to the real device. Both call DrawAll with the
 * same flag, so that what was measured is what gets painted. The PDF is built in memory and
 * reaches the disk only after its painter has ended without error.
 */
#include "export/print_page.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <climits>
#include <span>

#include "document/cp1252.h"
#include "document/file_io.h"
#include "drawing/draw_state.h"
#include "drawing/painter_canvas.h"
#include "drawing/qt_paint.h"
#include "drawing/redraw.h"

namespace zarn {

namespace {

// A canvas that paints nothing and remembers the pixels the drawing reached on every side.
class BoundsCanvas : public Canvas {
  public:
    void SetPenColor(Color) override {}
    // The reach of a line on either side of its path: widths 0 and 1 give 0, width 3 gives 1,
    // width 4 gives 2.
    void SetPenStyle(PenStyle, int width) override { half_ = std::max(width, 1) / 2; }
    void SetPenMode(PenMode) override {}
    void SetBrush(BrushStyle, Color) override {}
    void SetFontHeight(int pixels) override { font_ = pixels; }
    int FontHeight() const override { return font_; }
    void SetFontColor(Color) override {}
    void MoveTo(int x, int y) override {
        x_ = x;
        y_ = y;
    }
    // Ends by moving the pen, so that chained calls measure each segment from the last end. MoveTo
    // alone reaches nothing.
    void LineTo(int x, int y) override {
        Reach(x_, y_, half_);
        Reach(x, y, half_);
        MoveTo(x, y);
    }
    void Ellipse(int x1, int y1, int x2, int y2) override {
        Reach(x1, y1, half_);
        // The right and bottom edges are exclusive: an ellipse from 0 to 10 covers pixels 0 to 9.
        Reach(x2 - 1, y2 - 1, half_);
    }
    void Polygon(std::span<const CanvasPoint> points) override {
        for (const CanvasPoint& p : points)
            Reach(p.X, p.Y, half_);
    }
    // Measured with the font the page writes in.
    void TextOut(int x, int y, std::string_view cp1252) override {
        // Without this, the minimum width of 1 below would count a pixel for a text that paints
        // none.
        if (cp1252.empty()) return;
        const QFontMetrics metrics(DiagramFont(font_));
        const int w = metrics.horizontalAdvance(QString::fromUtf8(Cp1252ToUtf8(cp1252)));
        Reach(x, y, 0);
        Reach(x + std::max(w, 1) - 1, y + metrics.height() - 1, 0);
    }
    int Width() const override { return right_; }
    int Height() const override { return bottom_; }

    QRect Bounds() const {
        // Until the first Reach, left_ is INT_MAX and right_ INT_MIN, so a drawing that reached
        // nothing yields a null rectangle.
        if (left_ > right_) return {};
        return QRect(QPoint(left_, top_), QPoint(right_, bottom_));
    }

  private:
    void Reach(int x, int y, int margin) {
        left_ = std::min(left_, x - margin);
        top_ = std::min(top_, y - margin);
        right_ = std::max(right_, x + margin);
        bottom_ = std::max(bottom_, y + margin);
    }
    int font_ = 10, half_ = 0;
    int x_ = 0, y_ = 0;
    int left_ = INT_MAX, top_ = INT_MAX, right_ = INT_MIN, bottom_ = INT_MIN;
};

}  // namespace

QPageLayout DefaultPrintLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

QRect DiagramBounds(const Document& doc) {
    BoundsCanvas bounds;
    DrawState g;
    g.ActiveCanvas = &bounds;
    DrawAll(g, doc, true);
    return bounds.Bounds();
}

QTransform FitToPage(const QRect& bounds, const QRectF& page) {
    if (bounds.isEmpty() || page.isEmpty()) return {};
    // Taken as real numbers: a damaged diagram may span more than an int holds.
    const qreal w = qreal(bounds.right()) - qreal(bounds.left()) + 1;
    // QRect's bottom() is the last row inside, hence the 1: rows 5 to 14 make a height of 10.
    const qreal h = qreal(bounds.bottom()) - qreal(bounds.top()) + 1;
    // The tighter axis decides: 200 by 100 pixels on a page of 1000 by 800 gives min(5, 8) = 5,
    // filling the width and leaving 300 to share above and below.
    const qreal scale = std::min(page.width() / w, page.height() / h);
    // The last term cancels the drawing's own offset: with left 10 and scale 5, pixel 10 would
    // land at 50 without it.
    const qreal dx = page.left() + (page.width() - w * scale) / 2 - bounds.left() * scale;
    const qreal dy = page.top() + (page.height() - h * scale) / 2 - bounds.top() * scale;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

void DrawDiagramPage(const Document& doc, QPainter& painter, const QRectF& page) {
    const QRect bounds = DiagramBounds(doc);
    if (bounds.isEmpty()) return;
    painter.save();
    // Combined with the painter's transform, not replacing it, so `page` is read in the
    // coordinates the caller already set up.
    painter.setTransform(FitToPage(bounds, page), true);
    // A figure's coordinates name pixels; their centres lie half a pixel further in.
    painter.translate(0.5, 0.5);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PainterCanvas canvas(painter, bounds.right() + 1, bounds.bottom() + 1);
    DrawState g;
    g.ActiveCanvas = &canvas;
    DrawAll(g, doc, true);
    painter.restore();
}

Status WritePdf(const Document& doc, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter, then the writer, before `bytes` is read for the
        // file.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Zarn"));
        writer.setTitle(QFileInfo(PathName(path)).completeBaseName());
        writer.setPageLayout(DefaultPrintLayout());
        QPainter painter;
        if (!painter.begin(&writer)) return Status::Fail("Impossible de préparer la page PDF");
        // The writer's width and height are those of the area inside the margins, so the page
        // starts at 0, 0.
        DrawDiagramPage(doc, painter, QRectF(0, 0, writer.width(), writer.height()));
        if (!painter.end()) return Status::Fail("Impossible de terminer la page PDF");
    }
    return WriteFileAtomically(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
}

}  // namespace zarn
