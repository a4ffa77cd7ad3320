#include "document/diagram_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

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
template <typename R>
std::string ShapeFault(const R&) {
    return {};
}

std::int16_t ReadI16(const std::uint8_t* p) {
    std::int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::string Damaged(TableId id, const std::string& what) {
    return std::string("Fichier endommagé : table des ") + TableNameFr(id) + ", " + what + ".";
}

}  // namespace

template <typename T>
constexpr std::size_t TableBytes() {
    return sizeof(typename T::RecordType) * T::kCapacity;
}

std::size_t MaxDiagramBytes() {
    std::size_t bytes = kHeaderBytes;
    ForEachFileTableMember([&bytes](auto member, TableId) {
        bytes += TableBytes<std::remove_reference_t<decltype(std::declval<Document&>().*member)>>();
    });
    return bytes;
}

std::vector<std::uint8_t> EncodeDiagram(const Document& doc) {
    std::vector<std::uint8_t> out(kHeaderBytes, 0);
    std::size_t at = 0;
    ForEachFileTable(doc, [&](const auto& table, TableId) {
        std::memcpy(out.data() + at, &table.Count, sizeof table.Count);
        at += sizeof table.Count;
    });
    ForEachFileTable(doc, [&out](const auto& table, TableId) {
        for (int i = 1; i <= std::clamp<int>(table.Count, 0, table.kCapacity); ++i) {
            const auto r = Normalised(table[i]);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&r);
            out.insert(out.end(), bytes, bytes + sizeof r);
        }
    });
    return out;
}

Status DecodeDiagram(std::span<const std::uint8_t> bytes, Document& doc) {
    if (bytes.size() < kHeaderBytes)
        return Status::Fail("Lecture au-delà de la fin de fichier : l'en-tête est incomplet.");

    // Counts first: nothing is read until every one of them fits its table.
    std::array<std::int16_t, kFileTableCount> counts{};
    for (std::size_t t = 0; t < counts.size(); ++t)
        counts[t] = ReadI16(bytes.data() + 2 * t);
    std::string fault;
    ForEachFileTable(doc, [&](const auto& table, TableId id) {
        const std::int16_t count = counts[static_cast<std::size_t>(id)];
        if (fault.empty() && (count < 0 || count > table.kCapacity)) {
            fault = Damaged(id, std::to_string(count) + " enregistrements annoncés (de 0 à " +
                                    std::to_string(table.kCapacity) + " possibles)");
        }
    });
    if (!fault.empty()) return Status::Fail(fault);

    auto fresh = std::make_unique<Document>(doc);
    std::size_t at = kHeaderBytes;
    ForEachFileTable(*fresh, [&](auto& table, TableId id) {
        const std::int16_t count = counts[static_cast<std::size_t>(id)];
        if (!fault.empty()) return;
        using R = typename std::decay_t<decltype(table)>::RecordType;
        for (int i = 1; i <= count; ++i) {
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
            if (const std::string shape = ShapeFault(r); !shape.empty()) {
                fault = Damaged(id, "enregistrement " + std::to_string(i) + " : " + shape);
                return;
            }
            table[i] = r;
        }
        table.Count = count;
    });
    if (!fault.empty()) return Status::Fail(fault);
    doc = *fresh;
    return Status::Ok();
}

Status ReadDiagramFile(const std::string& path, Document& doc) {
    std::vector<std::uint8_t> bytes;
    if (Status s = ReadFileBytes(path, MaxDiagramBytes(), bytes); !s) return s;
    return DecodeDiagram(bytes, doc);
}

Status LoadDiagram(DocumentState& state, const std::string& path) {
    if (Status s = ReadDiagramFile(path, state.Doc); !s) return s;
    state.DocumentPath = path;
    state.Modified = false;
    return Status::Ok();
}

Status SaveDiagram(DocumentState& state, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeDiagram(state.Doc);
    if (Status s = WriteFileAtomically(path, bytes); !s) return s;
    state.DocumentPath = path;
    state.Modified = false;
    return Status::Ok();
}

}  // namespace zarn
