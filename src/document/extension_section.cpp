/*
 * Writes and reads the section that holds the tables outside the file's fixed part, along with the
 * line ends attached to their records. After a magic and a version come chunks, each with a
 * four-character tag, a payload length and the payload: one "TABL" per non-empty table and at most
 * one "ENDS". AppendSection builds the chunks first and adds the header only if there are some.
 * ReadSection walks the chunks and hands each payload to its reader, stopping at the first
 * failure. The fixed part must already be in the document, since "ENDS" fills in lines that exist.
 */
#include "document/extension_section.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>

#include "document/printable_text.h"
#include "document/record_bytes.h"

namespace zarn {

namespace {

constexpr std::string_view kTableTag = "TABL", kEndsTag = "ENDS";

// A table key from the file is shown up to this many characters.
constexpr std::size_t kMaxKeyShown = 40;

// Each end of the "ENDS" chunk: table, end, line number, kind, index, port.
constexpr std::size_t kEndEntryBytes = 1 + 1 + 2 + 1 + 2 + 2;

// Without extension tables no kind can qualify, so the answer is settled at compile time.
bool IsExtensionKind(ElementKind kind) {
    if constexpr (!kHasExtensionTables) return false;
    const std::optional<TableId> table = TableOf(kind);
    return table && IsExtensionTable(*table);
}

// Appends the bytes as they lie in memory, so T sets the width in the file. Callers cast to a
// fixed-width type wherever the value is a wider int or size.
template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Copies rather than casting the pointer because fields follow one another unpadded and may be
// misaligned. There is no bounds check: the caller must have made sure that `at` plus the size of
// T lies within `bytes`.
template <typename T>
T Get(std::span<const std::uint8_t> bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The length counts the payload alone, without the 8 bytes of tag and length before it.
void AppendChunk(std::vector<std::uint8_t>& out, std::string_view tag,
                 const std::vector<std::uint8_t>& payload) {
    out.insert(out.end(), tag.begin(), tag.end());
    Put(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

bool IsAsciiLetter(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Needs a tag of at least one character, since tag[0] is read at once. The first must be a letter
// because its case later decides whether an unknown chunk can be skipped.
bool IsSoundTag(std::string_view tag) {
    return IsAsciiLetter(static_cast<std::uint8_t>(tag[0])) &&
           std::all_of(tag.begin() + 1, tag.end(), [](char c) {
               const auto b = static_cast<std::uint8_t>(c);
               return IsAsciiLetter(b) || (b >= '0' && b <= '9');
           });
}

std::string Quoted(std::string_view text) {
    return "« " + PrintableText(text, kMaxKeyShown) + " »";
}

Status SectionDamaged(const std::string& what) {
    return Status::Fail("Fichier endommagé : section d'extension, " + what + ".");
}

Status NeedsNewerZarn(const std::string& what) {
    return Status::Fail(what + " : ce fichier demande une version plus récente de Zarn.");
}

// Calls f(table, id) for the two tables of lines.
template <typename DocumentRef, typename F>
void ForEachLineTable(DocumentRef& doc, F&& f) {
    f(doc.PowerLines, TableId::PowerLines);
    f(doc.ControlLines, TableId::ControlLines);
}

// The count leads the payload but is known only after the walk, so entries gather in a buffer of
// their own. With 100 power and 200 control lines at two ends each, it reaches 600 at most and
// fits 16 bits.
std::vector<std::uint8_t> EndsPayload(const Document& doc) {
    std::vector<std::uint8_t> ends;
    std::uint16_t count = 0;
    ForEachLineTable(doc, [&](const auto& lines, TableId id) {
        // A count outside the table is clamped, because indexing beyond the capacity ends the
        // program.
        for (int i = 1; i <= std::clamp<int>(lines.Count, 0, lines.kCapacity); ++i) {
            const LineEnd* both[] = {&lines[i].Origin, &lines[i].End};
            for (std::uint8_t which = 0; which < 2; ++which) {
                if (!IsExtensionEnd(*both[which])) continue;
                Put(ends, static_cast<std::uint8_t>(id));
                Put(ends, which);
                Put(ends, static_cast<std::int16_t>(i));
                // These three go out at the width of their own fields, so changing a field's type
                // in LineEnd would change the file format and break the offsets ReadEndsChunk
                // uses.
                Put(ends, both[which]->EndKind);
                Put(ends, both[which]->EndIndex);
                Put(ends, both[which]->EndPort);
                ++count;
            }
        }
    });
    // An empty payload tells AppendSection to leave the chunk out altogether.
    if (count == 0) return {};
    std::vector<std::uint8_t> payload;
    Put(payload, count);
    payload.insert(payload.end(), ends.begin(), ends.end());
    return payload;
}

// Expects a count within the capacity and exactly count records' worth of bytes; ReadTableChunk
// checks both first. Each record is decoded into a local and stored only if the reader reports no
// fault.
template <typename TableT>
Status ReadTable(std::span<const std::uint8_t> records, std::uint16_t count, TableT& table,
                 TableId id) {
    using R = typename TableT::RecordType;
    const std::size_t size = RecordByteCount<R>();
    for (int i = 1; i <= count; ++i) {
        RecordByteReader reader(records.subspan(static_cast<std::size_t>(i - 1) * size, size));
        R r{};
        VisitFields(reader, r);
        if (!reader.Fault().empty())
            return Status::Fail(
                DamagedTable(id, "enregistrement " + std::to_string(i) + ", " + reader.Fault()));
        table[i] = r;
    }
    // Set last, so a fault in a record leaves the count as it was and the slots already filled
    // stay out of use.
    table.Count = static_cast<std::int16_t>(count);
    return Status::Ok();
}

// One "TABL" chunk into its table, which `read` must not hold yet.
Status ReadTableChunk(std::span<const std::uint8_t> payload, Document& doc,
                      std::set<TableId>& read) {
    // An empty payload takes a key length of 0, which makes the header 5 bytes and fails the size
    // test below. With an 8-byte key the count sits at offset 9, the record size at 11 and the
    // records start at 13.
    const std::size_t keyBytes = payload.empty() ? 0 : payload[0];
    const std::size_t headerBytes = 1 + keyBytes + 2 + 2;
    if (payload.size() < headerBytes)
        return SectionDamaged("bloc « TABL » de " + std::to_string(payload.size()) +
                              " octets, trop court pour son en-tête");
    const std::string_view key(reinterpret_cast<const char*>(payload.data() + 1), keyBytes);
    const auto count = Get<std::uint16_t>(payload, 1 + keyBytes);
    const auto recordBytes = Get<std::uint16_t>(payload, 1 + keyBytes + 2);
    const auto records = payload.subspan(headerBytes);

    bool known = false;
    Status status = Status::Ok();
    doc.ForEachTable([&](auto& table, TableId id) {
        // A key naming a table of the fixed part does not match here, so it ends up reported as
        // unknown like any other.
        if (known || !IsExtensionTable(id) || key != TableKey(id)) return;
        known = true;
        using R = typename std::decay_t<decltype(table)>::RecordType;
        const std::size_t expected = RecordByteCount<R>();
        // The table is marked as read before its other checks; that does no harm, since a failure
        // in any of them ends the whole read.
        if (!read.insert(id).second) {
            status =
                SectionDamaged(std::string("table des ") + TableNameFr(id) + " donnée deux fois");
        } else if (count > table.kCapacity) {
            status = Status::Fail(
                DamagedTable(id, std::to_string(count) + " enregistrements annoncés (de 0 à " +
                                     std::to_string(table.kCapacity) + " possibles)"));
        } else if (recordBytes != expected) {
            status = Status::Fail(DamagedTable(
                id, "enregistrements de " + std::to_string(recordBytes) + " octets annoncés (" +
                        std::to_string(expected) + " attendus)"));
        } else if (records.size() != count * expected) {
            // The match must be exact, so leftover bytes are refused as well as missing ones: 3
            // records of 20 bytes need 60. Together with the capacity check above, this is what
            // ReadTable relies on.
            status = Status::Fail(DamagedTable(
                id, std::to_string(records.size()) + " octets pour " + std::to_string(count) +
                        " enregistrements de " + std::to_string(expected) + " octets"));
        } else {
            status = ReadTable(records, count, table, id);
        }
    });
    if (!known) return NeedsNewerZarn("Table " + Quoted(key) + " inconnue de cette version");
    return status;
}

// The "ENDS" chunk: each end into its line, where the fixed part left it attached to nothing.
Status ReadEndsChunk(std::span<const std::uint8_t> payload, Document& doc) {
    const std::size_t count = payload.size() < 2 ? 0 : Get<std::uint16_t>(payload, 0);
    // Two ends need exactly 2 + 2 × 9 = 20 bytes. Once this holds, every Get in the loop stays
    // inside the payload.
    if (payload.size() < 2 || payload.size() != 2 + count * kEndEntryBytes)
        return SectionDamaged("bloc « ENDS » de " + std::to_string(payload.size()) +
                              " octets, qui ne tiennent pas en fins de ligne de " +
                              std::to_string(kEndEntryBytes) + " octets");
    for (std::size_t n = 1; n <= count; ++n) {
        // Entries follow the two-byte count: the first starts at offset 2, the second at 11.
        const std::size_t at = 2 + (n - 1) * kEndEntryBytes;
        const auto tableCode = Get<std::uint8_t>(payload, at);
        const auto which = Get<std::uint8_t>(payload, at + 1);
        const auto line = Get<std::int16_t>(payload, at + 2);
        LineEnd end;
        // The byte may hold any value at this point; IsExtensionKind below refuses those that
        // belong to no extension table.
        end.EndKind = Get<ElementKind>(payload, at + 4);
        end.EndIndex = Get<std::int16_t>(payload, at + 5);
        end.EndPort = Get<std::int16_t>(payload, at + 7);

        const std::string entry = "fin de ligne " + std::to_string(n) + " du bloc « ENDS »";
        if (tableCode != static_cast<int>(TableId::PowerLines) &&
            tableCode != static_cast<int>(TableId::ControlLines))
            return SectionDamaged(entry + " : table " + std::to_string(tableCode) +
                                  ", qui n'est pas une table de lignes");
        if (which > 1)
            return SectionDamaged(entry + " : extrémité " + std::to_string(which) +
                                  " (0 pour l'origine, 1 pour la fin)");
        if (!IsExtensionKind(end.EndKind))
            return SectionDamaged(entry + " : type d'élément " +
                                  std::to_string(CodeOf(end.EndKind)) +
                                  ", qui n'est celui d'aucune table de la section");
        Status status = Status::Ok();
        ForEachLineTable(doc, [&](auto& lines, TableId id) {
            // Returns from the lambda only, passing over the line table this entry does not name.
            if (static_cast<int>(id) != tableCode) return;
            const std::string name = ElementNameFr(id);
            // Has also refuses zero and negative line numbers, which the signed field can carry.
            if (!lines.Has(line)) {
                status = SectionDamaged(entry + " : " + name + " " + std::to_string(line) +
                                        " absente (" + std::to_string(lines.Count) +
                                        " dans le fichier)");
                return;
            }
            LineEnd& slot = which == 0 ? lines[line].Origin : lines[line].End;
            // All three fields must be at rest, so an attachment from the fixed part is never
            // overwritten. A second entry for the same end fails here too, the first having filled
            // the slot.
            if (slot.EndKind != kNotAttached || slot.EndIndex != 0 || slot.EndPort != 0) {
                status = SectionDamaged(entry + " : " + (which == 0 ? "l'origine" : "la fin") +
                                        " de la " + name + " " + std::to_string(line) +
                                        " est déjà attachée dans les tables");
                return;
            }
            // The index and port are stored as read, without a look at the target table, so "ENDS"
            // may come before the "TABL" chunk it refers to.
            slot = end;
        });
        if (!status) return status;
    }
    return Status::Ok();
}

}  // namespace

std::string DamagedTable(TableId id, const std::string& what) {
    return std::string("Fichier endommagé : table des ") + TableNameFr(id) + ", " + what + ".";
}

bool HasExtensionRecords(const Document& doc) {
    bool any = false;
    doc.ForEachTable([&any](const auto& table, TableId id) {
        if (IsExtensionTable(id) && table.Count > 0) any = true;
    });
    return any;
}

// The size is tested first because std::equal reads as many bytes as the magic has.
bool StartsSection(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kSectionMagic.size() &&
           std::equal(kSectionMagic.begin(), kSectionMagic.end(), bytes.begin());
}

bool IsExtensionEnd(const LineEnd& end) {
    return IsExtensionKind(end.EndKind);
}

void AppendSection(const Document& doc, std::vector<std::uint8_t>& out) {
    if constexpr (!kHasExtensionTables) return;
    std::vector<std::uint8_t> chunks;
    doc.ForEachTable([&chunks](const auto& table, TableId id) {
        const int count = std::clamp<int>(table.Count, 0, table.kCapacity);
        // Empty tables get no chunk; on reading, their absence simply leaves the table untouched.
        if (!IsExtensionTable(id) || count == 0) return;
        using R = typename std::decay_t<decltype(table)>::RecordType;
        const std::string_view key = TableKey(id);
        std::vector<std::uint8_t> payload;
        // The key length takes a single byte, so a table key can have at most 255 characters.
        Put(payload, static_cast<std::uint8_t>(key.size()));
        payload.insert(payload.end(), key.begin(), key.end());
        Put(payload, static_cast<std::uint16_t>(count));
        Put(payload, static_cast<std::uint16_t>(RecordByteCount<R>()));
        for (int i = 1; i <= count; ++i)
            AppendRecordBytes(table[i], payload);
        AppendChunk(chunks, kTableTag, payload);
    });
    if (const std::vector<std::uint8_t> ends = EndsPayload(doc); !ends.empty())
        AppendChunk(chunks, kEndsTag, ends);
    // A document with no extension records or ends adds nothing to `out`, not even the magic.
    if (chunks.empty()) return;
    out.insert(out.end(), kSectionMagic.begin(), kSectionMagic.end());
    Put(out, kSectionVersion);
    out.insert(out.end(), chunks.begin(), chunks.end());
}

// Fills `doc` as it goes, so after a failure the tables and ends read so far remain in it. The
// magic is skipped, not compared: StartsSection is the test for it. Tags of skipped chunks are
// added to `dropped`.
Status ReadSection(std::span<const std::uint8_t> bytes, Document& doc,
                   std::vector<std::string>& dropped) {
    if (bytes.size() > kMaxSectionBytes)
        return Status::Fail(
            "Fichier trop volumineux pour un schéma : section d'extension de plus "
            "de " +
            std::to_string(kMaxSectionBytes) + " octets.");
    if (bytes.size() < kSectionHeaderBytes)
        return Status::Fail(
            "Lecture au-delà de la fin de fichier : l'en-tête de la section d'extension est "
            "incomplet.");
    const auto version = Get<std::uint16_t>(bytes, kSectionMagic.size());
    if (version > kSectionVersion)
        return NeedsNewerZarn("Section d'extension en version " + std::to_string(version));
    // Higher versions have returned above, so only a lower one gets here.
    if (version != kSectionVersion) return SectionDamaged("version 0");

    std::set<TableId> tablesRead;
    bool endsRead = false;
    int number = 0;
    for (std::size_t at = kSectionHeaderBytes; at < bytes.size();) {
        ++number;
        // `at` never passes the end, so the subtraction cannot wrap below zero.
        if (bytes.size() - at < kChunkHeaderBytes)
            return Status::Fail("Lecture au-delà de la fin de fichier : l'en-tête du bloc " +
                                std::to_string(number) +
                                " de la section d'extension est incomplet.");
        const std::string tag(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const auto length = Get<std::uint32_t>(bytes, at + 4);
        at += kChunkHeaderBytes;
        if (!IsSoundTag(tag))
            return SectionDamaged("bloc " + std::to_string(number) + " : étiquette " + Quoted(tag) +
                                  " illisible");
        // Compares with what remains instead of adding the length to `at`, a sum that could
        // overflow where sizes are 32 bits wide.
        if (length > bytes.size() - at)
            return Status::Fail("Lecture au-delà de la fin de fichier : le bloc " + Quoted(tag) +
                                " de la section d'extension annonce " + std::to_string(length) +
                                " octets, il en reste " + std::to_string(bytes.size() - at) + ".");
        const auto payload = bytes.subspan(at, length);
        // Moves on before the payload is handled, so every kind of chunk, skipped ones included,
        // leads to the next header.
        at += length;
        if (tag == kTableTag) {
            if (Status s = ReadTableChunk(payload, doc, tablesRead); !s) return s;
        } else if (tag == kEndsTag) {
            if (endsRead) return SectionDamaged("bloc « ENDS » donné deux fois");
            endsRead = true;
            if (Status s = ReadEndsChunk(payload, doc); !s) return s;
        } else if (tag[0] >= 'a' && tag[0] <= 'z') {
            // A lower-case first letter marks a chunk the document can be read without, so it is
            // skipped and its tag kept for the caller. An unknown tag starting with a capital
            // stops the read instead.
            dropped.push_back(tag);
        } else {
            return NeedsNewerZarn("Bloc " + Quoted(tag) +
                                  " inconnu, sans lequel ce schéma ne peut être lu");
        }
    }
    return Status::Ok();
}

}  // namespace zarn
