// Texts from files and command lines as they may appear in a message on a terminal.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace zarn {

// `text` with its control characters (C0, DEL and C1) and the marks that turn the direction of
// writing, which a terminal would act upon, shown as JSON escapes ("\u001B", "\u202E"), and each
// byte that is not UTF-8 (a file name from an older system) as "\xFF"; cut after `maxChars`
// characters, the rest shown as "…".
std::string PrintableText(std::string_view text,
                          std::size_t maxChars = std::numeric_limits<std::size_t>::max());

}  // namespace zarn
