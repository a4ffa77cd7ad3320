#include "document/diagram_check.h"

#include <cmath>
#include <map>

namespace zarn {

const char* ElementNameFr(TableId id) {
    switch (id) {
        case TableId::Cylinders: return "vérin";
        case TableId::Valves: return "distributeur";
        case TableId::ValveActuators: return "commande de distributeur";
        case TableId::PowerLines: return "ligne de puissance";
        case TableId::ControlLines: return "ligne de commande";
        case TableId::PowerSupplies: return "alimentation de puissance";
        case TableId::SignalDevices: return "organe de signal";
        case TableId::ControlSupplies: return "alimentation de commande";
        case TableId::PowerJunctions: return "jonction de puissance";
        case TableId::ControlJunctions: return "jonction de commande";
        case TableId::Memories: return "mémoire";
        case TableId::Sequencers: return "séquenceur";
        case TableId::TextLabels: return "texte";
    }
    return "?";
}

std::string Problem::Text() const {
    return std::string(ElementNameFr(Table)) + " " + std::to_string(Record) + " : " + Message;
}

namespace {

bool ValvePneumaticPort(std::uint8_t type, int port) {
    switch (type) {
        case Valve32: return port == 1 || port == 2 || port == 4;
        case Valve42:
        case Valve43: return port >= 1 && port <= 4;
        case Valve52:
        case Valve53: return port >= 1 && port <= 5;
        case Valve22Closed:
        case Valve22Open: return port == 1 || port == 4;
        default: return false;
    }
}

bool CylinderPort(std::uint8_t kind, int port) {
    if (kind == 1) return port == 1;
    if (kind == 2) return port == 2;
    return port == 1 || port == 2;
}

bool SequencerPort(const SequencerRecord& s, int port) {
    if (port >= 17 && port <= 22) return true;
    const int step = port > 8 ? port - 8 : port;
    return port >= 1 && port <= 16 && step <= s.StepCount;
}

class Checker {
public:
    explicit Checker(const Document& doc) : doc_(doc) {}

    std::vector<Problem> Run() {
        Each(doc_.Cylinders, TableId::Cylinders, [this](const CylinderRecord& r) {
            Finite(r.X, r.Y, r.PortX, r.PortY);
            Range("position de tige", r.RodPosition, 2, 9);
            Range("type de vérin", r.CylinderKind, 0, 7);
            States(r.PortState, 3);
        });
        CheckValves();
        Each(doc_.ValveActuators, TableId::ValveActuators, [this](const ValveActuatorRecord& r) {
            Finite(r.X, r.Y);
            Range("type de commande", r.ActuatorKind, 0, 6);
            Range("position", r.SpoolPosition, 1, 3);
        });
        CheckLines(doc_.PowerLines, TableId::PowerLines, true);
        CheckLines(doc_.ControlLines, TableId::ControlLines, false);
        Each(doc_.PowerSupplies, TableId::PowerSupplies, [this](const SupplyRecord& r) { Finite(r.X, r.Y); });
        Each(doc_.SignalDevices, TableId::SignalDevices, [this](const SignalDeviceRecord& r) {
            Finite(r.X, r.Y, r.PortX, r.PortY);
            Range("type", r.SignalKind, 0, 9);
            Range("état d'actionnement", r.Actuated, 1, 2);
            States(r.PortState, 3);
        });
        Each(doc_.ControlSupplies, TableId::ControlSupplies, [this](const SupplyRecord& r) { Finite(r.X, r.Y); });
        for (auto id : {TableId::PowerJunctions, TableId::ControlJunctions}) {
            const auto& table = id == TableId::PowerJunctions ? doc_.PowerJunctions : doc_.ControlJunctions;
            Each(table, id, [this](const JunctionRecord& r) {
                Finite(r.X, r.Y);
                Range("état de pression", r.JunctionState, 0, 3);
            });
        }
        Each(doc_.Memories, TableId::Memories, [this](const MemoryRecord& r) {
            Finite(r.X, r.Y, r.PortX, r.PortY);
            Range("état", r.MemoryState, 1, 2);
            States(r.PortState, 1);
        });
        Each(doc_.Sequencers, TableId::Sequencers, [this](const SequencerRecord& r) {
            Finite(r.X, r.Y, r.PortX, r.PortY);
            Range("nombre d'étapes", r.StepCount, 2, 8);
            Range("étape active", r.CurrentStep, 0, r.StepCount);
            States(r.PortState, 1);
        });
        Each(doc_.TextLabels, TableId::TextLabels, [this](const TextLabelRecord& r) {
            Finite(r.X, r.Y);
            Range("hauteur", r.HeightFactor, 1, 2);
            Range("longueur du texte", r.Text[0], 0, 16);
        });
        return std::move(problems_);
    }

private:
    template <typename TableT, typename F>
    void Each(const TableT& table, TableId id, F&& f) {
        for (int i = 1; i <= table.Count; ++i) {
            table_ = id;
            record_ = i;
            f(table[i]);
        }
    }

    void Report(std::string message) { problems_.push_back({table_, record_, std::move(message)}); }

    void Range(const char* what, long value, long lo, long hi) {
        if (value < lo || value > hi)
            Report(std::string(what) + " " + std::to_string(value) + " (attendu de " +
                   std::to_string(lo) + " à " + std::to_string(hi) + ")");
    }

    template <std::size_t N>
    void States(const std::uint8_t (&states)[N], int max) {
        for (std::size_t i = 0; i < N; ++i) {
            if (states[i] > max) {
                Report("état de pression " + std::to_string(states[i]) + " sur un raccord (attendu de 0 à " +
                       std::to_string(max) + ")");
                return;
            }
        }
    }

    template <typename... Rest>
    void Finite(Rest const&... values) {
        bool ok = true;
        auto one = [&ok](const auto& v) {
            if constexpr (std::is_array_v<std::remove_reference_t<decltype(v)>>) {
                for (float f : v) ok = ok && std::isfinite(f);
            } else {
                ok = ok && std::isfinite(v);
            }
        };
        (one(values), ...);
        if (!ok) Report("coordonnée qui n'est pas un nombre fini");
    }

    void CheckValves() {
        std::map<int, int> owner;  // actuator record -> first valve naming it
        Each(doc_.Valves, TableId::Valves, [&](const ValveRecord& r) {
            Finite(r.X, r.Y, r.PortX, r.PortY);
            Range("type de distributeur", r.ValveType, 0, 6);
            Range("position", r.SpoolPosition, 1, IsThreePosition(r.ValveType) ? 3 : 2);
            Range("type de commande gauche", r.LeftActuatorKind, 0, 6);
            Range("type de commande droite", r.RightActuatorKind, 0, 6);
            for (int p = -1; p <= 0; ++p) {
                if (r.PortStateAt(p) > 1) {
                    Report("pilote " + std::string(p < 0 ? "gauche" : "droit") + " dans l'état " +
                           std::to_string(r.PortStateAt(p)) + " (attendu 0 ou 1)");
                }
            }
            for (int p = 1; p <= 5; ++p) {
                if (r.PortStateAt(p) > 3) {
                    Report("orifice " + std::to_string(p) + " dans l'état " +
                           std::to_string(r.PortStateAt(p)) + " (attendu de 0 à 3)");
                }
            }
            struct Side {
                const char* name;
                int ref;
                std::uint8_t kind;
            };
            for (const Side& side : {Side{"gauche", r.LeftActuator, r.LeftActuatorKind},
                                     Side{"droite", r.RightActuator, r.RightActuatorKind}}) {
                const std::string what = std::string("commande ") + side.name;
                if (!doc_.ValveActuators.Has(side.ref)) {
                    Report(what + " n° " + std::to_string(side.ref) + " inexistante (la table en compte " +
                           std::to_string(doc_.ValveActuators.Count) + ")");
                    continue;
                }
                const ValveActuatorRecord& a = doc_.ValveActuators[side.ref];
                if (a.ActuatorKind != side.kind)
                    Report(what + " : type " + std::to_string(side.kind) + " dans le distributeur, " +
                           std::to_string(a.ActuatorKind) + " dans la commande n° " + std::to_string(side.ref));
                if (a.SpoolPosition != r.SpoolPosition)
                    Report(what + " : position " + std::to_string(a.SpoolPosition) + " au lieu de " +
                           std::to_string(r.SpoolPosition) + " (commande n° " + std::to_string(side.ref) + ")");
                auto [it, fresh] = owner.emplace(side.ref, record_);
                if (!fresh)
                    Report(what + " n° " + std::to_string(side.ref) + " déjà utilisée par le distributeur " +
                           std::to_string(it->second));
            }
        });
    }

    template <typename TableT>
    void CheckLines(const TableT& table, TableId id, bool power) {
        Each(table, id, [&](const LineRecord& r) {
            Finite(r.X, r.Y, r.PointX, r.PointY);
            Range("état de pression", r.LineState, 0, 3);
            if (r.PointCount < 2 || r.PointCount > LineRecord::kMaxPoints) {
                Report("nombre de points " + std::to_string(r.PointCount) + " (attendu de 2 à 11)");
            } else {
                for (int k = 2; k <= r.PointCount; ++k) {
                    if (r.PointXAt(k) != r.PointXAt(k - 1) && r.PointYAt(k) != r.PointYAt(k - 1)) {
                        Report("segment " + std::to_string(k - 1) + " ni horizontal ni vertical");
                        break;
                    }
                }
            }
            End("origine", r.Origin, power);
            End("extrémité", r.End, power);
        });
    }

    void End(const char* which, const LineEnd& end, bool power) {
        const std::string what = which;
        if (end.EndKind == kNotAttached) {
            Report(what + " raccordée à rien");
            return;
        }
        if (!PortTakesLine(doc_, end, power))
            Report(what + " : " + EndName(end) + " ne prend pas de ligne " +
                   (power ? "de puissance" : "de commande") + " ici");
    }

    std::string EndName(const LineEnd& end) const {
        const char* element = nullptr;
        int count = -1;
        switch (static_cast<ElementKind>(end.EndKind)) {
            case ElementKind::Cylinder: element = "vérin", count = doc_.Cylinders.Count; break;
            case ElementKind::Valve: element = "distributeur", count = doc_.Valves.Count; break;
            case ElementKind::PowerSupply: element = "alimentation de puissance", count = doc_.PowerSupplies.Count; break;
            case ElementKind::ControlSupply: element = "alimentation de commande", count = doc_.ControlSupplies.Count; break;
            case ElementKind::SignalDevice: element = "organe de signal", count = doc_.SignalDevices.Count; break;
            case ElementKind::PowerJunction: element = "jonction de puissance", count = doc_.PowerJunctions.Count; break;
            case ElementKind::ControlJunction: element = "jonction de commande", count = doc_.ControlJunctions.Count; break;
            case ElementKind::Memory: element = "mémoire", count = doc_.Memories.Count; break;
            case ElementKind::Sequencer: element = "séquenceur", count = doc_.Sequencers.Count; break;
            default: return "le code d'élément " + std::to_string(end.EndKind);
        }
        std::string text = std::string(element) + " " + std::to_string(end.EndIndex);
        if (end.EndIndex < 1 || end.EndIndex > count) return text + " (inexistant)";
        return text + ", orifice " + std::to_string(end.EndPort) + ",";
    }

    const Document& doc_;
    std::vector<Problem> problems_;
    TableId table_ = TableId::Cylinders;
    int record_ = 0;
};

}  // namespace

bool PortTakesLine(const Document& doc, const LineEnd& end, bool power) {
    const int n = end.EndIndex, p = end.EndPort;
    switch (static_cast<ElementKind>(end.EndKind)) {
        case ElementKind::PowerSupply: return power && doc.PowerSupplies.Has(n) && p == 0;
        case ElementKind::PowerJunction: return power && doc.PowerJunctions.Has(n) && p == 0;
        case ElementKind::ControlSupply: return !power && doc.ControlSupplies.Has(n) && p == 0;
        case ElementKind::ControlJunction: return !power && doc.ControlJunctions.Has(n) && p == 0;
        case ElementKind::Cylinder:
            return power && doc.Cylinders.Has(n) && CylinderPort(doc.Cylinders[n].CylinderKind, p);
        case ElementKind::Valve:
            if (!doc.Valves.Has(n)) return false;
            return power ? ValvePneumaticPort(doc.Valves[n].ValveType, p) : (p == -1 || p == 0);
        case ElementKind::SignalDevice: return !power && doc.SignalDevices.Has(n) && p >= 1 && p <= 3;
        case ElementKind::Memory: return !power && doc.Memories.Has(n) && p >= 1 && p <= 4;
        case ElementKind::Sequencer:
            return !power && doc.Sequencers.Has(n) && SequencerPort(doc.Sequencers[n], p);
        default: return false;
    }
}

std::vector<Problem> CheckDiagram(const Document& doc) { return Checker(doc).Run(); }

}  // namespace zarn
