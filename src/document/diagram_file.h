// The .zrw diagram file: a 30-byte header of sixteen-bit counts, then records 1..count of the
// thirteen tables, byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/status.h"

namespace zarn {

constexpr std::size_t kHeaderBytes = 30;
// The largest file the tables can fill; bytes after the last record carry no meaning.
std::size_t MaxDiagramBytes();

// The file image of the records in use. Padding, reserved bytes and the text bytes past a
// label's length are written as zero.
std::vector<std::uint8_t> EncodeDiagram(const Document& doc);

// Reads a file image into `doc`, which keeps what its slots above the new counts held. Every
// count and record shape is checked first: on failure `doc` is left exactly as it was.
Status DecodeDiagram(std::span<const std::uint8_t> bytes, Document& doc);

// Replaces the document by the diagram in the file at `path`. On success DocumentPath := path
// and Modified := false; on failure nothing changes and the status says why, in French.
Status LoadDiagram(DocumentState& state, const std::string& path);

// Writes the document to `path` atomically. On success DocumentPath := path and
// Modified := false; on failure the state and the earlier file stay as they were.
Status SaveDiagram(DocumentState& state, const std::string& path);

// Reads a diagram file into a fresh document without touching any state.
Status ReadDiagramFile(const std::string& path, Document& doc);

}  // namespace zarn
