#include "full_diagram.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "document/constructors.h"

namespace zarn::bench {

namespace {

// The surface in diagram units.
constexpr float kWidth = kSurfaceWidth / kFullDiagramZoom;
constexpr float kHeight = kSurfaceHeight / kFullDiagramZoom;
constexpr float kMargin = 6, kGap = 6;

// The box a symbol covers, relative to its reference point.
struct Footprint {
    float Left, Top, Right, Bottom;
};

// Places boxes left to right in rows, starting a new row when the next box does not fit.
class Shelves {
  public:
    // The reference point that puts a symbol of footprint `f` in the next free place.
    std::array<float, 2> Place(Footprint f) {
        const float w = f.Right - f.Left, h = f.Bottom - f.Top;
        if (x_ + w > right_) NewRow();
        const std::array<float, 2> at{x_ - f.Left, top_ - f.Top};
        x_ += w + kGap;
        bottom_ = std::max(bottom_, top_ + h);
        return at;
    }
    void NewRow() {
        x_ = kMargin;
        top_ = bottom_ + kGap;
    }
    void SetRight(float right) { right_ = right; }

  private:
    float x_ = kMargin, top_ = kMargin, bottom_ = kMargin, right_ = kWidth - kMargin;
};

void AddCylinders(Document& doc, Shelves& shelves) {
    // Three upright cylinders (kind 7) stand in a column at the right; the horizontal ones fill
    // rows beside them, the double-rod kinds 4 and 6 reaching 156 units left of their anchor.
    for (int i = 0; i < 3; ++i)
        AddCylinder(doc, CylinderKind::Vertical,
                    kWidth - kMargin - 32 - 55.0f * static_cast<float>(i), kMargin + 312);
    shelves.SetRight(kWidth - kMargin - 3 * 55);
    constexpr std::array<std::uint8_t, 27> kKinds = {4, 6, 0, 1, 6, 4, 2, 3, 5, 0, 1, 2, 3, 5,
                                                     0, 1, 2, 3, 5, 0, 1, 2, 3, 5, 0, 1, 2};
    for (const std::uint8_t code : kKinds) {
        const auto kind = static_cast<CylinderKind>(code);
        const bool doubleRod =
            kind == CylinderKind::ThroughRod || kind == CylinderKind::CushionedThroughRod;
        const auto at = shelves.Place({doubleRod ? -156.0f : 0.0f, -21, 312, 36});
        AddCylinder(doc, kind, at[0], at[1]);
    }
    shelves.SetRight(kWidth - kMargin);
    shelves.NewRow();
}

void AddValves(Document& doc, Shelves& shelves) {
    // Left and right actuators as a valve is usually fitted: push button, pilot or detent on
    // the left; spring, pilot or detent on the right.
    struct Actuators {
        ActuatorKind Left, Right;
    };
    using enum ActuatorKind;
    constexpr std::array<Actuators, 5> kActuators = {{{PushButton, Spring},
                                                      {PilotLeft, PilotRight},
                                                      {PilotLeft, Spring},
                                                      {Detent, Detent},
                                                      {PushButton, PilotRight}}};
    for (int i = 0; i < 35; ++i) {
        const auto type = static_cast<ValveType>(i % kValveTypeCount);
        const Actuators a = kActuators[static_cast<std::size_t>(i % 5)];
        const Footprint f =
            IsThreePosition(type) ? Footprint{-54, -18, 162, 28} : Footprint{-33, -18, 126, 28};
        const auto at = shelves.Place(f);
        // In its first position: a switched spool shifts the symbol over its neighbour.
        AddValve(doc, type, a.Left, a.Right, 1, at[0], at[1]);
    }
}

void AddSequencersAndMemories(Document& doc, Shelves& shelves) {
    constexpr std::array<int, 5> kSteps = {2, 4, 5, 6, 8};
    for (const int steps : kSteps) {
        const auto at = shelves.Place({-11, -32, (static_cast<float>(steps) + 0.75f) * 43.2f, 32});
        AddSequencer(doc, steps, at[0], at[1]);
    }
    for (int i = 0; i < 20; ++i) {
        const auto at = shelves.Place({-37, 0, 37, 37});
        AddMemory(doc, static_cast<std::uint8_t>(1 + i % 2), at[0], at[1]);
    }
}

void AddSignalDevices(Document& doc, Shelves& shelves) {
    // Upright devices first, then the logic cells and the horizontal rollers in lower rows.
    using enum SignalKind;
    constexpr std::array<SignalKind, 7> kKinds = {
        PushButton, RollerHorizontal, PushButtonDetent, And, Or, Inhibition, RollerVertical};
    for (const SignalKind kind : kKinds) {
        if (kind == And) shelves.NewRow();
        for (int i = 0; i < 60; ++i) {
            if (kKinds[static_cast<std::size_t>(i % 7)] != kind) continue;
            Footprint f{-12, -22, 12, 91};
            if (IsLogicCell(kind))
                f = {-18, 0, 18, 24};
            else if (kind == RollerVertical)
                f = {-22, -12, 84, 12};
            const auto at = shelves.Place(f);
            AddSignalDevice(doc, kind, static_cast<std::uint8_t>(1 + (i % 3 == 0)), at[0], at[1]);
        }
    }
    shelves.NewRow();
}

void AddTextLabels(Document& doc, Shelves& shelves) {
    // Windows-1252 texts of assorted lengths; every fifth label is twice as high.
    constexpr std::array<const char*, 8> kTexts = {
        "V\xE9rin 1A", "Distributeur 1V2", "\xC9tape",       "Capteur 2S1",
        "M\xE9moire",  "S\xE9quenceur",    "Pression 6 bar", "D\xE9part cycle"};
    for (int i = 1; i <= 80; ++i) {
        const std::string text =
            std::string(kTexts[static_cast<std::size_t>(i % 8)]) + " " + std::to_string(i);
        const int height = i % 5 == 0 ? 2 : 1;
        const float charWidth = height == 2 ? 12.5f : 7.5f;
        const float width = charWidth * static_cast<float>(std::min<std::size_t>(text.size(), 16));
        const auto at =
            shelves.Place(height == 2 ? Footprint{0, -16, width, 8} : Footprint{0, -10, width, 5});
        AddTextLabel(doc, at[0], at[1], text, height);
    }
}

// Line `k` of 300 starts in its own cell of a 20 x 15 grid over the surface and runs as a
// staircase of alternately horizontal and vertical segments, towards the middle of the surface
// so that it stays on it. Power lines are every third line.
void AddLines(Document& doc) {
    constexpr int kColumns = 20, kRows = 15;
    constexpr float kCellW = (kWidth - 2 * kMargin) / kColumns;
    constexpr float kCellH = (kHeight - 2 * kMargin) / kRows;
    int power = 0, control = 0, powerSupplies = 0, controlSupplies = 0;
    int powerJunctions = 0, controlJunctions = 0;
    for (int k = 0; k < kColumns * kRows; ++k) {
        const int column = k % kColumns, row = k / kColumns;
        const bool isPower = k % 3 == 0;
        const int count = 2 + (k * 7) % 10;
        std::vector<LinePoint> points;
        const float dx = column < kColumns / 2 ? 1.0f : -1.0f;
        const float dy = row < kRows / 2 ? 1.0f : -1.0f;
        float x = kMargin + (static_cast<float>(column) + 0.5f) * kCellW;
        float y = kMargin + (static_cast<float>(row) + 0.5f) * kCellH;
        // Horizontal first on even lines, vertical first on odd ones.
        bool horizontal = k % 2 == 0;
        for (int p = 1; p <= count; ++p) {
            points.push_back({x, y});
            if (horizontal) {
                x += dx * static_cast<float>(18 + (k * 13 + p * 29) % 55);
            } else {
                // Down and up by turns, turning back rather than leaving the surface.
                float step = dy * static_cast<float>(12 + (k * 17 + p * 23) % 40);
                if (p % 4 >= 2) step = -step;
                if (y + step < kMargin || y + step > kHeight - kMargin) step = -step;
                y += step;
            }
            horizontal = !horizontal;
        }
        LineRecord& r = isPower ? doc.PowerLines[AddPowerLine(doc, points, {}, {})]
                                : doc.ControlLines[AddControlLine(doc, points, {}, {})];
        if (isPower) {
            ++power;
            r.LineState = power % 2 ? PressureState::Pressure : PressureState::Vented;
            if (power % 2 == 1 && powerSupplies < 50) {
                AddPowerSupply(doc, r.PointXAt(1), r.PointYAt(1));
                ++powerSupplies;
            } else if (powerJunctions < 50) {
                AddPowerJunction(doc, r.PointXAt(2), r.PointYAt(2));
                ++powerJunctions;
            }
        } else {
            ++control;
            r.LineState = static_cast<PressureState>(control % 4);
            if (control % 4 == 1 && controlSupplies < 50) {
                AddControlSupply(doc, r.PointXAt(1), r.PointYAt(1));
                ++controlSupplies;
            } else if (control % 4 == 3 && controlJunctions < 50) {
                AddControlJunction(doc, r.PointXAt(2), r.PointYAt(2));
                ++controlJunctions;
            }
        }
    }
}

}  // namespace

std::unique_ptr<Document> FullDiagram() {
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    Shelves shelves;
    AddCylinders(*doc, shelves);
    AddValves(*doc, shelves);
    AddSequencersAndMemories(*doc, shelves);
    AddSignalDevices(*doc, shelves);
    AddTextLabels(*doc, shelves);
    AddLines(*doc);
    return doc;
}

}  // namespace zarn::bench
