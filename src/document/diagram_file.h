// The .zrw diagram file: a 30-byte header of sixteen-bit counts, then records 1..count of the
// thirteen tables, byte for byte (the fixed part), then, when the document holds more than those
// tables can, the extension section (extension_section.h).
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
// The largest fixed part the thirteen tables can fill; a file is read up to that and the largest
// extension section.
std::size_t MaxDiagramBytes();

// What a file held beyond its diagram that this version reads past, and that a save therefore
// does not write back: bytes after the last table that are no extension section, and the
// section's chunks marked as ones a reader may drop.
struct FileLeftovers {
    std::size_t TrailingBytes = 0;
    bool TrailingCut = false;                // the file goes on beyond what was read of it
    std::vector<std::string> DroppedChunks;  // their tags, in file order
    bool Empty() const { return TrailingBytes == 0 && DroppedChunks.empty(); }
};
// Said when such a file opens: what it holds that will not be kept, and when it goes.
std::string LeftoversWarning(const FileLeftovers& leftovers);
// Asked before a save over that file: "Oui" writes the diagram without them.
std::string LeftoversQuestion(const FileLeftovers& leftovers);

// The file image of the records in use. Padding, reserved bytes and the text bytes past a
// label's length are written as zero.
std::vector<std::uint8_t> EncodeDiagram(const Document& doc);

// Reads a file image into `doc`, which keeps what its slots above the new counts held. Every
// count and record shape is checked first: on failure `doc` is left exactly as it was. What the
// file held beyond the diagram goes to `leftovers` when given (emptied first).
Status DecodeDiagram(std::span<const std::uint8_t> bytes, Document& doc,
                     FileLeftovers* leftovers = nullptr);

// Replaces the document by the diagram in the file at `path`. On success DocumentPath := path
// and Modified := false; on failure nothing changes and the status says why, in French.
Status LoadDiagram(DocumentState& state, const std::string& path,
                   FileLeftovers* leftovers = nullptr);

// Writes the document to `path` atomically. On success DocumentPath := path and
// Modified := false; on failure the state and the earlier file stay as they were.
Status SaveDiagram(DocumentState& state, const std::string& path);

// Reads a diagram file into a fresh document without touching any state.
Status ReadDiagramFile(const std::string& path, Document& doc, FileLeftovers* leftovers = nullptr);

}  // namespace zarn
