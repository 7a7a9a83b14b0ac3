/*
 * Loads whole files into memory through SDL's file layer, each path being appended as it stands to
 * one process-wide root prefix.
 */
#include "engine/platform/asset_reader.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace engine {

namespace {

std::string& rootFolder() {
    static std::string root;
    return root;
}

}  // namespace

void AssetReader::setRoot(std::string root) {
    // Reading joins root and path by plain concatenation, so "data" becomes "data/"; an empty root
    // stays empty, since "/" would make the paths absolute.
    if (!root.empty() && root.back() != '/') root += '/';
    rootFolder() = std::move(root);
}

const std::string& AssetReader::root() { return rootFolder(); }

std::optional<std::vector<uint8_t>> AssetReader::read(const std::string& relativePath) {
    const std::string path = rootFolder() + relativePath;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Log::error("assets: cannot open " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(file);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    const size_t got = bytes.empty() ? 0 : SDL_RWread(file, bytes.data(), 1, bytes.size());
    // Closed before the length check so that both outcomes release the handle.
    SDL_RWclose(file);
    if (got != bytes.size()) {
        Log::error("assets: short read of " + path);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
