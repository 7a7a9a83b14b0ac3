/*
 * Claims a new directory in the constructor and deletes it in the destructor; path_ records
 * ownership, staying empty unless creation succeeded.
 */
#include "app/throwaway_folder.h"

#include <random>
#include <string>
#include <system_error>

ThrowawayFolder::ThrowawayFolder(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::random_device entropy;
    // A few tries: another run may hold a name for a moment.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path candidate = temp / (std::string(prefix) + "-" + std::to_string(entropy()));
        // An existing directory makes create_directory return false, so another run's folder is
        // not taken over.
        if (std::filesystem::create_directory(candidate, ec) && !ec) {
            path_ = candidate;
            return;
        }
    }
}

ThrowawayFolder::~ThrowawayFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
