// `zarn-cli` run in the test's own process: its exit status and what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace zarn::test {

struct CliRun {
    int Status;
    std::string Out, Err;
};

inline CliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace zarn::test
