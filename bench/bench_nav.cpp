// Navigation: our crowd step against the raw DetourCrowd step beneath it, and the bake and load
// times of a full-size map's navmesh.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/packed_file.h"
#include "engine/core/packed_file_writer.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"

namespace {

using engine::NavGeometry;
using engine::NavMesh;
using engine::PackedFile;
using engine::PackedFileWriter;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

// Rolling hills with trees and rocks, `size` metres square, a height sample every metre.
NavGeometry hillsWithTrees(float size) {
    NavGeometry g;
    engine::NavTerrain& t = g.terrain;
    // Samples sit on both edges, so there is one more than the metres: 200 m gives 201 samples and
    // 200 cells a side.
    t.width = t.depth = static_cast<int>(size) + 1;
    t.cellSize = 1;
    t.heights.resize(static_cast<size_t>(t.width) * t.depth);
    for (int z = 0; z < t.depth; ++z) {
        for (int x = 0; x < t.width; ++x) {
            // Rows run along x. The two waves add up to at most 12 + 2, so heights stay between
            // -14 and 14 m, which the search reach in trips() depends on.
            t.heights[static_cast<size_t>(z) * t.width + x] =
                12 * std::sin(x / 41.0f) * std::cos(z / 53.0f) + 2 * std::sin(x / 5.3f + z / 7.1f);
        }
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(5, size - 5), turn(0, 180);
    // One tree to 500 square metres and one rock to five trees: 80 and 16 on the 200 m map, 500
    // and 100 on the 500 m one.
    int trees = static_cast<int>(size * size / 500), rocks = trees / 5;
    for (int i = 0; i < trees; ++i) {
        Vector3 at = t.sample(static_cast<int>(where(random)), static_cast<int>(where(random)));
        g.cylinders.push_back({at - Vector3(0, 1, 0), 0.3f, 8});
    }
    for (int i = 0; i < rocks; ++i) {
        Vector3 at = t.sample(static_cast<int>(where(random)), static_cast<int>(where(random)));
        g.boxes.push_back({at, {1.5f, 1.2f, 1.0f}, turn(random)});
    }
    return g;
}

// Baked on the first call and shared from then on, so both crowds walk the very same mesh. The
// benchmarks call it while setting up, which keeps the bake out of their timed loops.
std::shared_ptr<const NavMesh> crowdMap() {
    static std::shared_ptr<const NavMesh> mesh = [] {
        std::string error;
        std::shared_ptr<const NavMesh> m = NavMesh::bake(hillsWithTrees(200), {}, error);
        if (!m) std::abort();
        return m;
    }();
    return mesh;
}

// The same starts and goals for both benchmarks: agents cross the map 50 to 80 m.
struct Trip {
    Vector3 from, to;
};
// Draws random pairs until enough have both ends on the mesh. The world needs its mesh set first,
// and one with walkable ground, or the loop would not end. The fixed seed gives both benchmarks
// the same list for the same count.
std::vector<Trip> trips(const engine::NavWorld& world, int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> where(20, 180), far(50, 80), angle(0, 6.283f);
    std::vector<Trip> out;
    while (static_cast<int>(out.size()) < count) {
        Vector3 from(where(random), 0, where(random));
        float a = angle(random), d = far(random);
        // Keeps the goal 5 m inside the map's edge, which can shorten a trip: from x = 180 heading
        // straight along x, 80 m would reach 260 and is cut to 195, leaving 15 m.
        Vector3 to(std::clamp(from.x + d * std::cos(a), 5.0f, 195.0f), 0,
                   std::clamp(from.z + d * std::sin(a), 5.0f, 195.0f));
        // Both points are at height 0 while the ground may lie up to 14 m above or below, so the
        // reach of 15 has to exceed the hills' height. A pair with either end unplaced is drawn
        // again.
        auto f = world.samplePosition(from + Vector3(0, 0, 0), 15), t = world.samplePosition(to, 15);
        if (f && t) out.push_back({f->position, t->position});
    }
    return out;
}

void BM_CrowdStepOurs(benchmark::State& state) {
    engine::Runtime rt;
    auto& world = rt.addSystem(std::make_unique<engine::NavWorld>());
    world.setNavMesh(crowdMap());
    for (const Trip& trip : trips(world, static_cast<int>(state.range(0)))) {
        engine::Entity& e = rt.createEntity("agent");
        e.transform().setPosition(trip.from);
        e.addComponent<engine::NavAgent>().setDestination(trip.to);
    }
    // Times the runtime's whole step, so the gap to the raw crowd includes the runtime's own
    // overhead.
    for (auto _ : state) rt.step(kFrame);
    state.counters["on_mesh"] = world.agentsOnMesh();
}

void BM_CrowdStepRawDetour(benchmark::State& state) {
    // This world only places the trips' ends on the mesh; it is never stepped, so it adds nothing
    // to the timed loop.
    engine::NavWorld sampler;
    sampler.setNavMesh(crowdMap());
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    // Room for 512 agents covers the largest run of 500. addAgent returns -1 once the crowd is
    // full, so a larger Arg needs a larger number here.
    crowd->init(512, 1.5f, crowdMap()->detour());
    crowd->getEditableFilter(0)->setIncludeFlags(0x01);
    const float extents[3] = {2, 3, 2};
    for (const Trip& trip : trips(sampler, static_cast<int>(state.range(0)))) {
        // Zeroed first, so the fields not set below are 0, among them the query filter index: that
        // selects filter 0, whose flags are set above.
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2;
        p.maxAcceleration = 8;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = p.radius * 12;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 3;
        float from[3] = {trip.from.x, trip.from.y, trip.from.z}, to[3] = {trip.to.x, trip.to.y, trip.to.z};
        int index = crowd->addAgent(from, &p);
        dtPolyRef ref = 0;
        float onMesh[3];
        // A move request needs the goal's polygon reference as well as its point, so the goal is
        // looked up again. It came from samplePosition, so a small search box is enough.
        crowd->getNavMeshQuery()->findNearestPoly(to, extents, crowd->getFilter(0), &ref, onMesh);
        crowd->requestMoveTarget(index, ref, onMesh);
    }
    for (auto _ : state) crowd->update(kFrame, nullptr);
}

// Both run the same 600 frames (10 s of walking) of the same agents, so their work is the same.
BENCHMARK(BM_CrowdStepOurs)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdStepRawDetour)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

const NavGeometry& bigMap() {
    static const NavGeometry g = hillsWithTrees(500);
    return g;
}

// A 500 x 500 m map at 0.3 m cells in 32-cell tiles, on 1 thread and on every hardware thread.
void BM_Bake500m(benchmark::State& state) {
    engine::NavBakeSettings s;
    s.threads = static_cast<int>(state.range(0));
    std::unique_ptr<NavMesh> mesh;
    for (auto _ : state) {
        std::string error;
        mesh = NavMesh::bake(bigMap(), s, error);
        if (!mesh) state.SkipWithError(error.c_str());
    }
    // Filled in after the loop so that serialising the mesh is not timed.
    if (mesh) {
        state.counters["tiles"] = mesh->tileCount();
        state.counters["polygons"] = mesh->polygonCount();
        state.counters["blob_MB"] = static_cast<double>(mesh->serialize().size()) / 1e6;
    }
}
BENCHMARK(BM_Bake500m)
    ->Arg(1)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Iterations(1)
    ->Repetitions(2)
    ->Unit(benchmark::kMillisecond);

std::filesystem::path savedBigMap() {
    static const std::filesystem::path path = [] {
        // The process id keeps two runs at once from writing to the same file.
        auto p =
            std::filesystem::temp_directory_path() / ("bench_nav_" + std::to_string(::getpid()) + ".nav");
        std::string error;
        auto mesh = NavMesh::bake(bigMap(), {}, error);
        if (!mesh || !mesh->saveFile(p, error)) std::abort();
        return p;
    }();
    return path;
}

void BM_Load500mFromFile(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMesh::loadFile(savedBigMap(), error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
    std::filesystem::remove(savedBigMap());
}
BENCHMARK(BM_Load500mFromFile)->Iterations(10)->Unit(benchmark::kMillisecond);

// The wooded map's own navmesh, as antler-bake wrote it during the build: what a gameplay
// scene load spends on navigation.
void BM_LoadGameMapNavMesh(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        // The mesh is freed at the end of each pass, so the time includes freeing it.
        auto mesh = NavMesh::loadFile(ANTLER_NAVMESH_FILE, error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_LoadGameMapNavMesh)->Iterations(10)->Unit(benchmark::kMillisecond);

// The same mesh from a packed copy, as the web build downloads it: what unpacking costs.
void BM_LoadGameMapNavMeshPacked(benchmark::State& state) {
    std::string error;
    // The packed copy is made before the loop, so only loading it is timed; if reading or packing
    // fails, the benchmark is skipped with the error.
    const auto raw = PackedFile::read(ANTLER_NAVMESH_FILE, error);
    const auto path = std::filesystem::temp_directory_path() / ("bench_nav_packed_" + std::to_string(::getpid()) + ".nav");
    if (!raw || !PackedFileWriter::write(path, *raw, error)) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        auto mesh = NavMesh::loadFile(path, error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadGameMapNavMeshPacked)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
