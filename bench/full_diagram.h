// A diagram with every table filled to its capacity, for benchmarks.
#pragma once

#include <memory>

#include "document/document.h"

namespace zarn::bench {

// One diagram unit a pixel: at the window's starting zoom of 1.1, a diagram at capacity does not
// fit a 1920 x 1080 screen without symbols overlapping.
inline constexpr float kFullDiagramZoom = 1.0f;
inline constexpr int kSurfaceWidth = 1920, kSurfaceHeight = 1080;

// Every table at capacity, each kind of symbol in its assorted variants, laid out in rows over
// a kSurfaceWidth x kSurfaceHeight surface at kFullDiagramZoom, with axis-parallel lines of 2 to
// 11 points spread over the whole surface beneath the symbols.
std::unique_ptr<Document> FullDiagram();

}  // namespace zarn::bench
