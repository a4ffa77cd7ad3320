#include "app/startup_file.h"

#include <algorithm>
#include <vector>

#include "document/file_io.h"

namespace zarn {

std::string StartupDiagramName(const std::string& argument) {
    // A folder is named as it is, to be refused as one rather than looked for with an extension.
    if (IsFolder(argument)) return argument;
    return WithExtension(argument, ".ZRW");
}

std::string FindStartupDiagram(const std::string& name) {
    if (PathExists(name)) return name;
    // The folder with its separator, empty for the current one.
    const std::size_t slash = name.find_last_of(kPathSeparators);
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string file = name.substr(folder.size());
    const std::string base = WithExtension(file, "");
    const std::string extension = ExtensionOf(file);
    std::vector<std::string> matches;
    for (const std::string& entry : FolderFileNames(folder.empty() ? "." : folder)) {
        if (WithExtension(entry, "") == base && ExtensionOf(entry) == extension)
            matches.push_back(entry);
    }
    if (matches.empty()) return name;
    // The lower-case form first, as the file dialogs save it; then the first in name order.
    const std::string lower = base + extension;
    const bool hasLower = std::find(matches.begin(), matches.end(), lower) != matches.end();
    return folder + (hasLower ? lower : matches.front());
}

}  // namespace zarn
