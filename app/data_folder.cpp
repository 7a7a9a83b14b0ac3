/*
 * Takes the first non-empty source and just builds the path; no folder is created here.
 */
#include "app/data_folder.h"

#include <cstdlib>

std::filesystem::path dataFolder(const std::filesystem::path& requested) {
    if (!requested.empty()) return requested;
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "antler-ridge";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "antler-ridge";
    }
    return "antler-ridge-data";
}
