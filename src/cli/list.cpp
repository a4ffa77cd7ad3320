// zarn-cli list: every element of a diagram with its table, its number and the name its label
// gives it, which --act and --hold take as well as the number.
#include "cli/command_line.h"
#include "document/number_text.h"
#include "simulation/open_ports.h"
#include "simulation/phase_history.h"

namespace zarn::cli {

int List(const std::vector<std::string>& args, const Streams& io) {
    const std::unique_ptr<Document> doc = LoadDiagram(args[1], io.Err);
    if (!doc) return kNotReadOrWritten;
    const RowNames rows = NameRows(*doc);
    const auto name = [](const std::vector<std::string>& names, int i) {
        return static_cast<std::size_t>(i) <= names.size() ? names[static_cast<std::size_t>(i - 1)]
                                                           : std::string();
    };
    const auto quoted = [](const std::string& n) { return n.empty() ? n : " « " + n + " »"; };
    // "vérin 1 : A" (a cylinder always has its name), "distributeur 2 (valve:2) : « 1V1 »"
    for (int i = 1; i <= doc->Cylinders.Count; ++i)
        Say(io.Out, "vérin " + IntegerText(i) + " : " + name(rows.Cylinders, i));
    for (int i = 1; i <= doc->Valves.Count; ++i)
        Say(io.Out, "distributeur " + IntegerText(i) + " (valve:" + IntegerText(i) + ")" +
                        (name(rows.Valves, i).empty() ? "" : " :" + quoted(name(rows.Valves, i))));
    for (int i = 1; i <= doc->SignalDevices.Count; ++i)
        Say(io.Out, "capteur ou bouton " + IntegerText(i) + " (device:" + IntegerText(i) +
                        ") : " + SignalDeviceNoun(doc->SignalDevices[i].SignalKind) +
                        quoted(name(rows.Devices, i)));
    for (int i = 1; i <= doc->Memories.Count; ++i)
        Say(io.Out,
            "mémoire " + IntegerText(i) +
                (name(rows.Memories, i).empty() ? "" : " :" + quoted(name(rows.Memories, i))));
    for (int i = 1; i <= doc->Sequencers.Count; ++i)
        Say(io.Out,
            "séquenceur " + IntegerText(i) +
                (name(rows.Sequencers, i).empty() ? "" : " :" + quoted(name(rows.Sequencers, i))));
    return kDone;
}

}  // namespace zarn::cli
