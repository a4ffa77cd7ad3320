/*
 * Walks the records in use and collects French messages about values out of range and links that
 * do not hold, without changing the document. For each record, Checker first hands a FieldChecker
 * to VisitFields, which calls back once per field, then runs the References overload for that
 * record type. The current table and record number are kept as members, so they have to be set
 * before any check that may report.
 */
#include "document/diagram_check.h"

#include <cmath>
#include <map>

#include "document/record_fields.h"

namespace zarn {

std::string Problem::Text() const {
    return std::string(ElementNameFr(Table)) + " " + std::to_string(Record) + " : " + Message;
}

namespace {

// For the value 9 and a range of 2 to 8 the text ends in "9 (attendu de 2 à 8)".
std::string RangeText(const char* what, long value, ValueRange range) {
    return std::string(what) + " " + std::to_string(value) + " (attendu de " +
           std::to_string(range.Lo) + " à " + std::to_string(range.Hi) + ")";
}

// Visits the fields of one record and collects what lies outside the sound values.
class FieldChecker {
  public:
    // Use one instance per record: the finite flag and the messages accumulate and are never
    // reset. The kind is needed to turn state slots into port numbers.
    explicit FieldChecker(ElementKind kind) : kind_(kind) {}

    // Only a flag is kept, so a record with several NaN or infinite coordinates still yields one
    // message.
    void Real(const char*, float value, bool = false) { finite_ = finite_ && std::isfinite(value); }
    template <std::size_t N>
    void Ports(const char*, const float (&values)[N]) {
        for (float v : values)
            Real(nullptr, v);
    }
    template <std::size_t N>
    void Points(const char* key, const float (&values)[N]) {
        Ports(key, values);
    }
    // A null nameFr exempts the field from the check. Only the first range counts here; the second
    // is accepted to fit the visitor's call and ignored.
    template <typename T>
    void Int(const char*, const char* nameFr, T field, ValueRange sound, ValueRange, bool = false) {
        const long value = static_cast<long>(field);
        if (nameFr && (value < sound.Lo || value > sound.Hi))
            messages_.push_back(RangeText(nameFr, value, sound));
    }
    template <std::size_t N>
    void States(const char*, const PressureState (&states)[N]) {
        // Slot i holds the state of port First + i, so the array index alone does not tell which
        // port is meant.
        const int first = PortSlotsOf(kind_).First;
        // Valves get one message per bad port, since each can be named; for other kinds the loop
        // below stops at the first bad state.
        if (kind_ == ElementKind::Valve) {
            for (std::size_t i = 0; i < N; ++i)
                ValvePortState(first + static_cast<int>(i), states[i]);
            return;
        }
        for (std::size_t i = 0; i < N; ++i) {
            const int max = MaxPortState(kind_, first + static_cast<int>(i));
            const int state = static_cast<int>(states[i]);
            if (state > max) {
                messages_.push_back("état de pression " + std::to_string(state) +
                                    " sur un raccord (attendu de 0 à " + std::to_string(max) + ")");
                return;
            }
        }
    }
    void End(const char*, const LineEnd&) {}  // checked with the record's references
    void Text(const char*, const TextLabelRecord& r, bool) {
        // Text[0] is the length byte of the label, so it goes through the same range check as an
        // integer field.
        Int(nullptr, "longueur du texte", r.Text[0], ValueRange{0, TextLabelRecord::kMaxLength},
            ValueRange{});
    }

    // The messages in report order.
    std::vector<std::string> Messages() const {
        // The coordinate message goes first even when the bad coordinate was visited after other
        // faulty fields.
        std::vector<std::string> all;
        if (!finite_) all.push_back(kNonFiniteCoordinate);
        all.insert(all.end(), messages_.begin(), messages_.end());
        return all;
    }

  private:
    // On a valve a negative port is the left pilot, 0 the right pilot, and positive numbers are
    // the orifices.
    void ValvePortState(int port, PressureState value) {
        const int state = static_cast<int>(value);
        if (state <= MaxPortState(ElementKind::Valve, port)) return;
        if (port <= 0)
            messages_.push_back("pilote " + std::string(port < 0 ? "gauche" : "droit") +
                                " dans l'état " + std::to_string(state) + " (attendu 0 ou 1)");
        else
            messages_.push_back("orifice " + std::to_string(port) + " dans l'état " +
                                std::to_string(state) + " (attendu de 0 à 3)");
    }

    ElementKind kind_;
    bool finite_ = true;
    std::vector<std::string> messages_;
};

// Meant for a single run: Run moves the problems out, and owner_ would still hold the actuators
// seen the first time. The document is held by reference and must outlive the checker.
class Checker {
  public:
    explicit Checker(const Document& doc) : doc_(doc) {}

    std::vector<Problem> Run() {
        doc_.ForEachTable([this](const auto& table, TableId id) {
            for (int i = 1; i <= table.Count; ++i) {
                // Report stamps these two on every problem, and the valve check stores record_ as
                // the owner of an actuator.
                table_ = id;
                record_ = i;
                CheckFields(table[i], id);
                References(table[i]);
            }
        });
        return std::move(problems_);
    }

  private:
    // The record is taken by value, so the visitor works on a copy and the document stays
    // untouched.
    template <typename R>
    void CheckFields(R r, TableId id) {
        FieldChecker fields(KindOfTable(id));
        VisitFields(fields, r);
        // The loop keeps the returned vector alive until it ends, which is why its strings can be
        // moved from.
        for (std::string& m : fields.Messages())
            Report(std::move(m));
    }

    void Report(std::string message) { problems_.push_back({table_, record_, std::move(message)}); }

    // Fallback for records without links to check; for valves and lines the non-template overloads
    // below win.
    template <typename R>
    void References(const R&) {}

    void References(const ValveRecord& r) {
        struct Side {
            const char* name;
            int ref;
            ActuatorKind kind;
        };
        // The same three checks run on each side: the kind matches, the spool position matches,
        // and no other reference has claimed the actuator.
        for (const Side& side : {Side{"gauche", r.LeftActuator, r.LeftActuatorKind},
                                 Side{"droite", r.RightActuator, r.RightActuatorKind}}) {
            const std::string what = std::string("commande ") + side.name;
            if (!doc_.ValveActuators.Has(side.ref)) {
                Report(what + " n° " + std::to_string(side.ref) +
                       " inexistante (la table en compte " +
                       std::to_string(doc_.ValveActuators.Count) + ")");
                // The remaining checks read the actuator record, which does not exist here; the
                // bad number is not entered in owner_ either.
                continue;
            }
            const ValveActuatorRecord& a = doc_.ValveActuators[side.ref];
            if (a.ActuatorKind != side.kind)
                Report(what + " : type " + std::to_string(CodeOf(side.kind)) +
                       " dans le distributeur, " + std::to_string(CodeOf(a.ActuatorKind)) +
                       " dans la commande n° " + std::to_string(side.ref));
            if (a.SpoolPosition != r.SpoolPosition)
                Report(what + " : position " + std::to_string(a.SpoolPosition) + " au lieu de " +
                       std::to_string(r.SpoolPosition) + " (commande n° " +
                       std::to_string(side.ref) + ")");
            // emplace leaves an existing entry alone, so the message names the first user. Both
            // sides share the map: if valve 3 names actuator 5 twice, its right side is reported
            // as already used by valve 3.
            auto [it, fresh] = owner_.emplace(side.ref, record_);
            if (!fresh)
                Report(what + " n° " + std::to_string(side.ref) +
                       " déjà utilisée par le distributeur " + std::to_string(it->second));
        }
    }

    void References(const LineRecord& r) {
        // A segment needs two points, and the upper bound keeps PointXAt and PointYAt within the
        // point slots.
        if (r.PointCount >= 2 && r.PointCount <= LineRecord::kMaxPoints) {
            for (int k = 2; k <= r.PointCount; ++k) {
                // A segment is oblique only when both coordinates differ, so a zero-length one
                // passes. The comparison is exact, and segment k - 1 joins points k - 1 and k;
                // only the first oblique one is reported.
                if (r.PointXAt(k) != r.PointXAt(k - 1) && r.PointYAt(k) != r.PointYAt(k - 1)) {
                    Report("segment " + std::to_string(k - 1) + " ni horizontal ni vertical");
                    break;
                }
            }
        }
        const Circuit circuit = table_ == TableId::PowerLines ? Circuit::Power : Circuit::Control;
        End("origine", r.Origin, circuit);
        End("extrémité", r.End, circuit);
    }

    void End(const char* which, const LineEnd& end, Circuit circuit) {
        const std::string what = which;
        // An unattached end gets its own message, and its index and port are not looked at.
        if (end.EndKind == kNotAttached) {
            Report(what + " raccordée à rien");
            return;
        }
        // PortTakesLine gives only a yes or no; EndName adds the detail, such as an element number
        // that does not exist.
        if (!PortTakesLine(doc_, end, circuit))
            Report(what + " : " + EndName(end) + " ne prend pas de ligne " +
                   (circuit == Circuit::Power ? "de puissance" : "de commande") + " ici");
    }

    std::string EndName(const LineEnd& end) const {
        const std::optional<TableId> table = TableOf(end.EndKind);
        // Lines and labels take no line: they are named by their code like unknown kinds.
        if (!table || PortSlotsOf(end.EndKind).First > PortSlotsOf(end.EndKind).Last)
            return "le code d'élément " + std::to_string(CodeOf(end.EndKind));
        int count = 0;
        // The table is known only as a runtime id while each table has its own type, so its count
        // is found by visiting them all.
        doc_.ForEachTable([&](const auto& t, TableId id) {
            if (id == *table) count = t.Count;
        });
        std::string text = std::string(ElementNameFr(*table)) + " " + std::to_string(end.EndIndex);
        if (end.EndIndex < 1 || end.EndIndex > count) return text + " (inexistant)";
        // The closing comma is part of the sentence: "distributeur 2, orifice 4, ne prend pas de
        // ligne de puissance ici".
        return text + ", orifice " + std::to_string(end.EndPort) + ",";
    }

    const Document& doc_;
    std::vector<Problem> problems_;
    std::map<int, int> owner_;  // actuator record -> first valve naming it
    TableId table_ = TableId::Cylinders;
    int record_ = 0;
};

}  // namespace

std::vector<Problem> CheckDiagram(const Document& doc) {
    return Checker(doc).Run();
}

}  // namespace zarn
