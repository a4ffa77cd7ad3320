/*
 * Tries random names under the system's temporary folder until one can be created, and throws
 * after a hundred taken names or the first real error.
 */
#include "files/fresh_folder.h"

#include <random>
#include <stdexcept>
#include <string>

namespace zarn::test {

std::filesystem::path MakeFreshFolder(std::string_view prefix) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            base / (std::string(prefix) + std::to_string(random() % 1000000000u));
        // Fails, without an error, on a name that is already taken.
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) return folder;
        // A real error, such as a missing permission, would most likely meet the next name too.
        if (error) break;
    }
    throw std::runtime_error("no fresh folder in " + base.string());
}

}  // namespace zarn::test
