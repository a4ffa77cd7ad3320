// A diagram with every table filled to its capacity, for benchmarks.
#pragma once

#include <memory>

#include "document/document.h"

namespace zarn::bench {

std::unique_ptr<Document> FullDiagram();

}  // namespace zarn::bench
