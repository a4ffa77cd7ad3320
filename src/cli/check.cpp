// zarn-cli check: what a sound diagram would not hold, record by record, then what a run would
// meet.
#include "cli/command_line.h"
#include "document/diagram_check.h"
#include "document/number_text.h"
#include "simulation/open_ports.h"
#include "simulation/sensor_reach.h"

namespace zarn::cli {

int Check(const std::vector<std::string>& args, const Streams& io) {
    const std::unique_ptr<Document> doc = LoadDiagram(args[1], io.Err);
    if (!doc) return kNotReadOrWritten;
    // The records first, then what a run would meet: a roller sensor that no rod reaches, a
    // port left open that the circuit needs joined.
    std::vector<Problem> problems = CheckDiagram(*doc);
    for (Problem& p : ReportUnreachableSensors(*doc))
        problems.push_back(std::move(p));
    for (Problem& p : CheckOpenPorts(*doc))
        problems.push_back(std::move(p));
    for (const Problem& p : problems)
        Say(io.Out, p.Text());
    if (problems.empty()) {
        Say(io.Out, "Aucun problème trouvé.");
        return kDone;
    }
    Say(io.Out, IntegerText(static_cast<long long>(problems.size())) +
                    (problems.size() == 1 ? " problème trouvé." : " problèmes trouvés."));
    return kPropertyFails;
}

}  // namespace zarn::cli
