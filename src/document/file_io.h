// Whole-file reading and atomic writing, with the user's French messages for what went wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/status.h"

namespace zarn {

// The message for an operating-system error number: "Fichier introuvable", "Accès au fichier
// refusé", "Disque plein", ...
std::string FileErrorMessage(int errorNumber);

// Reads at most maxBytes bytes from the start of the file, opened for reading only. Only a
// regular file is read: a pipe or a device is refused without waiting on it.
Status ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out);

// Writes a temporary file beside the target and renames it over the target, so that a failure
// leaves the earlier file as it was and no stray file behind. Through a symbolic link the link's
// target is replaced and the link kept; a replaced file keeps its permissions; a file whose
// permissions forbid writing is refused, and so is anything but a regular file (a device or a
// pipe, also behind a link).
Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// `path` with its extension replaced by `extension` (".svg"), or appended when it has none; a
// dot in a folder name or the leading dot of a hidden file starts no extension.
std::string WithExtension(const std::string& path, const std::string& extension);

// The extension of `path` with its dot, in lower case (".svg"), by the same rule; empty when it
// has none.
std::string ExtensionOf(const std::string& path);

}  // namespace zarn
