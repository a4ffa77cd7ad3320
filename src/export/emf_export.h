// The diagram as an enhanced metafile: drawn afresh in black and white on a recording canvas.
#pragma once

#include <string>

#include "document/document.h"
#include "document/status.h"

namespace zarn {

// Records a full drawing of `doc` in black and white at `zoom` on a fresh metafile of `width` by
// `height` pixels, with no background, and writes it to `path` atomically. Every call starts a
// recording of its own; nothing of the caller's drawing state is used or changed.
Status WriteEmf(const Document& doc, float zoom, int width, int height, const std::string& path);

}  // namespace zarn
