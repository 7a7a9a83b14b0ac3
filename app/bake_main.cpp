// antler-bake: generates the map from its data, as the gameplay scene does, bakes its navmesh
// and writes it where the scene loads it from. The build runs it whenever the map data or the
// baker changes; a fault in the map file fails the build with the file and field named.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/nav/nav_mesh.h"
#include "game/map/game_map.h"

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path mapFile, outFile;
    int threads = 0;
    CLI::App cli{"antler-bake: bakes the map's navmesh"};
    cli.add_option("--map", mapFile, "The map file (assets/map/map.json)")->required();
    cli.add_option("--out", outFile, "Where to write the navmesh")->required();
    cli.add_option("--threads", threads, "Bake threads (0: one per hardware thread)")
        ->check(CLI::Range(0, 256));
    CLI11_PARSE(cli, argc, argv);

    std::string error;
    const auto generateStart = std::chrono::steady_clock::now();
    auto map = GameMap::load(mapFile, error);
    if (!map) {
        std::fprintf(stderr, "antler-bake: %s\n", error.c_str());
        return 1;
    }
    const engine::NavGeometry geometry = map->navGeometry();
    const double generateMs = millisecondsSince(generateStart);

    const auto bakeStart = std::chrono::steady_clock::now();
    auto mesh = engine::NavMesh::bake(geometry, map->navBakeSettings(threads), error);
    if (!mesh) {
        std::fprintf(stderr, "antler-bake: %s: the navmesh bake failed: %s\n", mapFile.string().c_str(),
                     error.c_str());
        return 1;
    }
    const double bakeMs = millisecondsSince(bakeStart);
    std::error_code ec;
    std::filesystem::create_directories(outFile.parent_path(), ec);
    if (!mesh->saveFile(outFile, error)) {
        std::fprintf(stderr, "antler-bake: %s\n", error.c_str());
        return 1;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    std::printf(
        "antler-bake: %s: %zu trees, %zu rocks, %zu bushes; generated in %.0f ms; baked %d tiles, %d "
        "polygons "
        "in %.0f ms on %d threads; %s, %ju bytes\n",
        map->data().name.c_str(), map->scenery().trees.size(), map->scenery().rocks.size(),
        map->scenery().bushes.size(), generateMs, mesh->tileCount(), mesh->polygonCount(), bakeMs,
        threads > 0 ? threads : static_cast<int>(hardware), outFile.string().c_str(),
        static_cast<std::uintmax_t>(std::filesystem::file_size(outFile)));
    return 0;
}
