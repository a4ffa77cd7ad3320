/*
 * Gives tests their material: diagrams built record by record, canvases, files on disk, a changed
 * locale and a written list of circuit events. A diagram starts from a cleared document, and its
 * elements go in before its lines, because a line's ends name elements by table index. The
 * temporary folder and the locale last as long as the object that set them up, so the object's
 * scope decides when the folder goes and the old locale returns. The file helpers move raw bytes,
 * without newline translation.
 */
#include "fixtures.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "document/constructors.h"
#include "files/fresh_folder.h"

namespace zarn::test {

std::unique_ptr<Document> EmptyDocument() {
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    return doc;
}

int AddLine(Document& doc, bool power, std::vector<std::pair<float, float>> points, LineEnd origin,
            LineEnd end) {
    std::vector<LinePoint> at;
    for (const auto& [x, y] : points)
        at.push_back({x, y});
    // The index counts within the table that `power` selects, so the state below has to be set in
    // that same table, and a caller needs both to find the line again.
    const int n = power ? AddPowerLine(doc, at, origin, end) : AddControlLine(doc, at, origin, end);
    // As a run leaves them, so that the drawings show colours.
    (power ? doc.PowerLines[n] : doc.ControlLines[n]).LineState =
        power ? PressureState::Pressure : PressureState::Undetermined;
    return n;
}

// Elements are added first and their indices kept, since the lines at the end attach to them by
// kind, index and port.
std::unique_ptr<Document> SampleDiagram() {
    auto doc = EmptyDocument();
    Document& d = *doc;
    const int cyl = AddCylinder(d, CylinderKind::DoubleActing, 300, 100);
    d.Cylinders[cyl].RodPosition = 5;
    d.Cylinders[cyl].PortState[0] = PressureState::Pressure;
    const int valve =
        AddValve(d, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 2, 250, 300);
    d.ValveActuators[d.Valves[valve].LeftActuator].SpoolPosition = 2;
    // Valve ports may have negative numbers: -1 is the one the push button's line ends on further
    // down.
    d.Valves[valve].PortStateAt(-1) = PressureState::Pressure;
    d.Valves[valve].PortStateAt(4) = PressureState::Blocked;
    const int supply = AddPowerSupply(d, 304, 400);
    AddControlSupply(d, 80, 560);
    const int button = AddSignalDevice(d, SignalKind::PushButton, 2, 100, 450);
    AddSignalDevice(d, SignalKind::RollerHorizontal, 1, 520, 60);
    const int cell = AddSignalDevice(d, SignalKind::And, 1, 180, 420);
    AddPowerJunction(d, 500, 400);
    AddControlJunction(d, 60, 500);
    d.ControlJunctions[1].JunctionState = PressureState::Pressure;
    const int memory = AddMemory(d, 2, 400, 600);
    const int seq = AddSequencer(d, 3, 600, 600);
    d.Sequencers[seq].CurrentStep = 2;
    d.Sequencers[seq].PortStateAt(19) = PressureState::Pressure;
    // One byte per character, as in Windows-1252: the label is 9 bytes long, where UTF-8 would
    // take 12. The escape \xe9 stops before the r because that is no hex digit.
    AddTextLabel(d, 20, 20, "V\xe9rin A \x80", 2);  // "Vérin A €"

    const auto& v = d.Valves[valve];
    const auto& c = d.Cylinders[cyl];
    // Corners take their x from the valve's port, so the last stretch still ends in line with it
    // if the valve is moved sideways.
    AddLine(d, true, {{304, 400}, {304, 318}, {v.PortXAt(1), 318}},
            AttachedTo(ElementKind::PowerSupply, supply, 0),
            AttachedTo(ElementKind::Valve, valve, 1));
    AddLine(d, true, {{v.PortXAt(4), v.PortYAt(4)}, {v.PortXAt(4), 130.6f}, {c.PortXAt(1), 130.6f}},
            AttachedTo(ElementKind::Valve, valve, 4), AttachedTo(ElementKind::Cylinder, cyl, 1));
    const auto& b = d.SignalDevices[button];
    AddLine(d, false, {{b.PortXAt(3), b.PortYAt(3)}, {b.PortXAt(3), 300}, {v.PortXAt(-1), 300}},
            AttachedTo(ElementKind::SignalDevice, button, 3),
            AttachedTo(ElementKind::Valve, valve, -1));
    // Index 1 is written outright: the tables count from 1, and this control supply and junction
    // are the first added to a cleared document.
    AddLine(d, false, {{80, 560}, {80, 500}, {60, 500}},
            AttachedTo(ElementKind::ControlSupply, 1, 0),
            AttachedTo(ElementKind::ControlJunction, 1, 0));
    AddLine(d, false, {{60, 500}, {60, 424}, {162, 424}},
            AttachedTo(ElementKind::ControlJunction, 1, 0),
            AttachedTo(ElementKind::SignalDevice, cell, 1));
    AddLine(d, false, {{364, 607.2f}, {364, 650}, {589.2f, 650}},
            AttachedTo(ElementKind::Memory, memory, 1),
            AttachedTo(ElementKind::Sequencer, seq, 17));
    return doc;
}

// The state keeps the canvas's address, so the canvas has to outlive it.
DrawState DrawOn(Canvas& canvas, float zoom) {
    DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = zoom;
    return g;
}

std::unique_ptr<ImageCanvas> StripedCanvas(int width, int height) {
    auto canvas = std::make_unique<ImageCanvas>(width, height);
    canvas->SetPenColor(Color{128, 128, 128});
    // Rows 0, 2, 4 and so on are grey; a height of 5 gives three stripes. The odd rows keep what
    // the canvas started with.
    for (int y = 0; y < height; y += 2) {
        canvas->MoveTo(0, y);
        canvas->LineTo(width, y);
    }
    return canvas;
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// A head of "Pen" therefore finds PenColor, PenStyle and PenMode alike, and an empty head finds
// every call.
std::vector<std::string> CallsStartingWith(const RecordingCanvas& canvas, const std::string& head) {
    std::vector<std::string> out;
    for (const std::string& call : canvas.Calls)
        if (call.rfind(head, 0) == 0) out.push_back(call);
    return out;
}

TempDir::TempDir() {
    path_ = MakeFreshFolder("zarn-test-");
}

TempDir::~TempDir() {
    // Errors go to a code because an exception leaving a destructor would end the test program.
    std::error_code ec;
#ifdef _WIN32
    // Windows removes no read-only file; the links inside are left as they are.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from `ec`, which ends the loop: an entry that refuses the change must not
        // stop the walk over the rest.
        std::error_code ignored;
        if (!it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
    }
    ec.clear();
#endif
    std::filesystem::remove_all(path_, ec);
}

bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link,
                 bool folder) {
#ifdef _WIN32
    // Windows tells links to folders from links to files, hence the two calls; a refusal lands in
    // the code instead of throwing.
    std::error_code refused;
    if (folder)
        std::filesystem::create_directory_symlink(target, link, refused);
    else
        std::filesystem::create_symlink(target, link, refused);
    return !refused;
#else
    // These overloads throw on failure, so the return below is reached only once the link exists.
    if (folder)
        std::filesystem::create_directory_symlink(target, link);
    else
        std::filesystem::create_symlink(target, link);
    return true;
#endif
}

bool HaveTool([[maybe_unused]] const char* name) {
#ifdef _WIN32
    return false;
#else
    // The shell's exit status is the answer, 0 when it finds the tool. The name joins the command
    // line as it stands, so it should be a bare word.
    return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
#endif
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace. A file that cannot be opened gives an empty
    // result, just like an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // What the file held before is dropped. The stream closes on return, so the bytes can then be
    // read back.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

FrenchLocale::FrenchLocale() {
    // A null name only asks for the current locale. The answer is copied at once, as a later
    // setlocale may overwrite it.
    if (const char* current = std::setlocale(LC_ALL, nullptr)) saved_ = current;
    // Windows' C library knows French by names of its own.
    for (const char* name : {
             "fr_FR.UTF-8",
#ifdef _WIN32
             "French_France.1252",
             "fr-FR",
#endif
         }) {
        // Being accepted is not enough: the name counts only if the decimal point really becomes a
        // comma.
        active_ = std::setlocale(LC_ALL, name) != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
        if (active_) break;
    }
}

FrenchLocale::~FrenchLocale() {
    // Runs even when no name served, since one may have been accepted without giving a comma.
    std::setlocale(LC_ALL, saved_.empty() ? "C" : saved_.c_str());
}

void EventLog::Warned(int cylinder, CylinderWarning w) {
    // Any warning other than BothChambers is written as "none".
    Events.push_back("warn " + std::to_string(cylinder) +
                     (w == CylinderWarning::BothChambers ? " both" : " none"));
}

void EventLog::Told(const char* when, ElementKind kind, int index) {
    // Kinds without a word of their own share "other", so a test cannot tell them apart by the
    // entry.
    const char* what = kind == ElementKind::Valve          ? "valve"
                       : kind == ElementKind::SignalDevice ? "device"
                       : kind == ElementKind::Cylinder     ? "cylinder"
                                                           : "other";
    Events.push_back(std::string(when) + " " + what + " " + std::to_string(index));
}

}  // namespace zarn::test
