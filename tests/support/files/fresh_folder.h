// A new, empty folder of the caller's own in the system's temporary folder, on every system.
#pragma once

#include <filesystem>
#include <string_view>

namespace zarn::test {

// Creates "<temporary folder>/<prefix><random>" and gives its path; throws when no name is free.
std::filesystem::path MakeFreshFolder(std::string_view prefix);

}  // namespace zarn::test
