// The extension section of a .zrw file: what a diagram holds beyond the thirteen tables of the
// file's fixed part, after the last of their records. A reader of the fixed part alone stops
// before it and finds a whole diagram; the section is written only when the document holds
// something the fixed part cannot, so that every diagram of the thirteen tables keeps its bytes.
//
// Layout, little-endian:
//   magic    4 bytes  "ZRWX"
//   version  u16      1; a reader refuses any other
//   chunks, up to the end of the file, each:
//     tag      4 bytes  ASCII letters and digits, a letter first
//     length   u32      the payload's bytes
//     payload
//
// The case of a tag's first letter says what a reader that does not know the chunk does with
// it: an upper-case letter marks a chunk the diagram cannot be read without, and such a reader
// refuses the file; a lower-case letter marks one it may drop, telling the user that a save will
// not keep it.
//
// Each table appears once at most, and so does "ENDS". The chunks of this version, both
// upper-case:
//   "TABL"  one extension table: its JSON key's length (u8) and the key, the record count (u16),
//           the bytes of one record (u16), then each record as record_bytes.h writes it.
//   "ENDS"  the real ends of the lines attached to an element of an extension kind, which the
//           fixed part holds as attached to nothing (kind Nothing, index 0, port 0), so that an
//           older reader finds a valid line there: the count (u16), then for each end the line's
//           table (u8, 3 power lines, 4 control lines), the end (u8, 0 origin, 1 end), the line's
//           number (i16), and the end itself, its kind (u8), index (i16) and port (i16).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "document/document.h"
#include "document/status.h"

namespace zarn {

// Whether this build has tables beyond the thirteen; without any, no document needs a section.
inline constexpr bool kHasExtensionTables = std::tuple_size_v<decltype(kExtensionTables)> > 0;
inline bool IsExtensionTable(TableId id) {
    return static_cast<int>(id) >= kFileTableCount;
}

inline constexpr std::array<std::uint8_t, 4> kSectionMagic = {'Z', 'R', 'W', 'X'};
inline constexpr std::uint16_t kSectionVersion = 1;
// The magic, the version and the chunk headers.
inline constexpr std::size_t kSectionHeaderBytes = 6, kChunkHeaderBytes = 8;
// The largest section read: far more than every extension table full and every line end
// attached to one of their kinds.
inline constexpr std::size_t kMaxSectionBytes = std::size_t{1} << 20;

// "Fichier endommagé : table des vérins, " and `what`, ending with a full stop: the refusal of
// a table's count or record, in the fixed part and in the section alike.
std::string DamagedTable(TableId id, const std::string& what);

// Whether the document holds a record of an extension table.
bool HasExtensionRecords(const Document& doc);

// Whether `bytes` (what follows the fixed part's last record) begin as a section does.
bool StartsSection(std::span<const std::uint8_t> bytes);

// Whether a line end names an element of an extension kind, which the fixed part cannot hold.
bool IsExtensionEnd(const LineEnd& end);

// The section of `doc`, appended to `out`; nothing when the document holds no record of an
// extension table and no line end attached to one of their kinds.
void AppendSection(const Document& doc, std::vector<std::uint8_t>& out);

// Reads a whole section (from its magic to the end of the file) into `doc`, whose fixed part is
// read already and whose extension tables are empty. The tags of the chunks dropped are added to
// `dropped`. On failure the French message says why; `doc` may then be partly written.
Status ReadSection(std::span<const std::uint8_t> bytes, Document& doc,
                   std::vector<std::string>& dropped);

}  // namespace zarn
