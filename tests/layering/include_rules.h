#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace layering {

/// One broken include rule: where it is and what is wrong, ready to print.
struct IncludeFault {
    std::string where;  ///< "framework/player/player_mover.cpp:6" or a README path
    std::string what;
};

/// Checks the source tree under root against the layering rules:
/// - a file in engine/ includes only engine/, framework/ adds framework/, game/ adds game/
///   (app/ is the top and is not checked);
/// - every folder below engine/, framework/ and game/ has a README.md with a "May include:" line
///   whose backticked folders (`engine/core`) or files (`engine/core/log.h`) are what the
///   folder's files may include besides their own folder (a listed folder covers its
///   subfolders); each listed one exists and is not of a higher layer; backticked names outside
///   the tree's layers (`sqlite3.h`) are libraries and not checked;
/// - a `*_internal.h` header is included only from its own folder;
/// - a folder whose README.md has a "Folder order:" line (backticked subfolders, lowest first,
///   steps split by an arrow, several folders at one step split by commas) places every
///   subfolder, and no file in a subfolder includes one of a subfolder at a higher step;
/// - no folders include each other, in a circle of any length, anywhere in the checked layers.
/// Only quoted includes of the tree's own folders count; system headers are not checked.
std::vector<IncludeFault> checkIncludeRules(const std::filesystem::path& root);

}  // namespace layering
