// `zarn-cli` run in the test's own process: its exit status and what it wrote.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace zarn::test {

struct CliRun {
    int Status;
    std::string Out, Err;
};

#ifndef _WIN32
// A command line run by bash, as a user's shell would; its exit status, -1 when it did not end by
// itself.
inline int Shell(const std::string& command) {
    // Handed over through the environment, so that its quotes are its own.
    ::setenv("ZARN_SHELL_COMMAND", command.c_str(), 1);
    const int status = std::system("bash -c \"$ZARN_SHELL_COMMAND\"");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

inline CliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace zarn::test
