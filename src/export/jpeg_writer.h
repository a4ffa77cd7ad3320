// JPEG files through libjpeg: 24-bit colour, quality 90, baseline.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "document/status.h"

namespace zarn {

inline constexpr int kJpegQuality = 90;

// The JPEG bytes of `image`; fails only when the encoder does (the encoder is released either
// way).
Status EncodeJpeg(const QImage& image, std::vector<std::uint8_t>& out);

// Encodes `image` and writes it to `path` atomically.
Status WriteJpeg(const QImage& image, const std::string& path);

}  // namespace zarn
