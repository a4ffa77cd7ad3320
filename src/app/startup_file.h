// The diagram named on the command line.
#pragma once

#include <string>

namespace zarn {

// The argument with its extension replaced by ".ZRW", or ".ZRW" appended when it has none:
// "schema" and "schema.txt" both name schema.ZRW. Names are the program's path text, bytes that
// are not UTF-8 kept as they are.
std::string StartupDiagramName(const std::string& argument);

// The file to open for that name. Where the file system tells case apart and no file has exactly
// that name, a file in the same folder with the same base name and an extension that differs
// only in case is taken (the file dialogs write ".zrw"); failing that, the name itself.
std::string FindStartupDiagram(const std::string& name);

}  // namespace zarn
