// The drawing surface as the window shows it after a full redraw, for pictures made without a
// window.
#pragma once

#include <QImage>
#include <QSize>
#include <string>

#include "document/document.h"
#include "document/status.h"

namespace zarn {

// The largest surface a picture is made on, whatever a damaged file's coordinates say.
constexpr int kMaxPictureSide = 16384;
// The most pixels a picture grown to hold the diagram may have (128 MB at 4 bytes a pixel); a
// larger one must be asked for with its size.
constexpr long long kMaxGrownPicturePixels = 32'000'000;

// The smallest surface, at least `minimum`, that holds everything the diagram draws at `zoom`.
QSize PictureSize(const Document& doc, float zoom, QSize minimum);

// A fresh surface of `size`, wiped and drawn in full.
QImage RenderSurface(const Document& doc, float zoom, bool monochrome, QSize size);

// The image coded in the format named by `format` ("PNG", "BMP", ...).
Status EncodeImage(const QImage& image, const char* format, std::string& bytes);

// Writes the image in the format named by `format` ("PNG", "BMP", ...) atomically.
Status SaveImage(const QImage& image, const std::string& path, const char* format);

}  // namespace zarn
