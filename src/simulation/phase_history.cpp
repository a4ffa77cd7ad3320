#include "simulation/phase_history.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

std::vector<std::string> CylinderNames(const Document& doc) {
    const int cylinders = doc.Cylinders.Count;
    std::vector<std::string> names(static_cast<std::size_t>(cylinders));
    std::vector<float> best(static_cast<std::size_t>(cylinders), kLabelReach + 1);
    for (int l = 1; l <= doc.TextLabels.Count; ++l) {
        const TextLabelRecord& t = doc.TextLabels[l];
        const std::string name = NameFromLabel(t);
        if (name.empty()) continue;
        int nearest = 0;
        float nearestDistance = 0;
        for (int c = 1; c <= cylinders; ++c) {
            const float d = LabelDistance(doc.Cylinders[c], t);
            if (NamesCylinder(d) && (nearest == 0 || d < nearestDistance))
                nearest = c, nearestDistance = d;
        }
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

void RunHistory::Start(const Document& doc) {
    steps_ = 0;
    cylinders_ = doc.Cylinders.Count;
    valves_ = doc.Valves.Count;
    devices_ = doc.SignalDevices.Count;
    sequencers_ = doc.Sequencers.Count;
    names_ = CylinderNames(doc);
    positionCounts_.clear();
    for (const ValveRecord& v : doc.Valves)
        positionCounts_.push_back(SpoolPositionCount(v.ValveType));
    deviceKinds_.clear();
    for (const SignalDeviceRecord& d : doc.SignalDevices)
        deviceKinds_.push_back(d.SignalKind);
    rods_.clear();
    spools_.clear();
    actuated_.clear();
    sequencerSteps_.clear();
    Record(doc);
}

void RunHistory::Record(const Document& doc) {
    // The tables keep their counts during a run; the bounds only guard a history started on
    // another document.
    for (int i = 1; i <= cylinders_; ++i)
        rods_.push_back(doc.Cylinders.Has(i) ? doc.Cylinders[i].RodPosition : 0);
    for (int i = 1; i <= valves_; ++i)
        spools_.push_back(doc.Valves.Has(i) ? doc.Valves[i].SpoolPosition : 0);
    for (int i = 1; i <= devices_; ++i)
        actuated_.push_back(doc.SignalDevices.Has(i) ? doc.SignalDevices[i].Actuated : 0);
    for (int i = 1; i <= sequencers_; ++i)
        sequencerSteps_.push_back(doc.Sequencers.Has(i) ? doc.Sequencers[i].CurrentStep : 0);
    ++steps_;
}

std::vector<StrokeGroup> Strokes(const RunHistory& history) {
    std::vector<StrokeGroup> groups;
    if (history.Empty()) return groups;
    auto isEnd = [](int rod) { return rod == kRodRetracted || rod == kRodExtended; };
    // The end each rod reached last: where it stands at step 0, none (0) if it stands between.
    std::vector<int> lastEnd;
    for (int c = 1; c <= history.Cylinders(); ++c) {
        const int rod = history.Rod(0, c);
        lastEnd.push_back(isEnd(rod) ? rod : 0);
    }
    for (int step = 1; step <= history.LastStep(); ++step) {
        StrokeGroup group;
        for (int c = 1; c <= history.Cylinders(); ++c) {
            const int now = history.Rod(step, c);
            int& last = lastEnd[static_cast<std::size_t>(c - 1)];
            if (!isEnd(now) || now == last) continue;
            last = now;
            group.push_back(
                {history.Names()[static_cast<std::size_t>(c - 1)], now == kRodExtended, step});
        }
        if (!group.empty()) groups.push_back(std::move(group));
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
        const bool minus = c == '-' || text.compare(i, kMinus.size(), kMinus) == 0;
        if (c == '(') {
            if (open || !name.empty()) return fail("parenthèse mal placée");
            open = true;
        } else if (c == ')') {
            if (!open || !name.empty() || group.empty()) return fail("parenthèse mal placée");
            open = false;
            groups.push_back(std::move(group));
            group.clear();
        } else if (c == '+' || minus) {
            if (name.empty()) return fail("un nom de vérin manque devant un signe");
            group.push_back({name, c == '+', 0});
            name.clear();
            if (c != '+' && c != '-') i += kMinus.size() - 1;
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
            return {false, "Séquence différente au " + number + " : " + GroupText(expected[i]) +
                               " attendu, " + last + "."};
        }
        const std::string step = " (pas " + std::to_string(actual[i].front().Step) + ")";
        if (i >= expected.size())
            return {false, "Séquence différente au " + number + step + " : " +
                               GroupText(actual[i]) + " en trop après la séquence attendue."};
        if (Sorted(expected[i]) != Sorted(actual[i]))
            return {false, "Séquence différente au " + number + step + " : " +
                               GroupText(expected[i]) + " attendu, " + GroupText(actual[i]) +
                               " obtenu."};
    }
    return {true, "Séquence conforme."};
}

}  // namespace zarn
