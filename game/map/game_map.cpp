/*
 * Builds a map from its data, ground first and then the scenery that stands on it, and hands it
 * out as a shared constant object. The data comes from a file through load() or from the built-in
 * openField(), and both end in generate(). shared() puts a one-map cache before load().
 */
#include "game/map/game_map.h"

#include <mutex>
#include <system_error>

#include "game/data/level_catalogue.h"
#include "game/map/map_data_loader.h"

namespace {

/// How far below the ground the trunk columns reach, so a slope never opens a gap under one.
constexpr float kTrunkFooting = 1;

}  // namespace

std::shared_ptr<const GameMap> GameMap::generate(MapData data) {
    auto map = std::make_shared<GameMap>();
    map->data_ = std::move(data);
    map->terrain_ = MapTerrain::generate(map->data_);
    map->scenery_ = MapScenery::generate(map->data_, map->terrain_);
    return map;
}

std::shared_ptr<const GameMap> GameMap::load(const std::filesystem::path& file, std::string& error) {
    MapLoadResult r = MapDataLoader::load(file);
    if (!r.map) {
        error = r.error;
        return nullptr;
    }
    return generate(std::move(*r.map));
}

std::shared_ptr<const GameMap> GameMap::shared(const std::filesystem::path& file, std::string& error) {
    struct Made {
        std::filesystem::path file;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        std::shared_ptr<const GameMap> map;
    };
    // There is one slot: another file's map replaces the last one, which lives on while a caller
    // still holds it.
    static std::mutex mutex;
    static Made last;
    std::error_code ec;
    // Time and size are taken before the file is read. If it is rewritten during the load, the
    // stored stamp is the older one and the next call loads again.
    const auto written = std::filesystem::last_write_time(file, ec);
    const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
    // Held through the load, so two threads asking at once generate the map once.
    std::lock_guard lock(mutex);
    if (!ec && last.map && last.file == file && last.written == written && last.size == size) return last.map;
    std::shared_ptr<const GameMap> map = load(file, error);
    // A file that cannot be read is read again next time: it may be mended meanwhile.
    if (map && !ec) last = {file, written, size, map};
    return map;
}

std::shared_ptr<const GameMap> GameMap::openField() {
    MapData d;
    d.name = "Open field";
    d.size = {400, 400};
    d.resolution = 4;
    // One flat area per level, all on the origin, so that areaCentre() has an entry for every
    // level.
    for (int i = 0; i < kLevelCount; ++i) d.areas.push_back({i, {0, 0}, 20, 0, true, 0});
    return generate(std::move(d));
}

engine::Vector3 GameMap::areaCentre(int level) const {
    if (level < 0 || level >= static_cast<int>(data_.areas.size())) return terrain_.groundAt(0, 0);
    const engine::Vector2 c = data_.areas[static_cast<size_t>(level)].centre;
    return terrain_.groundAt(c.x, c.y);
}

engine::NavGeometry GameMap::navGeometry() const {
    engine::NavGeometry g;
    g.terrain = terrain_.navTerrain();
    for (const MapTree& t : scenery_.trees) {
        // The foot goes down and the height grows by the same amount, so the top stays put: a 5 m
        // trunk on ground at 12 spans 11 to 17.
        g.cylinders.push_back({t.position - engine::Vector3{0, kTrunkFooting, 0}, t.trunkRadius, t.trunkHeight + kTrunkFooting});
    }
    for (const MapRock& r : scenery_.rocks) {
        g.boxes.push_back({r.position + engine::Vector3{0, r.halfExtents.y, 0}, r.halfExtents, r.yaw});
    }
    if (data_.lake.present) {
        const MapLake& l = data_.lake;
        // With the water at 10 and a depth of 2 the column runs from 7 up to the surface, 3 m
        // high.
        const float bottom = terrain_.waterLevel() - l.depth - kTrunkFooting;
        g.cylinders.push_back({{l.centre.x, bottom, l.centre.y}, l.radius, terrain_.waterLevel() - bottom});
    }
    return g;
}

engine::NavBakeSettings GameMap::navBakeSettings(int threads) const {
    engine::NavBakeSettings s = data_.navigation;
    s.threads = threads;
    return s;
}
