// Extension sections built byte by byte, for the tests that damage them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/extension_section.h"

namespace zarn::test {

// Appends `value` as its little-endian bytes.
template <typename T>
void PutBytes(std::vector<std::uint8_t>& out, T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

struct Chunk {
    std::string Tag;
    std::vector<std::uint8_t> Payload;
};

// The magic, `version`, then each chunk with its tag, its payload's length and its payload.
inline std::vector<std::uint8_t> SectionBytes(std::uint16_t version,
                                              const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> out(kSectionMagic.begin(), kSectionMagic.end());
    PutBytes(out, version);
    for (const Chunk& c : chunks) {
        out.insert(out.end(), c.Tag.begin(), c.Tag.end());
        PutBytes(out, static_cast<std::uint32_t>(c.Payload.size()));
        out.insert(out.end(), c.Payload.begin(), c.Payload.end());
    }
    return out;
}

// One entry of the "ENDS" chunk.
struct EndEntry {
    std::uint8_t Table, Which;
    std::int16_t Line;
    std::uint8_t Kind;
    std::int16_t Index, Port;
};

inline std::vector<std::uint8_t> EndsPayload(const std::vector<EndEntry>& entries) {
    std::vector<std::uint8_t> out;
    PutBytes(out, static_cast<std::uint16_t>(entries.size()));
    for (const EndEntry& e : entries) {
        PutBytes(out, e.Table);
        PutBytes(out, e.Which);
        PutBytes(out, e.Line);
        PutBytes(out, e.Kind);
        PutBytes(out, e.Index);
        PutBytes(out, e.Port);
    }
    return out;
}

// A "TABL" chunk's header: the key, the count and the bytes of one record.
inline std::vector<std::uint8_t> TableHeader(const std::string& key, std::uint16_t count,
                                             std::uint16_t recordBytes) {
    std::vector<std::uint8_t> out;
    PutBytes(out, static_cast<std::uint8_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    PutBytes(out, count);
    PutBytes(out, recordBytes);
    return out;
}

}  // namespace zarn::test
