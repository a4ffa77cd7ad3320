// JPEG files through libjpeg: 24-bit colour, quality 90, baseline.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "document/status.h"

namespace zarn {

inline constexpr int kJpegQuality = 90;

// The JPEG bytes of `image`, made in at most `maxBytes` of memory (the encoder asks for room for
// a byte more than it writes). It fails when the encoder does, or with "Mémoire insuffisante pour
// coder l'image JPEG" when memory runs out or the output needs more than `maxBytes`; `out` is
// then left empty. Nothing is done on another thread.
Status EncodeJpeg(const QImage& image, std::vector<std::uint8_t>& out,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Encodes `image` and writes it to `path` atomically.
Status WriteJpeg(const QImage& image, const std::string& path);

}  // namespace zarn
