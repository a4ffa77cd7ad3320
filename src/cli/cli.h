// zarn-cli: converts and checks diagrams without a screen.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zarn {

// Runs one command line (without the program name). Returns the exit status: 0 done; 1 the
// property checked does not hold; 2 something could not be read or written. `beforeDrawing`, when
// given, is called before the first picture is drawn: the program sets up the toolkit that draws
// there, so that a command that draws nothing never pays for it.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::function<void()>& beforeDrawing = {});

// The program as started from a shell: its standard streams made safe first (one it was started
// without is held by a placeholder, a reader gone is a failed write), then the command on the
// process's standard output and error.
int RunCliProgram(const std::vector<std::string>& args,
                  const std::function<void()>& beforeDrawing = {});

}  // namespace zarn
