#include "fixtures.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "document/constructors.h"

namespace zarn::test {

std::unique_ptr<Document> EmptyDocument() {
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    return doc;
}

int AddLine(Document& doc, bool power, std::vector<std::pair<float, float>> points, LineEnd origin,
            LineEnd end) {
    auto append = [&](auto& table) {
        const int n = table.Count + 1;
        LineRecord& r = table[n];
        r = LineRecord{};
        r.PointCount = static_cast<std::int16_t>(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            r.PointX[i] = points[i].first;
            r.PointY[i] = points[i].second;
        }
        r.X = r.PointX[0];
        r.Y = r.PointY[0];
        r.LineState = power ? Pressure : Undetermined;
        r.Origin = origin;
        r.End = end;
        table.Count = static_cast<std::int16_t>(n);
        return n;
    };
    return power ? append(doc.PowerLines) : append(doc.ControlLines);
}

namespace {
LineEnd At(ElementKind kind, int index, int port) {
    LineEnd e;
    e.EndKind = static_cast<std::uint8_t>(kind);
    e.EndIndex = static_cast<std::int16_t>(index);
    e.EndPort = static_cast<std::int16_t>(port);
    return e;
}
}  // namespace

std::unique_ptr<Document> SampleDiagram() {
    auto doc = EmptyDocument();
    Document& d = *doc;
    const int cyl = AddCylinder(d, 3, 300, 100);
    d.Cylinders[cyl].RodPosition = 5;
    d.Cylinders[cyl].PortState[0] = Pressure;
    const int valve = AddValve(d, Valve52, ActuatorPilotLeft, ActuatorPilotRight, 2, 250, 300);
    d.ValveActuators[d.Valves[valve].LeftActuator].SpoolPosition = 2;
    d.Valves[valve].PortStateAt(-1) = 1;
    d.Valves[valve].PortStateAt(4) = Blocked;
    const int supply = AddPowerSupply(d, 304, 400);
    AddControlSupply(d, 80, 560);
    const int button = AddSignalDevice(d, SignalPushButton, 2, 100, 450);
    AddSignalDevice(d, SignalRollerHorizontal, 1, 520, 60);
    const int cell = AddSignalDevice(d, SignalAnd, 1, 180, 420);
    AddPowerJunction(d, 500, 400);
    AddControlJunction(d, 60, 500);
    d.ControlJunctions[1].JunctionState = Pressure;
    const int memory = AddMemory(d, 2, 400, 600);
    const int seq = AddSequencer(d, 3, 600, 600);
    d.Sequencers[seq].CurrentStep = 2;
    d.Sequencers[seq].PortStateAt(19) = 1;
    AddLabel(d, 20, 20, 2, "V\xe9rin A \x80");  // "Vérin A €"

    const auto& v = d.Valves[valve];
    const auto& c = d.Cylinders[cyl];
    AddLine(d, true, {{304, 400}, {304, 318}, {v.PortXAt(1), 318}},
            At(ElementKind::PowerSupply, supply, 0), At(ElementKind::Valve, valve, 1));
    AddLine(d, true, {{v.PortXAt(4), v.PortYAt(4)}, {v.PortXAt(4), 130.6f}, {c.PortXAt(1), 130.6f}},
            At(ElementKind::Valve, valve, 4), At(ElementKind::Cylinder, cyl, 1));
    const auto& b = d.SignalDevices[button];
    AddLine(d, false, {{b.PortXAt(3), b.PortYAt(3)}, {b.PortXAt(3), 300}, {v.PortXAt(-1), 300}},
            At(ElementKind::SignalDevice, button, 3), At(ElementKind::Valve, valve, -1));
    AddLine(d, false, {{80, 560}, {80, 500}, {60, 500}}, At(ElementKind::ControlSupply, 1, 0),
            At(ElementKind::ControlJunction, 1, 0));
    AddLine(d, false, {{60, 500}, {60, 424}, {162, 424}}, At(ElementKind::ControlJunction, 1, 0),
            At(ElementKind::SignalDevice, cell, 1));
    AddLine(d, false, {{364, 607.2f}, {364, 650}, {589.2f, 650}}, At(ElementKind::Memory, memory, 1),
            At(ElementKind::Sequencer, seq, 17));
    return doc;
}

int AddLabel(Document& doc, float x, float y, int height, std::string_view text) {
    const int n = doc.TextLabels.Count + 1;
    TextLabelRecord& r = doc.TextLabels[n];
    r = TextLabelRecord{};
    r.X = x, r.Y = y, r.HeightFactor = height;
    SetLabelText(r, text);
    doc.TextLabels.Count = static_cast<std::int16_t>(n);
    return n;
}

DrawState DrawOn(Canvas& canvas, float zoom) {
    DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = zoom;
    return g;
}

std::vector<std::string> CallsStartingWith(const RecordingCanvas& canvas, const std::string& head) {
    std::vector<std::string> out;
    for (const std::string& call : canvas.Calls)
        if (call.rfind(head, 0) == 0) out.push_back(call);
    return out;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarn-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace zarn::test
