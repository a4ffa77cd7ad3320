// Draws the program's icon with its own symbol drawers: the diagram given as JSON, in colour,
// fitted into a square, written as SVG (scalable), as PNG and, for Windows, as an icon file that
// holds the PNG. Run by the build, never installed.
//   zarn-icon DIAGRAM.json ICON.svg ICON.png [ICON.ico]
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

// A Windows icon file of one 256-pixel image stored as PNG, which Windows reads since Vista: the
// header, one directory entry (0 stands for 256 pixels), then the PNG itself.
QByteArray IconFile(const QByteArray& png) {
    QByteArray out;
    const auto u16 = [&out](unsigned v) {
        out.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
    };
    const auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    static_assert(kSide == 256, "an icon entry holds at most 256 pixels");
    u16(0);                                                         // reserved
    u16(1);                                                         // an icon, not a cursor
    u16(1);                                                         // one image
    out.append(static_cast<char>(0)).append(static_cast<char>(0));  // 256 x 256
    out.append(static_cast<char>(0)).append(static_cast<char>(0));  // no palette, reserved
    u16(1);                                                         // colour planes
    u16(32);                                                        // bits a pixel
    u32(static_cast<unsigned>(png.size()));
    u32(6 + 16);  // where the image starts
    out.append(png);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::cerr << "Utilisation : zarn-icon SCHÉMA.json ICÔNE.svg ICÔNE.png [ICÔNE.ico]\n";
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
    QByteArray pngBytes;
    {
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");
    }
    QFile pngFile(QString::fromLocal8Bit(argv[3]));
    if (!pngFile.open(QIODevice::WriteOnly) || pngFile.write(pngBytes) != pngBytes.size()) {
        std::cerr << "zarn-icon : " << argv[3] << " : écriture impossible\n";
        return 1;
    }
    if (argc == 5) {
        QFile ico(QString::fromLocal8Bit(argv[4]));
        const QByteArray bytes = IconFile(pngBytes);
        if (!ico.open(QIODevice::WriteOnly) || ico.write(bytes) != bytes.size()) {
            std::cerr << "zarn-icon : " << argv[4] << " : écriture impossible\n";
            return 1;
        }
    }
    return 0;
}
