#pragma once
#include <filesystem>

/// Where the saved progress lives: the folder given on the command line, else the user's data
/// folder ($XDG_DATA_HOME/antler-ridge, or ~/.local/share/antler-ridge), else ./antler-ridge-data.
std::filesystem::path dataFolder(const std::filesystem::path& requested);
