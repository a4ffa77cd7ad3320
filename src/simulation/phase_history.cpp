#include "simulation/phase_history.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "document/constructors.h"
#include "document/cp1252.h"
#include "simulation/execution.h"

namespace zarn {

namespace {

// How far the label's anchor lies from the cylinder's barrel; negative when it lies past the
// barrel's rod end, where the sensors of the rod are named.
float LabelDistance(const CylinderRecord& c, const TextLabelRecord& t) {
    float left = c.X, right = c.X + kBarrelLength;
    float top = c.Y - kBarrelHalfWidth, bottom = c.Y + kBarrelHalfWidth;
    bool pastRodEnd = t.X > right;
    if (c.CylinderKind == CylinderKind::Vertical) {
        left = c.X - kBarrelHalfWidth, right = c.X + kBarrelHalfWidth;
        top = c.Y - kBarrelLength, bottom = c.Y;
        pastRodEnd = t.Y < top;
    }
    if (pastRodEnd) return -1;
    const float dx = std::max({left - t.X, 0.0f, t.X - right});
    const float dy = std::max({top - t.Y, 0.0f, t.Y - bottom});
    return std::sqrt(dx * dx + dy * dy);
}

bool NamesCylinder(float distance) {
    return distance >= 0 && distance <= kLabelReach;
}

// "Vérin A" names A: the word is dropped whatever its case and accent, and so are the blanks,
// signs and parentheses, which the written sequence uses.
std::string NameFromLabel(const TextLabelRecord& t) {
    std::string text = LabelText(t);
    auto folded = [](unsigned char c) -> char {
        if (c == 0xE9 || c == 0xC9) return 'e';
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    const std::string word = "verin";
    if (text.size() - start >= word.size()) {
        bool match = true;
        for (std::size_t i = 0; i < word.size() && match; ++i)
            match = folded(static_cast<unsigned char>(text[start + i])) == word[i];
        if (match) start += word.size();
    }
    std::string kept;
    for (std::size_t i = start; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Blank, tab, no-break space, signs, en and em dashes, parentheses.
        if (c <= ' ' || c == 0xA0 || c == '+' || c == '-' || c == 0x96 || c == 0x97 || c == '(' ||
            c == ')')
            continue;
        kept += static_cast<char>(c);
    }
    return Cp1252ToUtf8(kept);
}

std::string Letters(int n) {
    // A … Z, then A2 … Z2 and so on: a diagram holds at most thirty cylinders.
    std::string name(1, static_cast<char>('A' + n % 26));
    if (n >= 26) name += std::to_string(n / 26 + 1);
    return name;
}

const std::string kMinus = "\xE2\x88\x92";  // U+2212

// The strokes a label's whole text reads as; nothing unless it reads as two strokes at least
// ("A+ B+ A- B-"), which a single "A+" or a name does not.
std::optional<std::vector<StrokeGroup>> LabelSequence(const TextLabelRecord& t) {
    std::vector<StrokeGroup> groups;
    std::string error;
    if (!ParseSequence(Cp1252ToUtf8(LabelText(t)), groups, error)) return std::nullopt;
    std::size_t strokes = 0;
    for (const StrokeGroup& g : groups)
        strokes += g.size();
    if (strokes < 2) return std::nullopt;
    return groups;
}

// The cylinder whose barrel the label lies nearest to, within reach; 0 for none.
int NearestCylinder(const Document& doc, const TextLabelRecord& t, float& distance) {
    int nearest = 0;
    for (int c = 1; c <= doc.Cylinders.Count; ++c) {
        const float d = LabelDistance(doc.Cylinders[c], t);
        if (NamesCylinder(d) && (nearest == 0 || d < distance)) nearest = c, distance = d;
    }
    return nearest;
}

// The label's text as written, but for the blanks around it.
std::string TrimmedText(const TextLabelRecord& t) {
    const std::string text = LabelText(t);
    auto blank = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0xA0;  // controls, blank, no-break space
    };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return Cp1252ToUtf8(text.substr(begin, end - begin));
}

// What an element covers on the diagram, as far as its record tells: the rectangle around its
// anchor and its port points, which lie on its symbol or at the ends of its stubs.
class Body {
  public:
    Body(float x, float y) : valid_(std::isfinite(x) && std::isfinite(y)) {
        left_ = right_ = x, top_ = bottom_ = y;
    }
    // A point a damaged file leaves infinite or undefined is passed over.
    void Add(float x, float y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        left_ = std::min(left_, x), right_ = std::max(right_, x);
        top_ = std::min(top_, y), bottom_ = std::max(bottom_, y);
    }
    bool Valid() const { return valid_; }
    float Distance(float x, float y) const {
        const float dx = std::max({left_ - x, 0.0f, x - right_});
        const float dy = std::max({top_ - y, 0.0f, y - bottom_});
        return std::sqrt(dx * dx + dy * dy);
    }

  private:
    bool valid_;
    float left_, top_, right_, bottom_;
};

template <typename Record, typename InUse>
Body BodyOf(const Record& r, InUse inUse) {
    Body body(r.X, r.Y);
    for (int port = Record::kFirstPort; port <= Record::kLastPort; ++port)
        if (inUse(r, port)) body.Add(r.PortXAt(port), r.PortYAt(port));
    return body;
}

// A button's or a sensor's ports lie on its boxes, while its head (a push button, a roller)
// stands out from them on one side and its spring on the other: a label written beside the head
// is meant for it as much as one beside the boxes.
constexpr float kHeadReach = 22.5f, kSpringReach = 84;

Body DeviceBody(const SignalDeviceRecord& r) {
    Body body = BodyOf(r, [](const SignalDeviceRecord&, int) { return true; });
    if (IsLogicCell(r.SignalKind)) {
        body.Add(r.X, r.Y + 24);  // the square's lower edge, below the ports
    } else if (r.SignalKind == SignalKind::RollerVertical) {
        body.Add(r.X - kHeadReach, r.Y);
        body.Add(r.X + kSpringReach, r.Y);
    } else {
        body.Add(r.X, r.Y - kHeadReach);
        body.Add(r.X, r.Y + kSpringReach);
    }
    return body;
}

// An element that a label may name, and where its name goes.
struct Nameable {
    Body Area;
    std::string* Name;
};

}  // namespace

std::vector<std::string> CylinderNames(const Document& doc) {
    const int cylinders = doc.Cylinders.Count;
    std::vector<std::string> names(static_cast<std::size_t>(cylinders));
    std::vector<float> best(static_cast<std::size_t>(cylinders), kLabelReach + 1);
    for (int l = 1; l <= doc.TextLabels.Count; ++l) {
        const TextLabelRecord& t = doc.TextLabels[l];
        const std::string name = NameFromLabel(t);
        if (name.empty() || LabelSequence(t)) continue;
        float nearestDistance = 0;
        const int nearest = NearestCylinder(doc, t, nearestDistance);
        if (nearest == 0) continue;
        const auto slot = static_cast<std::size_t>(nearest - 1);
        if (nearestDistance < best[slot]) best[slot] = nearestDistance, names[slot] = name;
    }
    int next = 0;
    for (std::string& name : names) {
        if (!name.empty()) continue;
        while (std::find(names.begin(), names.end(), Letters(next)) != names.end())
            ++next;
        name = Letters(next++);
    }
    return names;
}

namespace {

// The kinds shown in the phase diagram that a label near their body names, in the order their
// records are tried, with where the names go and the body of a record. The cylinders, named by
// the labels along their barrels (CylinderNames), are not among them.
struct NamedKind {
    ElementKind Kind;
    std::vector<std::string> RowNames::*Names;
    Body (*Area)(const Document& doc, int index);
};
constexpr auto kEveryPort = [](const auto&, int) { return true; };
constexpr NamedKind kNamedKinds[] = {
    {ElementKind::Valve, &RowNames::Valves,
     [](const Document& doc, int i) { return BodyOf(doc.Valves[i], kEveryPort); }},
    {ElementKind::SignalDevice, &RowNames::Devices,
     [](const Document& doc, int i) { return DeviceBody(doc.SignalDevices[i]); }},
    {ElementKind::Memory, &RowNames::Memories,
     [](const Document& doc, int i) { return BodyOf(doc.Memories[i], kEveryPort); }},
    // A sequencer's ports past its last step stand at places it does not cover.
    {ElementKind::Sequencer, &RowNames::Sequencers,
     [](const Document& doc, int i) {
         return BodyOf(doc.Sequencers[i], [](const SequencerRecord& r, int port) {
             return SequencerPortInUse(r.StepCount, port);
         });
     }},
    {ElementKind::TimeDelayValve, &RowNames::TimeDelayValves,
     [](const Document& doc, int i) { return BodyOf(doc.TimeDelayValves[i], kEveryPort); }},
    {ElementKind::Counter, &RowNames::Counters,
     [](const Document& doc, int i) { return BodyOf(doc.Counters[i], kEveryPort); }},
};
static_assert(NamesEveryKind(kNamedKinds,
                             [](const KindRow& row) {
                                 return row.ShownInPhases && row.Kind != ElementKind::Cylinder;
                             }),
              "kNamedKinds must name, once each, every kind shown in the phase diagram but the "
              "cylinders (ShownInPhases)");

}  // namespace

RowNames NameRows(const Document& doc) {
    RowNames rows;
    rows.Cylinders = CylinderNames(doc);
    std::vector<Nameable> elements;
    for (const NamedKind& kind : kNamedKinds) {
        std::vector<std::string>& names = rows.*kind.Names;
        const int count = RecordCount(doc, *TableOf(kind.Kind));
        names.resize(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i)
            elements.push_back({kind.Area(doc, i), &names[static_cast<std::size_t>(i - 1)]});
    }

    std::vector<float> best(elements.size(), kLabelReach + 1);
    for (int l = 1; l <= doc.TextLabels.Count; ++l) {
        const TextLabelRecord& t = doc.TextLabels[l];
        float barrel = 0;
        if (NearestCylinder(doc, t, barrel) != 0 || LabelSequence(t)) continue;
        const std::string name = TrimmedText(t);
        if (name.empty()) continue;
        std::size_t nearest = elements.size();
        float nearestDistance = 0;
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (!elements[e].Area.Valid()) continue;
            const float d = elements[e].Area.Distance(t.X, t.Y);
            if (d <= kLabelReach && (nearest == elements.size() || d < nearestDistance))
                nearest = e, nearestDistance = d;
        }
        if (nearest == elements.size() || nearestDistance >= best[nearest]) continue;
        best[nearest] = nearestDistance;
        *elements[nearest].Name = name;
    }
    return rows;
}

std::string NamedElement(const std::string& kind, const std::string& name) {
    return name.empty() ? kind : kind + " « " + name + " »";
}

std::optional<std::vector<StrokeGroup>> ExpectedSequence(const Document& doc) {
    for (const TextLabelRecord& t : doc.TextLabels)
        if (auto groups = LabelSequence(t)) return groups;
    return std::nullopt;
}

void RunHistory::Start(const Document& doc) {
    steps_ = 0;
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        const int count = RecordCount(doc, *TableOf(kPhaseKinds[k].Kind));
        kinds_[k].Count = count;
        kinds_[k].Records.assign(static_cast<std::size_t>(count), {});
    }
    rows_ = NameRows(doc);
    expected_ = ExpectedSequence(doc);
    positionCounts_.clear();
    for (const ValveRecord& v : doc.Valves)
        positionCounts_.push_back(SpoolPositionCount(v.ValveType));
    deviceKinds_.clear();
    for (const SignalDeviceRecord& d : doc.SignalDevices)
        deviceKinds_.push_back(d.SignalKind);
    Record(doc);
}

void RunHistory::Record(const Document& doc) {
    // The tables keep their counts during a run; the bounds only guard a history started on
    // another document.
    const int step = steps_;
    ForEachEntry<kPhaseKinds>([&](auto k) {
        constexpr PhaseKind kind = kPhaseKinds[k];
        const int present = (doc.*TableOfKind<kind.Kind>).Count;
        KindRecords& records = kinds_[k];
        for (int i = 1; i <= records.Count; ++i)
            records.Records[Slot(i)].Record(step, i <= present ? kind.State(doc, i) : 0);
    });
    ++steps_;
}

RunHistory RunHistory::AtRestUntil(int lastStep) const {
    RunHistory rest = *this;
    if (Empty()) return rest;
    // Copied from the start alone: the copy of a long run holds no more than that of a short one.
    for (KindRecords& kind : rest.kinds_)
        for (auto& row : kind.Records) {
            const auto start = row.At(0);
            row = {};
            row.Record(0, start);
        }
    rest.steps_ = lastStep + 1;
    return rest;
}

std::vector<StrokeGroup> Strokes(const RunHistory& history) {
    std::vector<StrokeGroup> groups;
    if (history.Empty()) return groups;
    auto isEnd = [](int rod) { return rod == kRodRetracted || rod == kRodExtended; };
    // Each rod's strokes from the steps where it moved, cylinder after cylinder; then in the order
    // of the steps, those of one step in cylinder order.
    std::vector<Stroke> strokes;
    for (int c = 1; c <= history.Cylinders(); ++c) {
        const auto& changes = history.RodChanges(c).Changes();
        // The end the rod reached last: where it stands at step 0, none (0) if it stands between.
        int last = 0;
        for (const auto& change : changes) {
            const int now = change.Value;
            if (!isEnd(now) || now == last) continue;
            if (change.Step > 0 && change.Step <= history.LastStep())
                strokes.push_back({history.Names()[static_cast<std::size_t>(c - 1)],
                                   now == kRodExtended, change.Step});
            last = now;
        }
    }
    std::stable_sort(strokes.begin(), strokes.end(),
                     [](const Stroke& a, const Stroke& b) { return a.Step < b.Step; });
    for (Stroke& s : strokes) {
        if (groups.empty() || groups.back().front().Step != s.Step) groups.emplace_back();
        groups.back().push_back(std::move(s));
    }
    return groups;
}

std::string StrokeText(const Stroke& stroke) {
    return stroke.Cylinder + (stroke.Out ? "+" : kMinus);
}

namespace {

std::string GroupText(const StrokeGroup& group) {
    std::string text;
    for (const Stroke& s : group)
        text += (text.empty() ? "" : " ") + StrokeText(s);
    return group.size() > 1 ? "(" + text + ")" : text;
}

// The group as a set: the order within one step does not matter.
std::vector<std::string> Sorted(const StrokeGroup& group) {
    std::vector<std::string> texts;
    for (const Stroke& s : group)
        texts.push_back(StrokeText(s));
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace

std::string SequenceText(const std::vector<StrokeGroup>& groups) {
    std::string text;
    for (const StrokeGroup& g : groups)
        text += (text.empty() ? "" : " ") + GroupText(g);
    return text;
}

bool ParseSequence(std::string_view text, std::vector<StrokeGroup>& groups, std::string& error) {
    groups.clear();
    bool open = false;
    std::string name;
    StrokeGroup group;
    auto fail = [&](const std::string& why) {
        error = "séquence « " + std::string(text) + " » illisible : " + why;
        groups.clear();
        return false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (text.compare(i, 2, "\xC2\xA0") == 0) {  // no-break space
            ++i;
            continue;
        }
        // "-", "−" (U+2212) or a dash ("–" U+2013 among them), as a label may hold.
        const std::size_t minus = MinusLength(text.substr(i));
        if (c == '(') {
            if (open || !name.empty()) return fail("parenthèse mal placée");
            open = true;
        } else if (c == ')') {
            if (!open || !name.empty() || group.empty()) return fail("parenthèse mal placée");
            open = false;
            groups.push_back(std::move(group));
            group.clear();
        } else if (c == '+' || minus > 0) {
            if (name.empty()) return fail("un nom de vérin manque devant un signe");
            group.push_back({name, c == '+', 0});
            name.clear();
            if (minus > 0) i += minus - 1;
            if (!open) {
                groups.push_back(std::move(group));
                group.clear();
            }
        } else {
            name += c;
        }
    }
    if (!name.empty()) return fail("« " + name + " » sans signe + ou −");
    if (open) return fail("parenthèse non fermée");
    return true;
}

SequenceComparison CompareSequence(const std::vector<StrokeGroup>& expected,
                                   const std::vector<StrokeGroup>& actual) {
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string number = "mouvement " + std::to_string(i + 1);
        if (i >= actual.size()) {
            const std::string last =
                actual.empty()
                    ? "aucun vérin n'atteint une fin de course"
                    : "plus rien après le pas " + std::to_string(actual.back().front().Step);
            return {false,
                    "Séquence différente au " + number + " : " + GroupText(expected[i]) +
                        " attendu, " + last + ".",
                    i};
        }
        const std::string step = " (pas " + std::to_string(actual[i].front().Step) + ")";
        if (i >= expected.size())
            return {false,
                    "Séquence différente au " + number + step + " : " + GroupText(actual[i]) +
                        " en trop après la séquence attendue.",
                    i};
        if (Sorted(expected[i]) != Sorted(actual[i]))
            return {false,
                    "Séquence différente au " + number + step + " : " + GroupText(expected[i]) +
                        " attendu, " + GroupText(actual[i]) + " obtenu.",
                    i};
    }
    return {true, "Séquence conforme.", expected.size()};
}

}  // namespace zarn
