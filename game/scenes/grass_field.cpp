/*
 * Keeps the ground-cover cells round the eye grown and turns them into two instance lists, tufts
 * and flowers. Waking sizes a fixed pool of slots and makes both sets, whose draw hook calls
 * gatherRound with the eye. That empties both lists, regrows slots if the eye has entered another
 * cell, then lays out the plants in reach at their present size. The scatter must be set by then,
 * or nothing is gathered.
 */
#include "game/scenes/grass_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_instances.h"
#include "game/art/prop_models.h"

using engine::Matrix4;
using engine::Vector3;

namespace {

constexpr float kCell = GrassScatter::kCellSize;
/// Cells either side of the viewer's own that can come within reach.
constexpr int kCellsOut = static_cast<int>(GrassField::kReach / kCell) + 1;
/// The tallest plant, in metres, for the cells' spheres.
constexpr float kTallest = 0.8f;

/// Metres from the plan point (x, z) to the nearest point of cell (cx, cz).
float planDistanceToCell(float x, float z, int cx, int cz) {
    // Zero inside the cell's span, else the distance to its nearer side: cell 2 spans 16 to 24, so
    // 10 gives 6, 20 gives 0 and 27 gives 3.
    const auto gap = [](float v, int c) {
        const float lo = static_cast<float>(c) * kCell;
        return std::max({lo - v, 0.0f, v - (lo + kCell)});
    };
    return std::hypot(gap(x, cx), gap(z, cz));
}

/// The end of a plant's reach by its rank: most end not far past the full reach, a few go on
/// to kReach, so the far rings, which hold the most ground and show each plant smallest, hold
/// few of them.
float reachOf(float rank) {
    // Squaring pulls the middle ranks inwards: rank 0 reaches 40 metres, rank 0.5 reaches 12 + 28
    // * 0.25 = 19, rank 1 reaches 12.
    const float keep = 1 - rank;
    return GrassField::kFullReach + (GrassField::kReach - GrassField::kFullReach) * keep * keep;
}

// Leaves the translation column alone, so a plant shrinks towards its foot and stays where it
// stands.
Matrix4 scaled(const Matrix4& pose, float s) {
    Matrix4 m = pose;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) m.at(row, column) *= s;
    }
    return m;
}

}  // namespace

float GrassField::sizeAt(float distance, float rank) {
    // Rank 0.5 ends at 19 metres: at 17 t is 0.5 and the plant shows at half size, at 15 or nearer
    // at full size.
    const float t = std::clamp((reachOf(rank) - distance) / kShrink, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

bool GrassField::withinReach(int dx, int dz) {
    // Anywhere in its own cell the viewer is at least this far from the other cell.
    const auto gap = [](int d) { return static_cast<float>(std::max(std::abs(d) - 1, 0)) * kCell; };
    // Offsets of 5 and 3 cells leave gaps of 32 and 16 metres, about 35.8, and count; 5 and 4
    // leave exactly 40 and do not.
    return std::hypot(gap(dx), gap(dz)) < kReach;
}

void GrassField::onWake() {
    int needed = 0;
    for (int dz = -kCellsOut; dz <= kCellsOut; ++dz) {
        for (int dx = -kCellsOut; dx <= kCellsOut; ++dx) needed += withinReach(dx, dz) ? 1 : 0;
    }
    // One slot for each offset in reach, 109 with these constants, so regrow can house every cell
    // it wants without enlarging the pool.
    slots_.resize(static_cast<size_t>(needed));
    for (Slot& s : slots_) {
        s.plants.reserve(GrassScatter::kMostPlantsInACell);
        s.poses.reserve(GrassScatter::kMostPlantsInACell);
    }
    // Either set might have to take every plant, so each reserves for the whole pool, 109 * 81 =
    // 8829 instances.
    const size_t most = slots_.size() * GrassScatter::kMostPlantsInACell;
    const engine::Handle<GrassField> self = this;
    const auto set = [&](const char* name, std::shared_ptr<const engine::Mesh> mesh) {
        engine::Entity& e = runtime().createEntity(name, &transform());
        return &e.addComponentWith<engine::MeshInstances>([&](engine::MeshInstances& m) {
            m.mesh = std::move(mesh);
            m.material = PropModels::groundCoverMaterial();
            m.instances.reserve(most);
            m.groups.reserve(slots_.size());
            m.beforeDraw = [self](Vector3 eye) {
                if (self) self->gatherRound(eye);
            };
        });
    };
    tufts_ = set("Grass Tufts", PropModels::grassTuft());
    flowers_ = set("Meadow Flowers", PropModels::meadowFlowers());
}

int GrassField::grownCells() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.grown; }));
}

size_t GrassField::storageBytes() const {
    // Counts capacity, not size, so any growth past the reserves shows up here.
    size_t bytes = slots_.capacity() * sizeof(Slot);
    for (const Slot& s : slots_) bytes += s.plants.capacity() * sizeof(GrassPlant) + s.poses.capacity() * sizeof(Matrix4);
    for (const engine::MeshInstances* m : {tufts_.get(), flowers_.get()}) {
        if (m) bytes += m->instances.capacity() * sizeof(Matrix4) + m->groups.capacity() * sizeof(m->groups[0]);
    }
    return bytes;
}

void GrassField::regrow(int centreX, int centreZ) {
    // Slots left behind must be released before the search below, which fills only slots that are
    // not grown.
    for (Slot& s : slots_) s.grown = s.grown && withinReach(s.cx - centreX, s.cz - centreZ);
    for (int dz = -kCellsOut; dz <= kCellsOut; ++dz) {
        for (int dx = -kCellsOut; dx <= kCellsOut; ++dx) {
            if (!withinReach(dx, dz)) continue;
            const int cx = centreX + dx, cz = centreZ + dz;
            const auto holds = [&](const Slot& s) { return s.grown && s.cx == cx && s.cz == cz; };
            // A cell still held keeps its plants and poses, so crossing into a neighbouring cell
            // grows just the newly reached ones.
            if (std::any_of(slots_.begin(), slots_.end(), holds)) continue;
            const auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.grown; });
            if (free == slots_.end()) return;
            Slot& s = *free;
            s.cx = cx;
            s.cz = cz;
            s.grown = true;
            scatter->grow(cx, cz, s.plants);
            s.poses.clear();
            // Inverted bounds, so the first plant sets both.
            s.low = 1e30f;
            s.high = -1e30f;
            for (const GrassPlant& p : s.plants) {
                s.poses.push_back(Matrix4::trs(p.position, engine::Quaternion::euler(0, p.yaw, 0), p.scale));
                s.low = std::min(s.low, p.position.y);
                s.high = std::max(s.high, p.position.y);
            }
        }
    }
}

void GrassField::layOut(Vector3 eye) {
    engine::MeshInstances& tufts = *tufts_;
    engine::MeshInstances& flowers = *flowers_;
    for (const Slot& s : slots_) {
        if (!s.grown) continue;
        const float near = planDistanceToCell(eye.x, eye.z, s.cx, s.cz);
        // Slots are kept for anywhere the eye may stand in its cell, so some lie out of reach of
        // where it stands now.
        if (near >= kReach) continue;
        tufts.beginGroup();
        flowers.beginGroup();
        for (size_t i = 0; i < s.plants.size(); ++i) {
            const GrassPlant& p = s.plants[i];
            // Lowest rank first: once one cannot reach this cell, none after it can.
            if (reachOf(p.rank) <= near || p.rank >= density) break;
            // Height counts here, so this distance is never less than the plan distance to the
            // cell, and the break above drops no plant that would show.
            const float size = sizeAt(Vector3::distance(eye, p.position), p.rank);
            if (size <= 0) continue;
            (p.flower ? flowers : tufts).addInstance(scaled(s.poses[i], size));
        }
        const Vector3 centre{(static_cast<float>(s.cx) + 0.5f) * kCell, (s.low + s.high + kTallest) * 0.5f,
                             (static_cast<float>(s.cz) + 0.5f) * kCell};
        // Half the cell's diagonal and half its height span: on flat ground, about 5.66 and 0.4
        // metres.
        const float radius = std::hypot(kCell * 0.5f * std::sqrt(2.0f), (s.high - s.low + kTallest) * 0.5f);
        tufts.endGroup(centre, radius);
        flowers.endGroup(centre, radius);
    }
}

void GrassField::gatherRound(Vector3 eye) {
    // Both sets call this before drawing, so the second call for the same eye and density must
    // leave the lists as they are.
    if (!tufts_ || !flowers_ || !scatter || (placed_ && eye == eye_ && density == laidDensity_)) return;
    tufts_->clear();
    flowers_->clear();
    const int cx = GrassScatter::cellOf(eye.x), cz = GrassScatter::cellOf(eye.z);
    // A density change or a move within the cell skips this and only lays the held plants out
    // again.
    if (!placed_ || cx != centreX_ || cz != centreZ_) {
        regrow(cx, cz);
        centreX_ = cx;
        centreZ_ = cz;
    }
    placed_ = true;
    eye_ = eye;
    laidDensity_ = density;
    layOut(eye);
}
