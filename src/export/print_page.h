// The diagram on one printed page: drawn afresh as vectors in black and white, fitted to the
// page. The print dialog and `zarn-cli convert ... .pdf` both draw it here.
#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <string>

#include "document/document.h"
#include "document/status.h"

namespace zarn {

// A4 landscape with 10 mm margins: diagrams are wider than tall, as the screen is.
QPageLayout DefaultPrintLayout();

// The surface pixels the diagram paints at zoom 1, texts included; empty for an empty diagram.
QRect DiagramBounds(const Document& doc);

// Maps the pixels of `bounds` (each one a unit square) into `page` as large as they fit, keeping
// their proportions, centred on the axis with room to spare.
QTransform FitToPage(const QRect& bounds, const QRectF& page);

// Draws the diagram on the painter's device, fitted into `page` (device coordinates). The
// painter's state is given back as it was.
void DrawDiagramPage(const Document& doc, QPainter& painter, const QRectF& page);

// One page as a PDF file, written atomically.
Status WritePdf(const Document& doc, const std::string& path);

}  // namespace zarn
