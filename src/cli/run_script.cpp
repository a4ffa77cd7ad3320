/*
 * Turns the command-line options into a script of clicks and holds, fits that script to one
 * diagram and plays it clock step by clock step. Text goes through ParseOptions into a RunScript;
 * FitScript then replaces labels by numbers and settles how many steps to play, and ExpectationFor
 * finds the sequence to grade by. PrepareRun and PlaySteps come last, since they rely on controls
 * already resolved. FitScript writes its results into the script it is given, so a script meant
 * for several diagrams is copied for each. Errors come back as French text, which the caller
 * prints.
 */
#include "cli/run_script.h"

#include <QString>
#include <algorithm>

#include "cli/command_line.h"
#include "document/constructors.h"
#include "document/number_text.h"

namespace zarn::cli {

namespace {

// "valve:N@…", "device:N@…" or "LABEL@…" of --act and --hold: the control and what follows the
// last "@"; false when no control can be read.
bool ParseControl(const std::string& v, ControlName& c, std::string& after) {
    const std::size_t at = v.rfind('@');
    // An "@" at the very start leaves no control to read, so "@3" is refused like a text without
    // any "@". Searching from the end lets a label hold an "@" itself: "a@b@3" gives the label
    // "a@b" and the step "3".
    if (at == std::string::npos || at == 0) return false;
    const std::string what = v.substr(0, at);
    after = v.substr(at + 1);
    const std::size_t colon = what.find(':');
    const std::string kind = what.substr(0, colon);
    if (colon != std::string::npos && (kind == "valve" || kind == "device")) {
        const int index = PositiveNumber(what.substr(colon + 1), 32767);
        // A prefix without a usable number is not an error here: the whole text falls through and
        // is taken as a label, to be looked up once the diagram is known.
        if (index != 0) {
            c.Valve = kind == "valve";
            c.Index = index;
            return true;
        }
    }
    // Anything else names a control by its label, as the phase diagram shows it.
    c.Label = what;
    return true;
}

bool SameName(const std::string& a, const std::string& b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    // Compared as Unicode text rather than bytes, so that accented letters match too, "É" with
    // "é".
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// An element that a label names.
struct Named {
    std::string What;  // "distributeur 2"
    // Goes before What in the message that refuses a control, hence the trailing space.
    const char* Article = "le ";
    // True for valves and signal devices, the two tables a control can point into; the other
    // elements are kept only to explain a refusal.
    bool Clickable = false;
    bool Valve = false;
    // Counted from 1, as in the document's tables.
    int Index = 0;
};

// Collects matches from all five tables instead of stopping at the first, so that FindLabel can
// tell an ambiguous label from one that names something that cannot be operated.
std::vector<Named> NamedBy(const RowNames& rows, const std::string& label, bool ignoreCase) {
    std::vector<Named> found;
    const auto look = [&](const std::vector<std::string>& names, const char* what,
                          const char* article, bool clickable, bool valve) {
        // Names sit from 0 in the list while elements count from 1, hence i + 1. Elements without
        // a name are skipped.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!names[i].empty() && SameName(names[i], label, ignoreCase))
                found.push_back({what + IntegerText(static_cast<long long>(i + 1)), article,
                                 clickable, valve, static_cast<int>(i + 1)});
    };
    // The order of these calls is the order of the elements in messages, and decides which one
    // found[0] is.
    look(rows.Valves, "distributeur ", "le ", true, true);
    look(rows.Devices, "capteur ou bouton ", "le ", true, false);
    look(rows.Cylinders, "vérin ", "le ", false, false);
    look(rows.Memories, "mémoire ", "la ", false, false);
    look(rows.Sequencers, "séquenceur ", "le ", false, false);
    return found;
}

// "A, B et C", or with `quoted`, "« a0 », « a1 » et « Départ cycle »".
std::string NameList(const std::vector<std::string>& names, bool quoted = false) {
    std::string text;
    // The first name is tested before the last, so a single name gets no " et ". With three names
    // the separators are "", ", " and " et ".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0                  ? ""
                 : i + 1 == names.size() ? " et "
                                         : ", ") +
                (quoted ? "« " + names[i] + " »" : names[i]);
    return text;
}

// The control a label names among the valves, buttons and sensors, or false with the message.
bool FindLabel(const RowNames& rows, ControlName& c, std::string& error) {
    // Exact spelling goes first, so labels "a0" and "A0" on one diagram stay distinct. Case is
    // ignored only when no element of any table matches exactly.
    std::vector<Named> found = NamedBy(rows, c.Label, false);
    if (found.empty()) found = NamedBy(rows, c.Label, true);
    std::vector<Named> clickable;
    for (const Named& n : found)
        if (n.Clickable) clickable.push_back(n);
    const std::string quoted = "« " + c.Label + " »";
    // Only operable elements count towards ambiguity: a button that shares its label with a
    // cylinder is still found.
    if (clickable.size() == 1) {
        c.Valve = clickable[0].Valve;
        c.Index = clickable[0].Index;
        return true;
    }
    if (clickable.size() > 1) {
        std::string which;
        for (const Named& n : clickable)
            which += (which.empty() ? "" : ", ") + n.What;
        error = quoted + " nomme plusieurs éléments : " + which +
                " ; donnez son numéro (valve:N@…, device:N@…)";
        return false;
    }
    if (!found.empty()) {
        error = quoted + " nomme " + found[0].Article + found[0].What + ", qui ne se manœuvre pas";
        return false;
    }
    std::vector<std::string> names;
    for (const auto* list : {&rows.Valves, &rows.Devices})
        for (const std::string& name : *list)
            if (!name.empty()) names.push_back(name);
    error = quoted + " ne nomme aucun distributeur, capteur ni bouton du schéma" +
            (names.empty() ? " ; aucun n'y porte de nom (zarn-cli list donne leurs numéros)"
                           : " ; ceux qui ont un nom : " + NameList(names, true));
    return false;
}

// The control found and its record checked, or false with the message.
bool FitControl(const Document& doc, const RowNames& rows, ControlName& c, std::string& error) {
    // A label is resolved to a number that exists by construction; a number typed by the user has
    // to be checked against the table. It is at least 1, since ParseControl takes no 0.
    if (!c.Label.empty()) return FindLabel(rows, c, error);
    const int count = c.Valve ? doc.Valves.Count : doc.SignalDevices.Count;
    if (c.Index <= count) return true;
    error = (c.Valve ? "distributeur " : "capteur ou bouton ") + IntegerText(c.Index) +
            " inexistant : le schéma en a " + IntegerText(count);
    return false;
}

}  // namespace

// Returns an empty text on success, else the first error. Reading starts at 2, after the command
// and the file or folder it works on.
std::string ParseOptions(const std::vector<std::string>& args, RunScript& s, const OwnOption& own) {
    std::vector<std::string> given;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--from-rest") {
            s.FromRest = true;
            continue;
        }
        // An option in last place has no value to take, whether it is known or not, so both cases
        // share one message.
        if (i + 1 >= args.size()) return "option inconnue ou incomplète : " + a;
        const std::string& v = args[++i];
        // Two files for one output, or two numbers of steps, cannot both be meant; clicks and
        // holds come as many as there are.
        if (a != "--act" && a != "--hold") {
            if (std::find(given.begin(), given.end(), a) != given.end())
                return "option donnée deux fois : " + a;
            given.push_back(a);
        }
        std::string error;
        // The command's own options are asked only when the shared ones do not know the name. Both
        // report a known option with a bad value by returning true and filling the error, which is
        // why the error is tested separately.
        if (!ParseScriptOption(a, v, s, error) && !own(a, v, error))
            return "option inconnue ou incomplète : " + a;
        if (!error.empty()) return error;
    }
    return {};
}

// The result says whether the option is known, not whether its value is good: a bad value still
// gives true, with the message in `error`.
bool ParseScriptOption(const std::string& a, const std::string& v, RunScript& s,
                       std::string& error) {
    if (a == "--steps") {
        s.Steps = PositiveNumber(v, kMaxRunSteps);
        if (s.Steps == 0)
            error = "nombre de pas « " + v + " » invalide : un entier de 1 à " +
                    IntegerText(kMaxRunSteps) + " est attendu";
    } else if (a == "--act") {
        RunAction act;
        std::string after;
        if (ParseControl(v, act.Control, after)) act.Step = PositiveNumber(after, kMaxRunSteps);
        // Covers both an unreadable control, which leaves the step unset, and a step that is not a
        // number in range.
        if (act.Step == 0)
            error = "action « " + v + " » invalide : valve:N@P, device:N@P ou NOM@P attendu";
        s.Actions.push_back(act);
    } else if (a == "--hold") {
        RunHold hold;
        std::string after;
        if (ParseControl(v, hold.Control, after)) {
            // The label is already cut off at the "@", so a dash inside it does no harm: "b-1@3-5"
            // holds "b-1" from step 3 to step 5.
            if (const std::size_t dash = after.find('-'); dash != std::string::npos) {
                hold.From = PositiveNumber(after.substr(0, dash), kMaxRunSteps);
                hold.To = PositiveNumber(after.substr(dash + 1), kMaxRunSteps);
            }
        }
        // An unreadable end is 0 and so falls below any valid start, which the second test
        // catches. "4-4" is accepted and holds for one step.
        if (hold.From == 0 || hold.To < hold.From)
            error = "maintien « " + v +
                    " » invalide : valve:N@S-T, device:N@S-T ou NOM@S-T attendu, du pas S au pas T";
        s.Holds.push_back(hold);
    } else if (a == "--expect") {
        s.Expected.clear();
        if (ParseSequence(v, s.Expected, error) && s.Expected.empty())
            error = "séquence attendue vide : au moins un mouvement est attendu (\"A+ B+ A- B-\")";
        s.Expecting = true;
    } else {
        return false;
    }
    return true;
}

// Returns the number of steps to play, or 0 with the message in `error`. Both callers rely on 0
// never being a valid count.
int FitScript(const Document& doc, RunScript& s, std::string& error) {
    const bool labels = std::any_of(s.Actions.begin(), s.Actions.end(),
                                    [](const RunAction& a) { return !a.Control.Label.empty(); }) ||
                        std::any_of(s.Holds.begin(), s.Holds.end(),
                                    [](const RunHold& h) { return !h.Control.Label.empty(); });
    const RowNames rows = labels ? NameRows(doc) : RowNames{};
    int lastActed = 0;
    for (RunAction& a : s.Actions) {
        if (!FitControl(doc, rows, a.Control, error)) return 0;
        lastActed = std::max(lastActed, a.Step);
    }
    for (RunHold& h : s.Holds) {
        if (!FitControl(doc, rows, h.Control, error)) return 0;
        // Asked after FitControl, because a control given by label has its number only from there.
        if (!CanHold(doc, h.Control.Held())) {
            error = (h.Control.Valve ? "distributeur " : "capteur ou bouton ") +
                    IntegerText(h.Control.Index) +
                    " ne se maintient pas : seuls un bouton poussoir à ressort et un "
                    "distributeur à bouton poussoir et ressort se maintiennent";
            return 0;
        }
        lastActed = std::max(lastActed, h.To);
    }
    // Refused rather than cut short: with --steps 4, a hold over 3-6 would otherwise lose its last
    // two steps unnoticed.
    if (s.Steps != 0 && lastActed > s.Steps) {
        error = "une action tombe au pas " + IntegerText(lastActed) + ", après le dernier pas (" +
                IntegerText(s.Steps) + ")";
        return 0;
    }
    // Without --steps the run ends with the last click or hold: a click at 2 and a hold over 3-6
    // give 6 steps. With neither, one step is played.
    return s.Steps != 0 ? s.Steps : std::max(lastActed, 1);
}

// True with `Any` still false means that there is nothing to grade by, which is not an error. A
// sequence from --expect wins over one written on the diagram.
bool ExpectationFor(const Document& doc, const RunScript& s, Expectation& e, std::string& error) {
    e = {};
    if (s.Expecting) {
        e.Any = true;
        e.Sequence = s.Expected;
    } else if (std::optional<std::vector<StrokeGroup>> written = ExpectedSequence(doc)) {
        e.Any = e.Written = true;
        e.Sequence = std::move(*written);
    } else {
        return true;
    }
    const std::vector<std::string> names = CylinderNames(doc);
    for (StrokeGroup& group : e.Sequence) {
        for (Stroke& stroke : group) {
            if (std::find(names.begin(), names.end(), stroke.Cylinder) != names.end()) continue;
            std::vector<std::string> alike;
            for (const std::string& name : names)
                if (SameName(name, stroke.Cylinder, true)) alike.push_back(name);
            // A name that differs only in case takes the diagram's spelling, so "a+" becomes "A+"
            // when the cylinder is "A". If two names match this way, neither is chosen and the
            // sequence is refused.
            if (alike.size() == 1) {
                stroke.Cylinder = alike[0];
                continue;
            }
            error = std::string(e.Written ? "séquence écrite sur le schéma" : "séquence attendue") +
                    " : « " + StrokeText(stroke) + " » ne nomme aucun vérin du schéma, " +
                    (names.empty() ? std::string("qui n'en a pas")
                                   : (names.size() == 1 ? "qui a le vérin " : "qui a les vérins ") +
                                         NameList(names));
            return false;
        }
    }
    return true;
}

// Comes before the history is started, so that the history begins from the rest position.
void PrepareRun(Document& doc, const RunScript& s) {
    if (s.FromRest) PutAtRest(doc);
}

// Returns false only when `after` asks to stop; the document then stays as that step left it.
// `history` may be null and `after` empty.
bool PlaySteps(Document& doc, const RunScript& s, int steps, RunHistory* history,
               const AfterStep& after) {
    std::vector<RunAction> actions = s.Actions;
    // Stable, so that several clicks at one step keep their command-line order. Sorting lets a
    // single cursor pass over the clicks once for the whole run.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const RunAction& a, const RunAction& b) { return a.Step < b.Step; });
    auto action = actions.cbegin();
    NoObserver observer;
    HeldControls held;
    // Compiled once for every step: the clicks change states only.
    CompiledCircuit wiring(doc);
    for (int step = 1; step <= steps; ++step) {
        held.clear();
        // Both ends of a hold are included, and the list is rebuilt at each step, so a control
        // drops out right after its last step.
        for (const RunHold& h : s.Holds)
            if (h.From <= step && step <= h.To) held.push_back(h.Control.Held());
        // Holds are handed over first, then the step's clicks are made, and only then does the
        // clock step run, so it works on a circuit where both have been applied.
        StartClockStep(doc, observer, held);
        for (; action != actions.cend() && action->Step == step; ++action)
            ClickControl(doc, observer, action->Control.Held());
        const StepReport report = ClockStep(doc, wiring, observer);
        // Recorded before `after` is called, so the history includes the step at which a caller
        // stops.
        if (history != nullptr) history->Record(doc);
        if (after && !after(step, report, doc)) return false;
    }
    return true;
}

std::string StepLine(int step, const StepReport& report, const std::vector<std::string>& names) {
    std::string line = "Pas " + IntegerText(step) + " :";
    if (report.Moves.empty() && report.Warnings.empty()) return line + " aucun vérin ne bouge.";
    // Falls back to the bare number when the cylinder has no entry in `names`.
    const auto name = [&](int cylinder) {
        return cylinder >= 1 && static_cast<std::size_t>(cylinder) <= names.size()
                   ? names[static_cast<std::size_t>(cylinder - 1)]
                   : IntegerText(cylinder);
    };
    const char* separator = " ";
    // Two moves give "Pas 3 : vérin A sort (0 → 1) ; vérin B rentre (1 → 0)". Warnings follow on
    // the same line with the same separator.
    for (const RodMove& m : report.Moves) {
        line += separator;
        line += "vérin " + name(m.Cylinder) + (m.To > m.From ? " sort (" : " rentre (") +
                IntegerText(m.From) + " → " + IntegerText(m.To) + ")";
        separator = " ; ";
    }
    for (const StepWarning& w : report.Warnings) {
        line += separator;
        line += "vérin " + name(w.Cylinder) + " : " + WarningText(w.Warning);
        separator = " ; ";
    }
    return line;
}

std::string ObtainedText(const std::vector<StrokeGroup>& strokes) {
    const std::string text = SequenceText(strokes);
    return text.empty() ? "aucune course complète" : text;
}

}  // namespace zarn::cli
