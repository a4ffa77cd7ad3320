/*
 * Turns a document into the bytes of a diagram file and back, and wraps this with file access and
 * the texts about data that would be lost. Encoding writes the counts, the records and then the
 * extension section; decoding follows the same order but builds the result in a separate copy,
 * which replaces the document only when every part has been accepted. Loading and saving update
 * the path and the modified flag last, after the file operation has succeeded. Leftovers noted
 * while decoding travel up to the warning and the question shown to the user.
 */
#include "document/diagram_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "document/extension_section.h"
#include "document/file_io.h"

namespace zarn {

namespace {

template <std::size_t N>
void Zero(std::uint8_t (&bytes)[N]) {
    std::fill(std::begin(bytes), std::end(bytes), std::uint8_t{0});
}

// Copies of records as they are written: nothing but meaningful bytes may differ between two
// saves of the same document.
CylinderRecord Normalised(CylinderRecord r) {
    Zero(r.Padding);
    return r;
}
ValveRecord Normalised(ValveRecord r) {
    r.Padding1 = r.Padding2 = r.Padding3 = 0;
    Zero(r.Padding4);
    return r;
}
ValveActuatorRecord Normalised(ValveActuatorRecord r) {
    Zero(r.Padding);
    return r;
}
LineRecord Normalised(LineRecord r) {
    Zero(r.Padding1);
    r.Padding2 = 0;
    // Each line end is a nested structure with padding of its own, which clearing the record's
    // fields would miss.
    r.Origin.Padding = r.End.Padding = 0;
    Zero(r.Padding3);
    return r;
}
SupplyRecord Normalised(SupplyRecord r) {
    return r;
}
SignalDeviceRecord Normalised(SignalDeviceRecord r) {
    r.Padding = 0;
    Zero(r.Reserved);
    return r;
}
JunctionRecord Normalised(JunctionRecord r) {
    Zero(r.Padding);
    return r;
}
MemoryRecord Normalised(MemoryRecord r) {
    Zero(r.Padding);
    return r;
}
SequencerRecord Normalised(SequencerRecord r) {
    Zero(r.Padding1);
    Zero(r.Padding2);
    return r;
}
TextLabelRecord Normalised(TextLabelRecord r) {
    const int length = r.Text[0];
    // Characters start at Text[1], so a length of 5 clears from Text[6] on. The minimum keeps the
    // start inside the array when the length byte is too large.
    std::fill(r.Text + 1 + std::min(length, TextLabelRecord::kMaxLength), std::end(r.Text),
              std::uint8_t{0});
    Zero(r.Padding);
    return r;
}

// What a record may not be, whatever else it holds: the shapes that would make a reader step
// outside an array. Empty when the record is sound.
std::string ShapeFault(const LineRecord& r) {
    if (r.PointCount < 0 || r.PointCount > LineRecord::kMaxPoints)
        return "nombre de points " + std::to_string(r.PointCount) + " (attendu de 0 à 11)";
    return {};
}
std::string ShapeFault(const SequencerRecord& r) {
    if (r.StepCount < SequencerRecord::kMinSteps || r.StepCount > SequencerRecord::kMaxSteps)
        return "nombre d'étapes " + std::to_string(r.StepCount) + " (attendu de 2 à 8)";
    return {};
}
std::string ShapeFault(const TextLabelRecord& r) {
    if (r.Text[0] > TextLabelRecord::kMaxLength)
        return "texte de " + std::to_string(r.Text[0]) + " caractères (au plus 16)";
    return {};
}
// Accepts the record types without a variable count or length; the overloads above are preferred
// for the other three.
template <typename R>
std::string ShapeFault(const R&) {
    return {};
}

std::int16_t ReadI16(const std::uint8_t* p) {
    // Copying the bytes avoids an unaligned access, since p may point anywhere in the buffer.
    std::int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

template <typename T>
constexpr std::size_t TableBytes() {
    return sizeof(typename T::RecordType) * T::kCapacity;
}

std::size_t MaxDiagramBytes() {
    std::size_t bytes = kHeaderBytes;
    // Only the types of the member pointers are used: the declval expression is never evaluated,
    // so no document is built to measure one.
    ForEachFileTableMember([&bytes](auto member, TableId) {
        bytes += TableBytes<std::remove_reference_t<decltype(std::declval<Document&>().*member)>>();
    });
    return bytes;
}

std::vector<std::uint8_t> EncodeDiagram(const Document& doc) {
    // Thirteen two-byte counts fill 26 of the 30 bytes; the fill leaves the last four at zero.
    std::vector<std::uint8_t> out(kHeaderBytes, 0);
    std::size_t at = 0;
    // Counts are written in visiting order, while DecodeDiagram looks them up by TableId value.
    // The two must agree, so reordering either one breaks the format.
    ForEachFileTable(doc, [&](const auto& table, TableId) {
        std::memcpy(out.data() + at, &table.Count, sizeof table.Count);
        at += sizeof table.Count;
    });
    ForEachFileTable(doc, [&out](const auto& table, TableId) {
        for (int i = 1; i <= std::clamp<int>(table.Count, 0, table.kCapacity); ++i) {
            auto r = Normalised(table[i]);
            // The branch is compiled for line records only, as the others have no Origin or End.
            // It alters the copy r, so the document keeps its real ends.
            if constexpr (std::is_same_v<decltype(r), LineRecord> && kHasExtensionTables) {
                // The section holds the real end; an older reader finds a line attached to
                // nothing.
                if (IsExtensionEnd(r.Origin)) r.Origin = LineEnd{};
                if (IsExtensionEnd(r.End)) r.End = LineEnd{};
            }
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&r);
            out.insert(out.end(), bytes, bytes + sizeof r);
        }
    });
    // The section has to come last: the decoder looks for it directly behind the final record.
    AppendSection(doc, out);
    return out;
}

Status DecodeDiagram(std::span<const std::uint8_t> bytes, Document& doc, FileLeftovers* leftovers) {
    // This also covers the reads of the counts below, which do not check the size again.
    if (bytes.size() < kHeaderBytes)
        return Status::Fail("Lecture au-delà de la fin de fichier : l'en-tête est incomplet.");

    // Counts first: nothing is read until every one of them fits its table.
    std::array<std::int16_t, kFileTableCount> counts{};
    for (std::size_t t = 0; t < counts.size(); ++t)
        counts[t] = ReadI16(bytes.data() + 2 * t);
    std::string fault;
    ForEachFileTable(doc, [&](const auto& table, TableId id) {
        const std::int16_t count = counts[static_cast<std::size_t>(id)];
        // Testing fault first keeps the message of the first bad table when several counts are
        // wrong.
        if (fault.empty() && (count < 0 || count > table.kCapacity)) {
            fault = DamagedTable(id, std::to_string(count) + " enregistrements annoncés (de 0 à " +
                                         std::to_string(table.kCapacity) + " possibles)");
        }
    });
    if (!fault.empty()) return Status::Fail(fault);

    // Starting from a copy of doc, not an empty document, is what preserves the slots above the
    // new counts.
    auto fresh = std::make_unique<Document>(doc);
    std::size_t at = kHeaderBytes;
    ForEachFileTable(*fresh, [&](auto& table, TableId id) {
        const std::int16_t count = counts[static_cast<std::size_t>(id)];
        // The visit cannot be stopped from inside the callback, so after a fault each later table
        // returns here; reading on would start at a wrong offset.
        if (!fault.empty()) return;
        using R = typename std::decay_t<decltype(table)>::RecordType;
        for (int i = 1; i <= count; ++i) {
            // `at` never passes the end, so the subtraction cannot wrap around, and a partial
            // record is refused before it is copied.
            if (bytes.size() - at < sizeof(R)) {
                fault =
                    "Lecture au-delà de la fin de fichier : le fichier s'arrête dans la table "
                    "des " +
                    std::string(TableNameFr(id)) + " (enregistrement " + std::to_string(i) +
                    " sur " + std::to_string(count) + ").";
                return;
            }
            R r;
            std::memcpy(&r, bytes.data() + at, sizeof r);
            at += sizeof r;
            // The shape is tested before the record enters the table, so a point, step or text
            // count beyond its array is not stored.
            if (const std::string shape = ShapeFault(r); !shape.empty()) {
                fault = DamagedTable(id, "enregistrement " + std::to_string(i) + " : " + shape);
                return;
            }
            table[i] = r;
        }
        table.Count = count;
    });
    if (!fault.empty()) return Status::Fail(fault);

    // The extension tables hold what the section gives them, nothing without one.
    fresh->ForEachTable([](auto& table, TableId id) {
        // The copy still carries the extension counts of the previous document. Without this
        // reset, a file with no section would show that document's extra elements.
        if (IsExtensionTable(id)) table.Count = 0;
    });
    FileLeftovers found;
    const auto rest = bytes.subspan(at);
    if (StartsSection(rest)) {
        // A section that fails to read returns before doc is assigned, so the fixed part is not
        // taken over alone.
        if (Status s = ReadSection(rest, *fresh, found.DroppedChunks); !s) return s;
    } else {
        found.TrailingBytes = rest.size();
    }
    // This is the first write to doc; every failure has returned by now.
    doc = *fresh;
    if (leftovers) *leftovers = std::move(found);
    return Status::Ok();
}

Status ReadDiagramFile(const std::string& path, Document& doc, FileLeftovers* leftovers) {
    // One byte more than the largest diagram, to know whether the file goes on.
    const std::size_t bound = MaxDiagramBytes() + kMaxSectionBytes;
    std::vector<std::uint8_t> bytes;
    if (Status s = ReadFileBytes(path, bound + 1, bytes); !s) return s;
    FileLeftovers found;
    if (Status s = DecodeDiagram(bytes, doc, &found); !s) return s;
    // Reading bound + 1 bytes means the file exceeds the bound, so the trailing count is only what
    // was read of it and the text adds "plus de".
    found.TrailingCut = found.TrailingBytes > 0 && bytes.size() > bound;
    if (leftovers) *leftovers = std::move(found);
    return Status::Ok();
}

namespace {

constexpr char kUnread[] =
    "Ce fichier contient des données que cette version de Zarn ne lit pas : ";

// "5 octets après la dernière table", or "le bloc « abcd » de la section d'extension": a file
// has bytes after its last table only when they are no section.
std::string LeftoversText(const FileLeftovers& l) {
    if (l.TrailingBytes > 0)
        return (l.TrailingCut ? "plus de " : "") + std::to_string(l.TrailingBytes) +
               (l.TrailingBytes > 1 ? " octets" : " octet") + " après la dernière table";
    // Repeated tags are named once, in order of first appearance: a, b, a is listed as a and b.
    std::vector<std::string> tags;
    for (const std::string& tag : l.DroppedChunks)
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    std::string list = tags.size() > 1 ? "les blocs " : "le bloc ";
    // Nothing precedes the first tag, " et " the last and ", " the others, so three tags read "« a
    // », « b » et « c »".
    for (std::size_t i = 0; i < tags.size(); ++i)
        list += (i == 0 ? "" : i + 1 == tags.size() ? " et " : ", ") + ("« " + tags[i] + " »");
    return list + " de la section d'extension";
}

}  // namespace

// An empty string means that there is nothing to warn about.
std::string LeftoversWarning(const FileLeftovers& leftovers) {
    if (leftovers.Empty()) return {};
    return kUnread + LeftoversText(leftovers) +
           ". Elles seront perdues si le schéma est enregistré dans ce fichier.";
}

// Unlike the warning, this does not test for empty leftovers; call it only when there are some, or
// the question names no block.
std::string LeftoversQuestion(const FileLeftovers& leftovers) {
    return kUnread + LeftoversText(leftovers) + ". Les perdre en enregistrant le schéma ?";
}

// The file is read straight into state.Doc, which relies on DecodeDiagram leaving its target
// untouched on failure.
Status LoadDiagram(DocumentState& state, const std::string& path, FileLeftovers* leftovers) {
    if (Status s = ReadDiagramFile(path, state.Doc, leftovers); !s) return s;
    state.DocumentPath = path;
    state.Modified = false;
    return Status::Ok();
}

// The whole image is built in memory before the file is written, and Modified is cleared only
// after the write succeeds, so a failed save still counts as unsaved work.
Status SaveDiagram(DocumentState& state, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeDiagram(state.Doc);
    if (Status s = WriteFileAtomically(path, bytes); !s) return s;
    state.DocumentPath = path;
    state.Modified = false;
    return Status::Ok();
}

}  // namespace zarn
