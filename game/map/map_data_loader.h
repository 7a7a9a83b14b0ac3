#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/map/map_data.h"

/// What reading the map file gave: the map, or the first fault in it.
struct MapLoadResult {
    std::optional<MapData> map;
    /// "<file>: <field>: <what is wrong>"; empty when the map was read.
    std::string error;
};

/// Reads and checks assets/map/map.json. Every field must be present (only an area's "height",
/// the "lake" and the "exclusions" may be left out), of its type and in its range, and fields the
/// map does not know are refused, so a misspelt key never falls back to a default unnoticed. The
/// layout is checked too: seventeen areas in level order, each inside the map and clear of the
/// others and of the lake, and navigation settings that keep slopes walkable. Thread-safe.
class MapDataLoader {
public:
    /// The game's map file: $ANTLER_ASSETS/map/map.json, else the source tree's.
    static std::filesystem::path defaultFile();
    static MapLoadResult load(const std::filesystem::path& file);
    /// As load, from text already read (`fileName` names it in errors).
    static MapLoadResult parse(std::string_view text, const std::string& fileName);
};
