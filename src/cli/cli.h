// zarn-cli: converts and checks diagrams without a screen.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zarn {

// Runs one command line (without the program name). Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zarn
