// What a run of zarn-cli plays, as `run` and `grade` read it from their options: how many steps,
// the clicks and holds of each, and the sequence expected; then the steps themselves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/document.h"
#include "simulation/execution.h"
#include "simulation/phase_history.h"

namespace zarn::cli {

inline constexpr int kMaxRunSteps = 1000000;

// A control as the command line names it: by its record ("valve:3", "device:2"), or by the text
// of the label that names it in the phase diagram ("Départ cycle"), found once the diagram is
// read.
struct ControlName {
    bool Valve = false;  // else a signal device
    int Index = 0;       // 0 until a label is found
    std::string Label;   // empty when named by record
    HeldControl Held() const {
        return {Valve ? ElementKind::Valve : ElementKind::SignalDevice, Index};
    }
};

// A click on a control during step Step.
struct RunAction {
    ControlName Control;
    int Step = 0;
};

// A push button or push-button valve held down from step From to step To, both included.
struct RunHold {
    ControlName Control;
    int From = 0, To = 0;
};

struct RunScript {
    int Steps = 0;  // 0: not given
    std::vector<RunAction> Actions;
    std::vector<RunHold> Holds;
    bool Expecting = false;  // --expect given
    std::vector<StrokeGroup> Expected;
    bool FromRest = false;  // every state as placement leaves it before the first step
};

// Reads one option of the script: --steps, --act, --hold or --expect (--from-rest, which takes no
// value, is read by ParseOptions). False when `option` is none
// of them; else true, with `error` set to the French message when its value is refused.
bool ParseScriptOption(const std::string& option, const std::string& value, RunScript& s,
                       std::string& error);

// Reads the options after the file or folder, each with its value: the script's, then those that
// `own` knows (it returns false for an option it does not know, and sets `error` when it refuses
// a value). Empty on success, else the French message.
using OwnOption =
    std::function<bool(const std::string& option, const std::string& value, std::string& error)>;
std::string ParseOptions(const std::vector<std::string>& args, RunScript& s, const OwnOption& own);

// The script made to fit one diagram: each control named by a label found, each record checked.
// Returns the number of steps to play, or 0 with the French message in `error`.
int FitScript(const Document& doc, RunScript& s, std::string& error);

// The sequence a run is graded by: --expect, else the one written on the diagram, if any.
struct Expectation {
    bool Any = false;
    bool Written = false;  // the one written on the diagram
    std::vector<StrokeGroup> Sequence;
};

// The expectation for a run of `doc`, its cylinders found among the diagram's (in another case
// of letters where that names one cylinder only); false with the French message in `error` when
// a stroke names no cylinder of the diagram.
bool ExpectationFor(const Document& doc, const RunScript& s, Expectation& e, std::string& error);

// Called after each clock step with its number and what it did; false stops the run.
using AfterStep = std::function<bool(int step, const StepReport& report, const Document& doc)>;

// Before the first step: the circuit put at rest when the script asks for it.
void PrepareRun(Document& doc, const RunScript& s);

// Plays `steps` clock steps: at each, what is held pressed, the clicks given for it in the order
// given, then the clock. `history`, when given, records each step. False once `after` said so.
bool PlaySteps(Document& doc, const RunScript& s, int steps, RunHistory* history,
               const AfterStep& after);

// "Pas 3 : vérin A sort (3 → 4) ; vérin B : Aucune chambre n'est alimentée !", the cylinders
// named as in the phase diagram.
std::string StepLine(int step, const StepReport& report, const std::vector<std::string>& names);

// "A+ B+ A− B−", or "aucune course complète".
std::string ObtainedText(const std::vector<StrokeGroup>& strokes);

}  // namespace zarn::cli
