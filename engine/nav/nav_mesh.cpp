/*
 * Turns level geometry into a Detour navmesh and keeps it in a cache file between runs. Baking
 * spreads the tiles over threads, then adds them to the mesh on the calling thread; serialize
 * flattens the mesh to a header followed by size-prefixed tiles, and deserialize checks each layer
 * before Detour sees it. A fingerprint of the geometry and settings travels with the mesh, and
 * loadOrBake compares it to decide whether the cached file still matches. Throughout, failure is a
 * null or false result with the reason in the error string.
 */
#include "engine/nav/nav_mesh.h"

#include "engine/core/packed_file.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/nav/nav_detour_internal.h"
#include "engine/nav/nav_tile_baker_internal.h"

namespace engine {

namespace {

// Detour's 32-bit polygon references keep at least 10 bits for the salt that tells a reused
// tile slot from the old tile; the tile index and the polygon index share the other 22.
constexpr int kReferenceBits = 22;

constexpr char kMagic[4] = {'A', 'N', 'A', 'V'};
// Checked on load and also mixed into sourceKey, so raising it makes existing caches bake again.
constexpr std::uint32_t kFormatVersion = 1;

// FNV-1a over 8-byte words: fast enough for tens of megabytes, and any flipped or lost byte
// changes it.
class Fingerprint {
  public:
    // Twenty bytes mix as two words, four single bytes and then the size 20. Ending with the size
    // marks where one block stops, so moving bytes from one block to the next changes the result.
    void add(const void* data, size_t size) {
        auto* bytes = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            // Copied rather than cast, as the bytes need not be aligned for a 64-bit read.
            std::memcpy(&word, bytes + i, 8);
            mix(word);
        }
        for (; i < size; ++i) mix(bytes[i]);
        mix(size);
    }
    // Hashes the object's raw bytes, so T must have no padding, whose contents are unspecified.
    template <class T>
    void addValue(const T& v) {
        add(&v, sizeof v);
    }
    std::uint64_t value() const { return hash_; }

  private:
    void mix(std::uint64_t word) { hash_ = (hash_ ^ word) * 0x100000001b3ull; }
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Stored in the file byte for byte, so this struct's layout, Detour's params included, is the file
// format. Changing a field calls for a new kFormatVersion.
struct BlobHeader {
    char magic[4];
    std::uint32_t formatVersion;
    std::uint32_t detourVersion;
    std::uint32_t tileCount;
    // What the mesh was baked from, as sourceKey computes it; loadOrBake compares it with the
    // current geometry and settings.
    std::uint64_t sourceKey;
    std::uint64_t payloadFingerprint;
    float agentRadius;
    float agentHeight;
    dtNavMeshParams params;
};

// Covers the header (with the fingerprint field zeroed) and every byte after it.
std::uint64_t blobFingerprint(BlobHeader h, std::span<const std::uint8_t> blob) {
    // The writer hashes before the value exists and the reader after it is filled in; zeroing this
    // copy makes both hash the same bytes.
    h.payloadFingerprint = 0;
    Fingerprint f;
    f.add(&h, sizeof h);
    // The blob must be at least a header long. Its own header bytes are skipped because they are
    // still blank when serialize calls this.
    f.add(blob.data() + sizeof h, blob.size() - sizeof h);
    return f.value();
}

// Bits needed to number count items from 0: 1 item needs 0 bits, 100 need 7 (the highest index is
// 99), 128 need 7 and 129 need 8.
int bitsFor(int count) {
    return std::bit_width(static_cast<unsigned>(std::max(count, 1) - 1));
}

// Rounds up to a multiple of 4, the alignment of each section in a Detour tile: 5 becomes 8, and 8
// stays 8.
size_t align4(size_t n) {
    return (n + 3) & ~size_t{3};
}

// The size Detour lays a tile's data out to (dtCreateNavMeshData's layout, read back by addTile,
// which trusts the counts): a tile whose counts disagree with its size is refused before Detour
// reads it.
bool tileLayoutFits(const unsigned char* data, size_t size) {
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // A negative count would turn into a huge size_t in the sum below. The upper bound also keeps
    // 4 * detailTriCount, an int product, at 2^26 or less.
    if (std::any_of(std::begin(counts), std::end(counts), [](int c) { return c < 0 || c > (1 << 24); }))
        return false;
    size_t expected = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount) +
                      align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
                      align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                      align4(sizeof(float) * 3 * h.detailVertCount) + align4(4 * h.detailTriCount) +
                      align4(sizeof(dtBVNode) * h.bvNodeCount) +
                      align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    return expected == size;
}

// Reads one size-prefixed tile at `at` into the mesh and moves `at` past it.
bool addTileFrom(std::span<const std::uint8_t> blob, size_t& at, dtNavMesh& mesh) {
    std::uint32_t size = 0;
    // Relies on `at` never passing the end, or the unsigned subtraction would wrap. Comparing with
    // the bytes left also avoids the overflow that adding an untested size to `at` could bring.
    if (blob.size() - at < sizeof size) return false;
    std::memcpy(&size, blob.data() + at, sizeof size);
    at += sizeof size;
    if (blob.size() - at < size || !tileLayoutFits(blob.data() + at, size)) return false;
    // The tile needs its own block from Detour's allocator, because DT_TILE_FREE_DATA makes the
    // mesh release it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, blob.data() + at, size);
    at += size;
    if (dtStatusFailed(mesh.addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
        // A refused tile still belongs to the caller; the mesh takes ownership only on success.
        dtFree(data);
        return false;
    }
    return true;
}

// Threads share the work through one counter: each takes the next tile index and writes only to
// that slot of a vector sized beforehand, so the results need no lock. The first failure stops the
// others from taking further tiles, and the result is then empty.
std::vector<DetourTileData> bakeAllTiles(const NavTileBaker& baker, int threads, std::string& error) {
    int total = baker.tilesX() * baker.tilesZ();
    std::vector<DetourTileData> tiles(total);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    auto work = [&] {
        rcContext context(false);
        for (int i = next++; i < total && !failed; i = next++) {
            std::string tileError;
            // Tiles are numbered row by row along X: with 10 tiles across, index 23 is tile (3,
            // 2).
            tiles[i] = baker.bakeTile(i % baker.tilesX(), i / baker.tilesX(), context, tileError);
            if (tileError.empty()) continue;
            std::lock_guard lock(errorMutex);
            // Only the first thread to fail writes the message; later failures are dropped.
            if (!failed.exchange(true)) error = tileError;
        }
    };
    // hardware_concurrency may return 0, which the clamp raises to 1. There are never more workers
    // than tiles, and total must be at least 1 for the clamp's bounds to be in order.
    int workers =
        std::clamp(threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()), 1, total);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too: 4 workers mean 3 new threads.
    for (int i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so all must have finished before the
    // results are read or the function returns.
    for (std::thread& t : pool) t.join();
    if (failed) tiles.clear();
    return tiles;
}

}  // namespace

void NavMesh::DetourMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

NavMesh::~NavMesh() = default;

// The tile count decides how the reference bits are shared. With 100 tiles the index takes 7 bits,
// which leaves 15 for polygons: room for 128 tiles of up to 32768 polygons each.
std::unique_ptr<NavMesh> NavMesh::bake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                       std::string& error) {
    // The steps below signal failure by a non-empty message, so old text from the caller would
    // look like a failed bake.
    error.clear();
    NavTileBaker baker(geometry, settings, error);
    if (!error.empty()) return nullptr;
    int tileBits = bitsFor(baker.tilesX() * baker.tilesZ());
    // At this point no bit would be left to number the polygons within a tile.
    if (tileBits >= kReferenceBits) {
        error = "the map needs too many tiles (" + std::to_string(baker.tilesX() * baker.tilesZ()) +
                ") for 32-bit polygon references: use larger tiles";
        return nullptr;
    }
    std::vector<DetourTileData> tiles = bakeAllTiles(baker, settings.threads, error);
    if (!error.empty()) return nullptr;
    int maxPolygons = 1 << (kReferenceBits - tileBits);
    for (const DetourTileData& t : tiles) {
        if (t.polygons <= maxPolygons) continue;
        error = "a tile has " + std::to_string(t.polygons) + " polygons, more than the " +
                std::to_string(maxPolygons) +
                " that 32-bit references allow with this many tiles: use smaller tiles";
        return nullptr;
    }

    std::unique_ptr<NavMesh> out(new NavMesh);
    out->mesh_.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    toDetour(baker.origin(), params.orig);
    params.tileWidth = baker.tileWorldSize();
    params.tileHeight = baker.tileWorldSize();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = maxPolygons;
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(&params))) {
        error = "the navmesh could not be set up";
        return nullptr;
    }
    for (DetourTileData& t : tiles) {
        // A tile may come back without data and without an error; it is left out of the mesh.
        if (!t.data) continue;
        // Until addTile succeeds the tile's own pointer still frees the data, so the early return
        // leaks nothing. After success it has to let go, or the data would be freed twice.
        if (dtStatusFailed(out->mesh_->addTile(t.data.get(), t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            error = "a baked tile was refused by the navmesh";
            return nullptr;
        }
        static_cast<void>(t.data.release());  // the mesh frees it now
    }
    out->sourceKey_ = sourceKey(geometry, settings);
    out->agentRadius_ = settings.agentRadius;
    out->agentHeight_ = settings.agentHeight;
    return out;
}

int NavMesh::tileCount() const {
    // The const reference selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh& m = *mesh_;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        // Slots are allocated for maxTiles, a power of two in a baked mesh, so some may be empty;
        // those have no header.
        const dtMeshTile* t = m.getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

int NavMesh::polygonCount() const {
    const dtNavMesh& m = *mesh_;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

std::vector<std::uint8_t> NavMesh::serialize() const {
    const dtNavMesh& m = *mesh_;
    // Room for the header is reserved now and filled last, since the tile count and fingerprint
    // are known only once the tiles are in.
    std::vector<std::uint8_t> blob(sizeof(BlobHeader));
    std::uint32_t tiles = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (!t || !t->header || t->dataSize <= 0) continue;
        auto size = static_cast<std::uint32_t>(t->dataSize);
        size_t at = blob.size();
        blob.resize(at + sizeof size + size);
        std::memcpy(blob.data() + at, &size, sizeof size);
        std::memcpy(blob.data() + at + sizeof size, t->data, size);
        ++tiles;
    }
    BlobHeader h;
    std::memset(&h, 0, sizeof h);  // padding too, as the fingerprint covers the header's bytes
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.formatVersion = kFormatVersion;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.tileCount = tiles;
    h.sourceKey = sourceKey_;
    h.agentRadius = agentRadius_;
    h.agentHeight = agentHeight_;
    h.params = *m.getParams();
    h.payloadFingerprint = blobFingerprint(h, blob);
    std::memcpy(blob.data(), &h, sizeof h);
    return blob;
}

// The checks run from cheap to deep: length before the header is copied, magic and versions before
// the fingerprint, and the fingerprint before Detour gets the parameters or tiles.
std::unique_ptr<NavMesh> NavMesh::deserialize(std::span<const std::uint8_t> blob, std::string& error) {
    error.clear();
    BlobHeader h;
    if (blob.size() < sizeof h) {
        error = "the navmesh blob is too short";
        return nullptr;
    }
    std::memcpy(&h, blob.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.formatVersion != kFormatVersion ||
        h.detourVersion != DT_NAVMESH_VERSION) {
        error = "the blob is not a navmesh of this format version";
        return nullptr;
    }
    if (blobFingerprint(h, blob) != h.payloadFingerprint) {
        error = "the navmesh blob is corrupt";
        return nullptr;
    }
    std::unique_ptr<NavMesh> out(new NavMesh);
    out->mesh_.reset(dtAllocNavMesh());
    // The upper bound keeps init from allocating slots for an absurd tile count; bake itself stays
    // below it, as it refuses 22 or more tile bits.
    bool sane = h.params.maxTiles > 0 && h.params.maxTiles <= (1 << kReferenceBits) &&
                h.tileCount <= static_cast<std::uint32_t>(h.params.maxTiles);
    if (!out->mesh_ || !sane || dtStatusFailed(out->mesh_->init(&h.params))) {
        error = "the navmesh blob's parameters are invalid";
        return nullptr;
    }
    size_t at = sizeof h;
    for (std::uint32_t i = 0; i < h.tileCount; ++i) {
        if (!addTileFrom(blob, at, *out->mesh_)) {
            error = "the navmesh blob's tile " + std::to_string(i) + " is damaged";
            return nullptr;
        }
    }
    // The tiles must use up the blob exactly, so a tile count lower than the tiles present is
    // caught here.
    if (at != blob.size()) {
        error = "the navmesh blob has bytes after its last tile";
        return nullptr;
    }
    out->sourceKey_ = h.sourceKey;
    out->agentRadius_ = h.agentRadius;
    out->agentHeight_ = h.agentHeight;
    return out;
}

// Writes a neighbouring file and renames it over the target, so a failed write leaves the old file
// as it was. Appending to the full path keeps both in one directory, as a rename cannot cross file
// systems.
bool NavMesh::saveFile(const std::filesystem::path& path, std::string& error) const {
    std::vector<std::uint8_t> blob = serialize();
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
        // This one test also covers a failed open or write, since the stream stays in its failed
        // state.
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        // Reuses ec, which is fine only because the message above has already been built from it.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::unique_ptr<NavMesh> NavMesh::loadFile(const std::filesystem::path& path, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> blob = PackedFile::read(path, error);
    if (!blob) return nullptr;
    auto mesh = deserialize(*blob, error);
    if (!mesh) error = path.string() + ": " + error;
    return mesh;
}

std::unique_ptr<NavMesh> NavMesh::loadOrBake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                             const std::filesystem::path& cachePath, std::string& error) {
    std::uint64_t key = sourceKey(geometry, settings);
    if (std::filesystem::exists(cachePath)) {
        auto cached = loadFile(cachePath, error);
        // Both a readable file and an equal key are needed; otherwise control falls through to a
        // fresh bake, which clears whatever error the load left.
        if (cached && cached->bakedFromKey() == key) return cached;
        Log::info("navmesh cache " + cachePath.string() + " is " + (cached ? "out of date" : "unreadable") +
                  ": baking again");
    }
    auto mesh = bake(geometry, settings, error);
    if (!mesh) return nullptr;
    std::string saveError;
    // A failed save is only a warning: the mesh in memory is complete, and the cost is another
    // bake next time.
    if (!mesh->saveFile(cachePath, saveError)) Log::warning("navmesh cache not written: " + saveError);
    return mesh;
}

// Everything that shapes the mesh has to be hashed here, or a cache made from the old value would
// pass as current. Order counts too: the same boxes listed differently give another key. The
// thread count is left out, as it changes only how the work is shared.
std::uint64_t NavMesh::sourceKey(const NavGeometry& g, const NavBakeSettings& s) {
    Fingerprint f;
    const NavTerrain& t = g.terrain;
    f.addValue(t.origin);
    f.addValue(t.width);
    f.addValue(t.depth);
    f.addValue(t.cellSize);
    f.add(t.heights.data(), t.heights.size() * sizeof(float));
    for (const NavBox& b : g.boxes) {
        f.addValue(b.center);
        f.addValue(b.halfExtents);
        f.addValue(b.yawDegrees);
        f.addValue(b.walkable);
    }
    for (const NavCylinder& c : g.cylinders) {
        f.addValue(c.base);
        f.addValue(c.radius);
        f.addValue(c.height);
        f.addValue(c.walkable);
    }
    for (const NavTriangleMesh& m : g.meshes) {
        f.add(m.vertices.data(), m.vertices.size() * sizeof(Vector3));
        f.add(m.indices.data(), m.indices.size() * sizeof(int));
        f.addValue(m.walkable);
    }
    const float numbers[] = {
        s.cellSize, s.cellHeight,    s.agentRadius,  s.agentHeight,          s.maxClimb,
        s.maxSlope, s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance, s.detailMaxError};
    f.add(numbers, sizeof numbers);
    // Including both versions makes a new file format or Detour tile format change the key as
    // well.
    const int counts[] = {s.tileSize, s.minRegionArea, s.mergeRegionArea, static_cast<int>(kFormatVersion),
                          DT_NAVMESH_VERSION};
    f.add(counts, sizeof counts);
    return f.value();
}

}  // namespace engine
