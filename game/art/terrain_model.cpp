#include "game/art/terrain_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace {

using engine::Color;
using engine::Vector3;

// How far above the water the bank stays wet mud, and over how many metres it dries.
constexpr float kMudBand = 0.6f, kMudFade = 0.8f;

// Ground steeper than this (1 - the normal's height) is bare earth going to stone.
constexpr float kEarthSlope = 0.35f;

// How wet the bank is at p: 1 in the mud at the water, 0 once it has dried.
float wetness(Vector3 p, float shoreLevel) {
    return std::clamp((shoreLevel + kMudBand + kMudFade - p.y) / kMudFade, 0.0f, 1.0f);
}

Color groundColour(Vector3 p, Vector3 n, float shoreLevel) {
    constexpr Color kGrass{0.33f, 0.46f, 0.20f}, kDryGrass{0.50f, 0.52f, 0.27f}, kEarth{0.42f, 0.33f, 0.22f},
        kStone{0.46f, 0.45f, 0.42f}, kMud{0.27f, 0.21f, 0.15f};
    const float wet = wetness(p, shoreLevel);
    if (wet > 0) return Color::lerp(groundColour(p, n, -1e30f), kMud, wet);
    // Cheap value noise from the position: patches of dry grass break up the green.
    const float patch =
        0.5f + 0.5f * std::sin(p.x * 0.11f + std::sin(p.z * 0.07f) * 2.0f) * std::cos(p.z * 0.09f);
    const Color flat = Color::lerp(kGrass, kDryGrass, patch * 0.7f);
    const float steep = 1.0f - n.y;
    if (steep > kEarthSlope) return Color::lerp(kEarth, kStone, (steep - kEarthSlope) * 3.0f);
    return Color::lerp(flat, kEarth, steep / kEarthSlope * 0.8f);
}

}  // namespace

float TerrainHeights::heightAt(float x, float z) const {
    if (columns < 1 || rows < 1 || heights.empty()) return origin.y;
    const float gx = std::clamp((x - origin.x) / cellSize, 0.0f, static_cast<float>(columns - 1));
    const float gz = std::clamp((z - origin.z) / cellSize, 0.0f, static_cast<float>(rows - 1));
    const int x0 = std::min(static_cast<int>(gx), columns - 2 < 0 ? 0 : columns - 2);
    const int z0 = std::min(static_cast<int>(gz), rows - 2 < 0 ? 0 : rows - 2);
    const int x1 = std::min(x0 + 1, columns - 1), z1 = std::min(z0 + 1, rows - 1);
    const auto h = [&](int cx, int cz) { return heights[static_cast<size_t>(cz * columns + cx)]; };
    const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    const float south = h(x0, z0) + (h(x1, z0) - h(x0, z0)) * fx;
    const float north = h(x0, z1) + (h(x1, z1) - h(x0, z1)) * fx;
    return origin.y + south + (north - south) * fz;
}

float TerrainModel::grassShare(Vector3 p, Vector3 n, float shoreLevel) {
    const float steep = 1.0f - n.y;
    if (steep > kEarthSlope) return 0;
    return (1 - wetness(p, shoreLevel)) * (1 - steep / kEarthSlope * 0.8f);
}

std::shared_ptr<const engine::Material> TerrainModel::groundMaterial() {
    static const auto m = engine::makeMaterial({.name = "ground", .detail = 0.55f});
    return m;
}

engine::Entity& TerrainModel::build(engine::Runtime& runtime, const TerrainHeights& t, int chunkCells) {
    engine::Entity& root = runtime.createEntity("Terrain");
    buildChunks(runtime, root.transform(), t, chunkCells);
    return root;
}

std::shared_ptr<const engine::Mesh> TerrainModel::chunkMesh(const TerrainHeights& t, int cx, int cz,
                                                            int columns, int rows, int stride,
                                                            const std::string& name) {
    std::vector<float> heights;
    const int sampledColumns = (columns - 1) / stride + 1, sampledRows = (rows - 1) / stride + 1;
    heights.reserve(static_cast<size_t>(sampledColumns * sampledRows));
    for (int z = 0; z < rows; z += stride) {
        for (int x = 0; x < columns; x += stride) {
            heights.push_back(t.heights[static_cast<size_t>((cz + z) * t.columns + cx + x)]);
        }
    }
    const Vector3 origin =
        t.origin + Vector3{static_cast<float>(cx) * t.cellSize, 0, static_cast<float>(cz) * t.cellSize};
    engine::MeshBuilder b;
    b.heightfield(heights, sampledColumns, sampledRows, origin, t.cellSize * static_cast<float>(stride),
                  [&t](Vector3 p, Vector3 n) { return groundColour(p, n, t.shoreLevel); });
    // Only drawn: the window frees its vertices once the GPU has them (over 4 MB for the map).
    return b.build(name, true);
}

void TerrainModel::buildChunks(engine::Runtime& runtime, engine::Transform& parent, const TerrainHeights& t,
                               int chunkCells, float lowDetailDistance, float coarserAtShare) {
    chunkCells = std::max(chunkCells, 1);
    for (int cz = 0; cz + 1 < t.rows; cz += chunkCells) {
        for (int cx = 0; cx + 1 < t.columns; cx += chunkCells) {
            // Chunks share their edge samples so no seam opens between them.
            const int columns = std::min(chunkCells + 1, t.columns - cx),
                      rows = std::min(chunkCells + 1, t.rows - cz);
            const std::string name =
                "Terrain " + std::to_string(cx / chunkCells) + "," + std::to_string(cz / chunkCells);
            // Every second (fourth) sample far off, where the fog softens the ground: only for
            // chunks whose sides divide evenly, so the coarse mesh keeps the chunk's edges.
            const auto divides = [&](int stride) {
                return (columns - 1) % stride == 0 && (rows - 1) % stride == 0 && columns > stride &&
                       rows > stride;
            };
            engine::Entity& chunk = runtime.createEntity(name, &parent);
            chunk.addComponentWith<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
                r.mesh = chunkMesh(t, cx, cz, columns, rows, 1, name);
                r.material = groundMaterial();
                // The ground takes the shadows; hills throwing their own would cost a pass over
                // the whole map for little to see under a high sun.
                r.castShadows = false;
                if (lowDetailDistance <= 0 || !divides(2)) return;
                r.lowDetailMesh = chunkMesh(t, cx, cz, columns, rows, 2, name + " far");
                r.lowDetailDistance = lowDetailDistance;
                r.coarserAtShare = coarserAtShare;
                if (!divides(4)) return;
                r.lowestDetailMesh = chunkMesh(t, cx, cz, columns, rows, 4, name + " farthest");
                r.lowestDetailDistance = lowDetailDistance * 4;
            });
        }
    }
}
