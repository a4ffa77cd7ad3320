/*
 * Lists the ports that should be joined but have no line, as problems with a French sentence for
 * the report. The line ends of the power and control circuits are first gathered into two sets of
 * ports. Run then walks the element tables, asks small per-kind functions which ports must be
 * joined, and hands them to Look, which searches the set of the right circuit and writes a problem
 * for a port it does not find. Element names are worked out at the first problem and kept for the
 * later ones. The document is only read.
 */
#include "simulation/open_ports.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "simulation/phase_history.h"

namespace zarn {

namespace {

// The ports some line of one circuit reaches, as (kind, record, port).
class Attached {
  public:
    template <class Lines>
    explicit Attached(const Lines& lines) {
        // Both ends go in alike, since a line may be drawn from either element. Several lines at
        // one port leave a single entry: the set tells whether a port is reached, not how often.
        for (const LineRecord& line : lines)
            for (const LineEnd& e : {line.Origin, line.End})
                ports_.emplace(CodeOf(e.EndKind), e.EndIndex, e.EndPort);
    }
    // The match is exact on all three values, so a line on port 2 of a record says nothing of its
    // port 1, and a record number counts only together with its kind.
    bool Has(ElementKind kind, int record, int port) const {
        return ports_.count({CodeOf(kind), record, port}) != 0;
    }

  private:
    std::set<std::tuple<int, int, int>> ports_;
};

// A port that must be joined: where it is, said after "sans ligne de …", and what follows from
// leaving it open.
struct NeededPort {
    // Numbered as the line ends number it, so it can be zero or negative: a valve's pilots are -1
    // and 0.
    int Port;
    const char* Where;
    const char* Consequence;
};

constexpr const char* kNoAir = "l'air n'y arrive jamais";
constexpr const char* kNowhere = "son signal ne va nulle part";
constexpr const char* kNoSignal = "aucun signal n'en sort jamais";

// Kinds driven by both ports are settled before the switch, which is left with the single-acting
// ones. A kind that matches neither needs no port, so it yields no problem here.
std::vector<NeededPort> CylinderPorts(CylinderKind kind) {
    const NeededPort port1{1, "à l'orifice 1", kNoAir}, port2{2, "à l'orifice 2", kNoAir};
    if (DrivenByBothPorts(kind)) return {port1, port2};
    switch (kind) {
        case CylinderKind::SpringReturn:
        case CylinderKind::DoubleActingExhaustMark:
            return {port1};
        case CylinderKind::SpringExtend:
            return {port2};
        default:
            return {};
    }
}

// The supply is needed whatever the actuators are. A valve with a pilot on the left only gives -1
// then 1; one without pilots gives 1 alone.
std::vector<NeededPort> ValvePorts(const ValveRecord& v) {
    constexpr const char* kNoSwitch = "aucun signal ne le fait basculer de ce côté";
    std::vector<NeededPort> ports;
    if (IsPilot(v.LeftActuatorKind)) ports.push_back({-1, "au pilote gauche", kNoSwitch});
    if (IsPilot(v.RightActuatorKind)) ports.push_back({0, "au pilote droit", kNoSwitch});
    ports.push_back({1, "à l'alimentation (orifice 1)", "l'air n'y passe jamais"});
    return ports;
}

std::vector<NeededPort> DevicePorts(SignalKind kind) {
    const NeededPort output{SignalDeviceRecord::kOutputPort, "à la sortie (orifice 3)", kNowhere};
    switch (kind) {
        case SignalKind::And:
        case SignalKind::Inhibition:
            return {{SignalDeviceRecord::kInput1Port, "à l'entrée 1 (orifice 1)", kNoSignal},
                    {SignalDeviceRecord::kInput2Port, "à l'entrée 2 (orifice 2)", kNoSignal},
                    output};
        case SignalKind::Or:
            return {output};
        default:
            // Buttons and sensors share this branch with codes outside the known range, so the
            // range is tested first; otherwise an unknown code would be reported as a button
            // lacking its supply.
            if (CodeOf(kind) >= kSignalKindCount) return {};
            return {{SignalDeviceRecord::kInput2Port, "à l'alimentation (orifice 2)", kNoSignal},
                    output};
    }
}

// Name returns a reference, so its fallback must be an object that outlives the call.
const std::string kUnnamed;

class OpenPortFinder {
  public:
    // Both sets are built once here, so looking up a port costs no new walk over the lines. The
    // document is kept by reference and must outlive the finder.
    explicit OpenPortFinder(const Document& doc)
        : doc_(doc), power_(doc.PowerLines), control_(doc.ControlLines) {}

    // To be called once per finder, as the result is moved out of it at the end.
    std::vector<Problem> Run() {
        for (int i = 1; i <= doc_.Cylinders.Count; ++i)
            Look(TableId::Cylinders, i, "vérin", Circuit::Power,
                 CylinderPorts(doc_.Cylinders[i].CylinderKind));
        for (int i = 1; i <= doc_.Valves.Count; ++i) {
            const ValveRecord& v = doc_.Valves[i];
            // Skipped here because ValvePorts does not look at the valve type and would still ask
            // for a supply.
            if (CodeOf(v.ValveType) >= kValveTypeCount) continue;
            // A valve has ports on two circuits while Look takes one circuit per call, so its
            // ports go in one by one: -1 and 0 are sought among the control lines, 1 among the
            // power lines.
            for (const NeededPort& p : ValvePorts(v))
                Look(TableId::Valves, i, "distributeur",
                     p.Port <= 0 ? Circuit::Control : Circuit::Power, {p});
        }
        for (int i = 1; i <= doc_.SignalDevices.Count; ++i) {
            const SignalKind kind = doc_.SignalDevices[i].SignalKind;
            Look(TableId::SignalDevices, i, SignalDeviceNoun(kind), Circuit::Control,
                 DevicePorts(kind));
        }
        for (int i = 1; i <= doc_.Memories.Count; ++i)
            Look(TableId::Memories, i, "mémoire", Circuit::Control,
                 {{MemoryRecord::kOutputPort, "à la sortie (orifice 3)", kNowhere},
                  {MemoryRecord::kSupplyPort, "à l'alimentation (orifice 4)", kNoSignal}});
        for (int i = 1; i <= doc_.Sequencers.Count; ++i)
            Look(TableId::Sequencers, i, "séquenceur", Circuit::Control,
                 {{SequencerRecord::kSupplyPort, "à l'alimentation (orifice 19)",
                   "aucune étape ne donne de signal"}});
        using T = TimeDelayValveRecord;
        for (int i = 1; i <= doc_.TimeDelayValves.Count; ++i)
            Look(TableId::TimeDelayValves, i, "temporisation", Circuit::Control,
                 {{T::kCommandPort, "à la commande (orifice 1)", "le temps ne court jamais"},
                  {T::kSupplyPort, "à l'alimentation (orifice 2)", kNoSignal},
                  {T::kOutputPort, "à la sortie (orifice 3)", kNowhere}});
        using C = CounterRecord;
        for (int i = 1; i <= doc_.Counters.Count; ++i)
            Look(TableId::Counters, i, "compteur", Circuit::Control,
                 {{C::kCountPort, "à l'entrée de comptage (orifice 1)", "rien n'est compté"},
                  {C::kOutputPort, "à la sortie (orifice 3)", kNowhere},
                  {C::kSupplyPort, "à l'alimentation (orifice 4)", kNoSignal}});
        using F = FlowControlRecord;
        for (int i = 1; i <= doc_.FlowControls.Count; ++i)
            Look(TableId::FlowControls, i, "réducteur de débit", Circuit::Power,
                 {{F::kValvePort, "côté distributeur (orifice 1)", "l'air n'y passe jamais"},
                  {F::kCylinderPort, "côté vérin (orifice 2)", "l'air n'y passe jamais"}});
        // A member is not moved implicitly on return; without the move the whole list would be
        // copied.
        return std::move(problems_);
    }

  private:
    // Joins the pieces into one sentence. Cylinder 1 named A, with no power line at port 1, gives
    // "vérin « A » sans ligne de puissance à l'orifice 1 : l'air n'y arrive jamais". The nouns and
    // endings passed in must fit that pattern.
    void Look(TableId table, int record, const char* noun, Circuit circuit,
              const std::vector<NeededPort>& ports) {
        // Line ends carry an element kind, while a problem carries its table, hence the
        // conversion.
        const ElementKind kind = KindOfTable(table);
        const Attached& lines = circuit == Circuit::Power ? power_ : control_;
        for (const NeededPort& p : ports) {
            if (lines.Has(kind, record, p.Port)) continue;
            problems_.push_back(
                {table, record,
                 NamedElement(noun, Name(table, record)) + " sans ligne " +
                     (circuit == Circuit::Power ? "de puissance " : "de commande ") + p.Where +
                     " : " + p.Consequence});
        }
    }

    // The names are found once a port is open: most diagrams have none.
    const std::string& Name(TableId table, int record) {
        if (!names_) names_ = NameRows(doc_);
        // Records are numbered from 1 and the name lists from 0: record 3 has its name in slot 2.
        const auto slot = static_cast<std::size_t>(record - 1);
        switch (table) {
            case TableId::Cylinders:
                return names_->Cylinders[slot];
            case TableId::Valves:
                return names_->Valves[slot];
            case TableId::SignalDevices:
                return names_->Devices[slot];
            case TableId::Memories:
                return names_->Memories[slot];
            case TableId::Sequencers:
                return names_->Sequencers[slot];
            case TableId::TimeDelayValves:
                return names_->TimeDelayValves[slot];
            case TableId::Counters:
                return names_->Counters[slot];
            default:
                return kUnnamed;  // flow controls have no row, hence no name
        }
    }

    const Document& doc_;
    Attached power_, control_;
    // Empty until Name is first called; the references Name returns point into it, so it must not
    // be rebuilt during a run.
    std::optional<RowNames> names_;
    std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> CheckOpenPorts(const Document& doc) {
    return OpenPortFinder(doc).Run();
}

// The result is a string literal, so callers may keep the pointer and need not free it.
const char* SignalDeviceNoun(SignalKind kind) {
    switch (kind) {
        case SignalKind::RollerHorizontal:
        case SignalKind::RollerVertical:
            return "capteur à galet";
        case SignalKind::And:
            return "cellule ET";
        case SignalKind::Or:
            return "cellule OU";
        case SignalKind::Inhibition:
            return "cellule d'inhibition";
        case SignalKind::PushButtonDetent:
            return "bouton à crans";
        default:
            // A push button, or a kind made by no command: 2 and 5 are clicked during a run as
            // push buttons are, 1 is not.
            return IsClickedInRun(kind) ? "bouton" : "organe de signal";
    }
}

}  // namespace zarn
