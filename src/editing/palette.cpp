#include "editing/palette.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/constructors.h"
#include "document/cp1252.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "drawing/symbols.h"
#include "editing/element_settings.h"
#include "editing/pick_element.h"
#include "editing/position_prompt.h"
#include "session/commands.h"

namespace zarn {

namespace {

using LD = long double;

// The palette is laid out for this zoom, whatever the user's.
constexpr float kPaletteZoom = 1.1f;

constexpr char kChoosePrompt[] = "<Nouveau Composant>   Pointez un composant";
constexpr char kPlacePrompt[] = "<Nouveau Composant>   Position du composant ?";
constexpr char kStepCountPrompt[] = "Entrez le nombre d'étapes (2 à 8)";
constexpr char kUnreachableSensor[] =
    "Ce capteur fin de course ne semble pas pouvoir être actionné par un vérin existant  !";

struct CylinderSample {
    CylinderKind Kind;
    float X, Y;
};
constexpr CylinderSample kCylinderSamples[] = {
    {CylinderKind::SpringReturn, 80, 30},
    {CylinderKind::DoubleActing, 80, 95},
    {CylinderKind::Vertical, 45, 320},
};

// Rows by type, columns by operation: hand-operated at x 270, piloted (and the normally open
// 2/2) at 430, spring return and the three-position valves at 608; under them, the 3/2 push-button
// valve with a spring, the direct control of a single-acting cylinder.
struct ValveSample {
    ValveType Type;
    ActuatorKind Left, Right;
    float X, Y;
};
constexpr ValveSample kValveSamples[] = {
    {ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Detent, 270, 225},
    {ValveType::V32, ActuatorKind::PilotLeft, ActuatorKind::Spring, 608, 225},
    {ValveType::V32, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 430, 225},
    {ValveType::V42, ActuatorKind::PushButton, ActuatorKind::Detent, 270, 280},
    {ValveType::V42, ActuatorKind::PilotLeft, ActuatorKind::Spring, 608, 280},
    {ValveType::V42, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 430, 280},
    {ValveType::V52, ActuatorKind::PushButton, ActuatorKind::Detent, 270, 335},
    {ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::Spring, 608, 335},
    {ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 430, 335},
    {ValveType::V22Closed, ActuatorKind::PushButton, ActuatorKind::Detent, 270, 170},
    {ValveType::V22Open, ActuatorKind::PushButton, ActuatorKind::Detent, 430, 170},
    {ValveType::V22Closed, ActuatorKind::PushButton, ActuatorKind::Spring, 608, 170},
    {ValveType::V43, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 608, 30},
    {ValveType::V53, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 608, 85},
    {ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Spring, 430, 550},
};
constexpr int kValveSampleCount = static_cast<int>(std::size(kValveSamples));

struct PlacedText {
    std::int16_t X, Y;
    const char* Utf8;
};
constexpr PlacedText kValveCaptions[] = {
    {750, 225, "3/2"},       {750, 280, "4/2"},         {750, 335, "5/2"},
    {750, 170, "2/2"},       {750, 40, "4/3"},          {750, 95, "5/3"},
    {380, 380, "bistables"}, {640, 380, "monostables"}, {590, 555, "3/2 à poussoir"},
};
constexpr PlacedText kPowerCaption{635, 470, "Puissance"};
constexpr PlacedText kControlCaption{635, 510, "Commande"};
constexpr PlacedText kHints[] = {
    {200, 490, "Les carrefours doivent étre créés AVANT les canaux les alimentant"},
    {150, 420, "Placer la roulette des capteurs de position DANS l'extrémité des tiges de vérins"},
    {360, 130, "Les mémoires doivent étre alimentées"},
};

// The second page: the timing, counting and speed-control elements, each under its caption.
constexpr PlacedText kCourseCaptions[] = {
    {60, 30, "Temporisation"},
    {330, 30, "Compteur avec présélection"},
    {560, 30, "Réducteur de débit unidirectionnel"},
};
constexpr PlacedText kCourseHints[] = {
    {60, 200, "Temporisation : la sortie s'ouvre quand la commande a duré autant de pas que réglé"},
    {60, 230, "Compteur : la sortie s'ouvre au nombre d'impulsions réglé ; R le remet à zéro"},
    {60, 260,
     "Réducteur : côté 1 vers le distributeur, côté 2 vers le vérin ; il freine l'échappement"},
};
constexpr float kTimeDelayValveSampleX = 140, kTimeDelayValveSampleY = 90;
constexpr float kCounterSampleX = 400, kCounterSampleY = 70;
constexpr float kFlowControlSampleX = 640, kFlowControlSampleY = 100;

// The caption that turns the page, at the same place on both pages, pointed at on its left.
constexpr PlacedText kToCoursePage{700, 590, "Autres composants >>"};
constexpr PlacedText kToBasicPage{700, 590, "<< Composants de base"};
constexpr float kPageTurnX = 692, kPageTurnY = 596;

struct SignalSample {
    SignalKind Kind;
    float X, Y;
};
constexpr SignalSample kSignalSamples[] = {
    {SignalKind::PushButton, 20, 450},
    {SignalKind::PushButtonDetent, 70, 450},
    {SignalKind::RollerHorizontal, 120, 450},
    {SignalKind::And, 430, 20},
    {SignalKind::Or, 480, 20},
    {SignalKind::Inhibition, 530, 20},
    {SignalKind::RollerVertical, 170, 460},
};

void DrawUtf8Text(DrawState& g, const PlacedText& t) {
    std::string cp1252;
    Utf8ToCp1252(t.Utf8, cp1252);
    DrawText(g, t.X, t.Y, cp1252);
}

// A table's samples are shown only while its count is below the kind's PaletteRoomBelow: room
// for the samples and for the one component placed after them.
template <ElementKind Kind>
bool HasRoomForSamples(const Document& d) {
    return (d.*TableOfKind<Kind>).Count < kRowOfKind<Kind>.PaletteRoomBelow;
}

template <typename TableT, typename F>
void EachSample(const TableT& table, F&& draw) {
    for (int i = table.PickFloor + 1; i <= table.Count; ++i)
        draw(i);
}

// The fifteen sample valves take 30 actuator records. Records of erased valves are reclaimed
// for them before the floors are taken (reclaiming renumbers the table, which must not happen
// under samples); when even that leaves too little room, the valves stay out of the palette
// rather than run the table over.
bool ValveSamplesFit(Document& d) {
    if (!HasRoomForSamples<ElementKind::Valve>(d)) return false;
    constexpr int needed = 2 * kValveSampleCount;
    if (d.ValveActuators.Room() < needed && UnownedValveActuatorCount(d) > 0)
        ReclaimValveActuators(d);
    return d.ValveActuators.Room() >= needed && d.Valves.Room() >= kValveSampleCount;
}

// ---- Each kind offered on the palette: its samples, how they are drawn, what placing one makes.
// One overload a kind, reached through the two lists below, so that a kind offered on the
// palette without its own does not build.

void AppendSamplesOf(KindTag<ElementKind::Cylinder>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::Cylinder>(d))
        for (const CylinderSample& c : kCylinderSamples)
            AddCylinder(d, c.Kind, c.X, c.Y);
}
void AppendSamplesOf(KindTag<ElementKind::Valve>, Document& d, DrawState& g, bool valvesFit) {
    if (!valvesFit) return;
    for (const ValveSample& v : kValveSamples)
        AddValve(d, v.Type, v.Left, v.Right, 1, v.X, v.Y);
    for (const PlacedText& caption : kValveCaptions)
        DrawUtf8Text(g, caption);
}
void AppendSamplesOf(KindTag<ElementKind::SignalDevice>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::SignalDevice>(d))
        for (const SignalSample& sd : kSignalSamples)
            AddSignalDevice(d, sd.Kind, 1, sd.X, sd.Y);
}
// The memory sample shows the set state.
void AppendSamplesOf(KindTag<ElementKind::Memory>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::Memory>(d)) AddMemory(d, 2, 480, 80);
}
void AppendSamplesOf(KindTag<ElementKind::Sequencer>, Document& d, DrawState& g, bool) {
    if (!HasRoomForSamples<ElementKind::Sequencer>(d)) return;
    const int n = AddSequencer(d, 3, 20, 370);
    d.Sequencers[n].CurrentStep = 1;
    DrawSequencerSteps(g, d, n);
}
void AppendSamplesOf(KindTag<ElementKind::PowerSupply>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::PowerSupply>(d)) AddPowerSupply(d, 640, 460);
}
void AppendSamplesOf(KindTag<ElementKind::ControlSupply>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::ControlSupply>(d)) AddControlSupply(d, 640, 500);
}
void AppendSamplesOf(KindTag<ElementKind::PowerJunction>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::PowerJunction>(d)) AddPowerJunction(d, 680, 460);
}
void AppendSamplesOf(KindTag<ElementKind::ControlJunction>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::ControlJunction>(d)) AddControlJunction(d, 680, 500);
}
#ifdef ZARN_SCRATCH_KIND
void AppendSamplesOf(KindTag<ElementKind::Scratch>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::Scratch>(d)) AddScratch(d, 560, 460);
}
#endif

void DrawSample(KindTag<ElementKind::Cylinder>, DrawState& g, const Document& d, int i) {
    DrawCylinder(g, d, i, kBlack, true);
}
void DrawSample(KindTag<ElementKind::Valve>, DrawState& g, const Document& d, int i) {
    DrawValve(g, d, i, kBlack, true);
}
void DrawSample(KindTag<ElementKind::SignalDevice>, DrawState& g, const Document& d, int i) {
    DrawSignalDevice(g, d, i, kBlack, true);
}
void DrawSample(KindTag<ElementKind::PowerSupply>, DrawState& g, const Document& d, int i) {
    DrawPowerSupply(g, d, i, kRed, false);
}
void DrawSample(KindTag<ElementKind::ControlSupply>, DrawState& g, const Document& d, int i) {
    DrawControlSupply(g, d, i, kMagenta, false);
}
void DrawSample(KindTag<ElementKind::ControlJunction>, DrawState& g, const Document& d, int i) {
    DrawControlJunction(g, d, i, false);
}
void DrawSample(KindTag<ElementKind::PowerJunction>, DrawState& g, const Document& d, int i) {
    DrawPowerJunction(g, d, i, false);
}
void DrawSample(KindTag<ElementKind::Memory>, DrawState& g, const Document& d, int i) {
    DrawMemory(g, d, i, kNearBlack, true);
}
void DrawSample(KindTag<ElementKind::Sequencer>, DrawState& g, const Document& d, int i) {
    DrawSequencer(g, d, i, true);
}
#ifdef ZARN_SCRATCH_KIND
void DrawSample(KindTag<ElementKind::Scratch>, DrawState& g, const Document& d, int i) {
    DrawScratch(g, d, i, kBlack, true);
}
#endif

void AppendSamplesOf(KindTag<ElementKind::TimeDelayValve>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::TimeDelayValve>(d))
        AddTimeDelayValve(d, TimeDelayValveRecord::kPlacedDelay, kTimeDelayValveSampleX,
                          kTimeDelayValveSampleY);
}
void AppendSamplesOf(KindTag<ElementKind::Counter>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::Counter>(d))
        AddCounter(d, CounterRecord::kPlacedPreset, kCounterSampleX, kCounterSampleY);
}
void AppendSamplesOf(KindTag<ElementKind::FlowControl>, Document& d, DrawState&, bool) {
    if (HasRoomForSamples<ElementKind::FlowControl>(d))
        AddFlowControl(d, FlowControlRecord::kPlacedThrottle, kFlowControlSampleX,
                       kFlowControlSampleY);
}

void DrawSample(KindTag<ElementKind::TimeDelayValve>, DrawState& g, const Document& d, int i) {
    DrawTimeDelayValve(g, d, i, kBlack, true);
}
void DrawSample(KindTag<ElementKind::Counter>, DrawState& g, const Document& d, int i) {
    DrawCounter(g, d, i, kBlack, true);
}
void DrawSample(KindTag<ElementKind::FlowControl>, DrawState& g, const Document& d, int i) {
    DrawFlowControl(g, d, i, kBlack, true);
}

// The order the samples are made in, and the order they are painted in.
inline constexpr std::array kSampleAppendOrder{
    ElementKind::Cylinder,      ElementKind::Valve,         ElementKind::SignalDevice,
    ElementKind::Memory,        ElementKind::Sequencer,     ElementKind::PowerSupply,
    ElementKind::ControlSupply, ElementKind::PowerJunction, ElementKind::ControlJunction,
#ifdef ZARN_SCRATCH_KIND
    ElementKind::Scratch,
#endif
};
inline constexpr std::array kSampleDrawOrder{
    ElementKind::Cylinder,      ElementKind::Valve,         ElementKind::SignalDevice,
    ElementKind::PowerSupply,   ElementKind::ControlSupply, ElementKind::ControlJunction,
    ElementKind::PowerJunction, ElementKind::Memory,        ElementKind::Sequencer,
#ifdef ZARN_SCRATCH_KIND
    ElementKind::Scratch,
#endif
};
// The second page's, made and painted in one order.
inline constexpr std::array kCourseSampleOrder{ElementKind::TimeDelayValve, ElementKind::Counter,
                                               ElementKind::FlowControl};

template <int Page>
constexpr bool OnPage(const KindRow& r) {
    return r.PaletteRoomBelow > 0 && r.PalettePage == Page;
}
static_assert(NamesEveryKind(kSampleAppendOrder, OnPage<1>),
              "kSampleAppendOrder must name every kind offered on the palette's first page, once");
static_assert(NamesEveryKind(kSampleDrawOrder, OnPage<1>),
              "kSampleDrawOrder must name every kind offered on the palette's first page, once");
static_assert(NamesEveryKind(kCourseSampleOrder, OnPage<2>),
              "kCourseSampleOrder must name every kind offered on the palette's second page, once");

enum class PalettePage : std::uint8_t { Basic, Course };

// The palette while it is shown. Its destructor closes it if the command leaves early, so that
// the diagram and the user's zoom are never left with the samples.
class ShownPalette {
  public:
    explicit ShownPalette(Session& s) : s_(s) {}
    ShownPalette(const ShownPalette&) = delete;
    ShownPalette& operator=(const ShownPalette&) = delete;
    ~ShownPalette() {
        if (open_) Close();
    }

    void Show(Host& host, PalettePage page);
    // Puts every count, floor and the zoom back and wipes the surface.
    void Close();
    // The sample number of a record picked in `table`: 1 for the first sample.
    int SampleNumber(TableId table, int index) const {
        return index - floors_[static_cast<std::size_t>(table)];
    }

  private:
    void AppendSamples(bool valvesFit);
    template <const auto& Order>
    void DrawSamples();
    void ShowCoursePage();

    Session& s_;
    bool open_ = false;
    float userZoom_ = 1.0f;
    std::array<std::int16_t, kTableCount> floors_{};
};

void ShownPalette::Show(Host& host, PalettePage page) {
    DrawState& g = s_.Draw;
    Document& d = s_.Doc;
    userZoom_ = g.ZoomFactor;
    g.ZoomFactor = kPaletteZoom;
    ClearSurface(g);
    SetInk(g, kBlack);
    host.ShowPrompt(kSkyBlue, kChoosePrompt);

    const bool valvesFit = ValveSamplesFit(d);
    d.ForEachTable([this](auto& table, TableId id) {
        if (id == TableId::TextLabels) return;
        table.PickFloor = table.Count;
        floors_[static_cast<std::size_t>(id)] = table.Count;
    });
    // The pick loop has no floor for labels: they are set aside so that none can be picked.
    s_.HeldTextLabelCount = d.TextLabels.Count;
    d.TextLabels.Count = 0;
    s_.PaletteShown = true;
    open_ = true;

    s_.PageTurnShown = true;
    s_.PageTurnX = kPageTurnX;
    s_.PageTurnY = kPageTurnY;
    if (page == PalettePage::Course) {
        ShowCoursePage();
        return;
    }
    AppendSamples(valvesFit);
    DrawSamples<kSampleDrawOrder>();

    SetInk(g, kRed);
    DrawUtf8Text(g, kPowerCaption);
    SetInk(g, kMagenta);
    DrawUtf8Text(g, kControlCaption);
    SetInk(g, kBlack);
    for (const PlacedText& hint : kHints)
        DrawUtf8Text(g, hint);
    DrawUtf8Text(g, kToCoursePage);
}

void ShownPalette::ShowCoursePage() {
    DrawState& g = s_.Draw;
    // The captions and hints at the height the first page's have, whatever the samples set.
    const int textHeight = g.ActiveCanvas->FontHeight();
    ForEachKindOf<kCourseSampleOrder>(
        [&](auto kind, auto) { AppendSamplesOf(kind, s_.Doc, s_.Draw, false); });
    DrawSamples<kCourseSampleOrder>();
    SetInk(g, kBlack);
    g.ActiveCanvas->SetFontHeight(textHeight);
    for (const PlacedText& caption : kCourseCaptions)
        DrawUtf8Text(g, caption);
    for (const PlacedText& hint : kCourseHints)
        DrawUtf8Text(g, hint);
    DrawUtf8Text(g, kToBasicPage);
}

void ShownPalette::AppendSamples(bool valvesFit) {
    ForEachKindOf<kSampleAppendOrder>(
        [&](auto kind, auto) { AppendSamplesOf(kind, s_.Doc, s_.Draw, valvesFit); });
}

// The drawing order decides which sample is painted over which.
template <const auto& Order>
void ShownPalette::DrawSamples() {
    ForEachKindOf<Order>([&](auto kind, auto) {
        const auto& table = s_.Doc.*TableOfKind<kind.value>;
        for (int i = table.PickFloor + 1; i <= table.Count; ++i)
            DrawSample(kind, s_.Draw, s_.Doc, i);
    });
}

void ShownPalette::Close() {
    Document& d = s_.Doc;
    d.ForEachTable([](auto& table, TableId id) {
        // Lines get no samples; labels have their own count set aside.
        if (id != TableId::PowerLines && id != TableId::ControlLines && id != TableId::TextLabels)
            table.Count = table.PickFloor;
        table.PickFloor = 0;
    });
    d.TextLabels.Count = s_.HeldTextLabelCount;
    s_.HeldTextLabelCount = 0;
    s_.PaletteShown = false;
    s_.PageTurnShown = false;
    open_ = false;
    s_.Draw.ZoomFactor = userZoom_;
    ClearSurface(s_.Draw);
}

// The vertical outlines last only as long as the position prompt.
class VerticalPreviews {
  public:
    VerticalPreviews(Session& s, bool cylinder, bool sensor) : s_(s) {
        s.PreviewVerticalCylinder = cylinder;
        s.PreviewVerticalSensor = sensor;
    }
    ~VerticalPreviews() {
        s_.PreviewVerticalCylinder = false;
        s_.PreviewVerticalSensor = false;
    }
    VerticalPreviews(const VerticalPreviews&) = delete;
    VerticalPreviews& operator=(const VerticalPreviews&) = delete;

  private:
    Session& s_;
};

// A roller sensor no rod can reach is kept, but shown in red and reported; the red lasts until
// the command's closing redraw.
void FlagIfUnreachable(Session& s, Host& host, int device) {
    if (CheckSensorReach(s.Doc, device)) return;
    DrawSignalDevice(s.Draw, s.Doc, device, kRed, true);
    host.Repaint();
    host.ShowMessage("(pas) Zarn", kUnreachableSensor, MessageIcon::Warning);
}

template <typename Rows>
bool InRange(const Rows& rows, int sample) {
    return sample >= 1 && sample <= static_cast<int>(std::size(rows));
}

// Makes one component of the sort of sample `sample` of a kind, at (x, y).
void Create(KindTag<ElementKind::Cylinder>, Session& s, Host&, int sample, float x, float y) {
    if (InRange(kCylinderSamples, sample))
        AddCylinder(s.Doc, kCylinderSamples[sample - 1].Kind, x, y);
}
void Create(KindTag<ElementKind::Valve>, Session& s, Host&, int sample, float x, float y) {
    if (!InRange(kValveSamples, sample)) return;
    const ValveSample& v = kValveSamples[sample - 1];
    AddValve(s.Doc, v.Type, v.Left, v.Right, kPlacedSpoolPosition, x, y);
}
void Create(KindTag<ElementKind::PowerSupply>, Session& s, Host&, int, float x, float y) {
    AddPowerSupply(s.Doc, x, y);
}
void Create(KindTag<ElementKind::ControlSupply>, Session& s, Host&, int, float x, float y) {
    AddControlSupply(s.Doc, x, y);
}
void Create(KindTag<ElementKind::SignalDevice>, Session& s, Host& host, int sample, float x,
            float y) {
    if (!InRange(kSignalSamples, sample)) return;
    const SignalKind signal = kSignalSamples[sample - 1].Kind;
    const int n = AddSignalDevice(s.Doc, signal, kPlacedActuated, x, y);
    if (IsRollerSensor(signal)) FlagIfUnreachable(s, host, n);
}
void Create(KindTag<ElementKind::PowerJunction>, Session& s, Host&, int, float x, float y) {
    AddPowerJunction(s.Doc, x, y);
}
void Create(KindTag<ElementKind::ControlJunction>, Session& s, Host&, int, float x, float y) {
    AddControlJunction(s.Doc, x, y);
}
// A placed memory starts reset.
void Create(KindTag<ElementKind::Memory>, Session& s, Host&, int, float x, float y) {
    AddMemory(s.Doc, kPlacedMemoryState, x, y);
}
void Create(KindTag<ElementKind::Sequencer>, Session& s, Host& host, int, float x, float y) {
    AddSequencer(s.Doc, AskStepCount(host), x, y);
}
void Create(KindTag<ElementKind::TimeDelayValve>, Session& s, Host& host, int, float x, float y) {
    if (const auto delay = AskSetting(host, kDelaySetting, kDelaySetting.Placed))
        AddTimeDelayValve(s.Doc, *delay, x, y);
}
void Create(KindTag<ElementKind::Counter>, Session& s, Host& host, int, float x, float y) {
    if (const auto preset = AskSetting(host, kPresetSetting, kPresetSetting.Placed))
        AddCounter(s.Doc, *preset, x, y);
}
void Create(KindTag<ElementKind::FlowControl>, Session& s, Host& host, int, float x, float y) {
    if (const auto throttle = AskSetting(host, kThrottleSetting, kThrottleSetting.Placed))
        AddFlowControl(s.Doc, *throttle, x, y);
}

#ifdef ZARN_SCRATCH_KIND
void Create(KindTag<ElementKind::Scratch>, Session& s, Host&, int, float x, float y) {
    AddScratch(s.Doc, x, y);
}
#endif

// Creates one component of the sort of sample `sample` of the table of `kind`. Lines and the
// other kinds the pick loop can return although the palette shows none create nothing.
void CreateComponent(Session& s, Host& host, ElementKind kind, int sample, PromptedPosition at) {
    const auto create = [&](auto k, auto) {
        if (k.value == kind) Create(k, s, host, sample, at.X, at.Y);
    };
    ForEachKindOf<kSampleDrawOrder>(create);
    ForEachKindOf<kCourseSampleOrder>(create);
}

PreviewKind PreviewOf(ElementKind kind, int sample) {
    if (kind == ElementKind::SignalDevice && sample >= 1 &&
        sample <= static_cast<int>(std::size(kSignalSamples)) &&
        IsLogicCell(kSignalSamples[sample - 1].Kind))
        return PreviewKind::LogicCell;
    return static_cast<PreviewKind>(CodeOf(kind));
}

// One page of the palette, the choice and the placement: false when the user turned the page.
bool PlaceFromPage(Session& s, Host& host, PalettePage page) {
    ShownPalette palette(s);
    palette.Show(host, page);
    const PickResult picked = PickElement(s, host, PickMode::Everything, kBlue);
    if (picked.Kind == ElementKind::PaletteCaption) return false;

    // Read before the palette closes: the sample records are still counted.
    const Document& d = s.Doc;
    const bool verticalCylinder = picked.Kind == ElementKind::Cylinder &&
                                  d.Cylinders.Has(picked.Index) &&
                                  d.Cylinders[picked.Index].CylinderKind == CylinderKind::Vertical;
    const bool verticalSensor =
        picked.Kind == ElementKind::SignalDevice && d.SignalDevices.Has(picked.Index) &&
        d.SignalDevices[picked.Index].SignalKind == SignalKind::RollerVertical;
    const std::optional<TableId> table = TableOf(picked.Kind);
    const int sample = table ? palette.SampleNumber(*table, picked.Index) : 0;
    palette.Close();

    if (picked.Kind == ElementKind::Nothing) {
        Redraw(s.Draw, s.Doc, false);
        host.ShowPrompt(kWhite, "Zarn");
        return true;
    }
    Redraw(s.Draw, s.Doc, false);
    host.ShowPrompt(kSkyBlue, kPlacePrompt);

    std::optional<PromptedPosition> at;
    {
        VerticalPreviews previews(s, verticalCylinder, verticalSensor);
        at = PromptPosition(s, host, PreviewOf(picked.Kind, sample));
    }
    if (at) CreateComponent(s, host, picked.Kind, sample, *at);
    return true;
}

}  // namespace

void NewComponent(Session& s, Host& host) {
    s.Modified = true;
    CommandScope command(s, host);
    PlaceNewComponent(s, host);
}

void PlaceNewComponent(Session& s, Host& host) {
    PalettePage page = PalettePage::Basic;
    for (;;) {
        if (PlaceFromPage(s, host, page)) return;
        page = page == PalettePage::Basic ? PalettePage::Course : PalettePage::Basic;
    }
}

int AskStepCount(Host& host) {
    auto valid = [](const std::string& t) { return t.size() == 1 && t[0] >= '2' && t[0] <= '8'; };
    std::string text = "9";
    while (!valid(text)) {
        if (std::optional<std::string> answer = host.AskText(kStepCountPrompt, text))
            text = *answer;
    }
    return text[0] - '0';
}

bool CheckSensorReach(const Document& doc, int device) {
    if (!doc.SignalDevices.Has(device)) return false;
    const SignalDeviceRecord& sensor = doc.SignalDevices[device];
    const LD dx = sensor.X, dy = sensor.Y;
    for (const CylinderRecord& c : doc.Cylinders) {
        const LD cx = c.X, cy = c.Y;
        switch (sensor.SignalKind) {
            case SignalKind::RollerHorizontal:
                // From 13 units before the rod tip at its first position to 13 beyond its last.
                if (cx + kBarrelLength + 2 * kRodStep - 13 < dx &&
                    dx < cx + 140.4L + kBarrelLength + 2 * kRodStep + 13 && cy < dy && dy < cy + 40)
                    return true;
                break;
            case SignalKind::RollerVertical:
                if (std::fabs(cx - (dx - 12 - 4.5L)) < 15 &&
                    cy - 8 * kRodStep - kBarrelLength - 23.4L - 15 < dy &&
                    dy < cy - kRodStep - kBarrelLength - 23.4L + 10)
                    return true;
                break;
            default:
                return false;
        }
    }
    return false;
}

}  // namespace zarn
