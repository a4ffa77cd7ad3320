// Draws the program's icon with its own symbol drawers: the diagram given as JSON, in colour,
// fitted into a square, written as SVG (scalable) and as PNG. Run by the build, never installed.
//   zarn-icon DIAGRAM.json ICON.svg ICON.png
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <iostream>
#include <memory>

#include "document/document.h"
#include "document/json_codec.h"
#include "drawing/draw_state.h"
#include "drawing/painter_canvas.h"
#include "drawing/redraw.h"
#include "export/print_page.h"

namespace {

constexpr int kSide = 256;
constexpr int kMargin = 12;

void DrawIcon(const zarn::Document& doc, QPainter& painter) {
    const QRect bounds = zarn::DiagramBounds(doc);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(zarn::FitToPage(
        bounds, QRectF(kMargin, kMargin, kSide - 2 * kMargin, kSide - 2 * kMargin)));
    painter.translate(0.5, 0.5);
    zarn::PainterCanvas canvas(painter, bounds.right() + 1, bounds.bottom() + 1);
    zarn::DrawState g;
    g.ActiveCanvas = &canvas;
    zarn::DrawAll(g, doc, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::cerr << "Utilisation : zarn-icon SCHÉMA.json ICÔNE.svg ICÔNE.png\n";
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::cerr << "zarn-icon : " << argv[1] << " illisible\n";
        return 2;
    }
    auto doc = std::make_unique<zarn::Document>();
    zarn::ClearDocument(*doc);
    if (zarn::Status s = zarn::ReadDiagramJson(in.readAll().toStdString(), *doc); !s) {
        std::cerr << "zarn-icon : " << s.Message() << "\n";
        return 2;
    }

    QSvgGenerator svg;
    svg.setFileName(QString::fromLocal8Bit(argv[2]));
    svg.setSize(QSize(kSide, kSide));
    svg.setViewBox(QRect(0, 0, kSide, kSide));
    svg.setTitle(QStringLiteral("Zarn"));
    svg.setDescription(QStringLiteral("Vérin et distributeur"));
    {
        QPainter painter(&svg);
        DrawIcon(*doc, painter);
    }

    QImage png(kSide, kSide, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    {
        QPainter painter(&png);
        DrawIcon(*doc, painter);
    }
    if (!png.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::cerr << "zarn-icon : " << argv[3] << " : écriture impossible\n";
        return 1;
    }
    return 0;
}
