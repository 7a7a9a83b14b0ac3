/*
 * Draws human figures from a table of looks, each row giving colours and the functions that add
 * headwear, chest trim and a rifle. A look's name selects its row, the row's meshes are made once
 * and kept, and each figure gets its own objects that share them. Legs, arms and rifle all hang
 * directly on the body, so its drop, pitch and roll carry the whole figure. Posing overwrites
 * local transforms from rest values, so it can be repeated with any pose.
 */
#include "game/art/npc_model.h"

#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/math/quaternion.h"
#include "engine/render/mesh_builder.h"
#include "game/art/model_part.h"

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

// Where the parts hang, in their parent's space: the hips stand at leg length above the feet.
constexpr Vector3 kBodyAt{0, 0.95f, 0};
constexpr std::array<Vector3, 2> kLegAt{{{-0.1f, 0, 0}, {0.1f, 0, 0}}};
// The arm is 0.11 wide, so its inner face is at 0.28 - 0.055 = 0.225, just outside the shirt's
// side at 0.22.
constexpr std::array<Vector3, 2> kArmAt{{{-0.28f, 0.53f, 0}, {0.28f, 0.53f, 0}}};
// The rifle's grip at the hip, muzzle up and to the left, or at the shoulder, aimed ahead.
constexpr Vector3 kRifleCarryAt{0.02f, 0.1f, 0.36f};
// Euler angles in degrees, blended away to no turn at all as the rifle comes up to aim.
constexpr Vector3 kRifleCarryTurn{-30, -30, 0};
constexpr Vector3 kRifleAimAt{0.13f, 0.47f, 0.5f};

constexpr Color kSteel{0.16f, 0.16f, 0.17f};

/// One look: its clothes' colours and what it wears on its head, on its chest and in its hands.
struct Look {
    std::string_view name;
    // The rows of kLooks fill these by position and all eight are colours, so a reordered field
    // would silently recolour every look. The face colour covers the neck and whole head, while
    // skin is used just for the mask's eye slot; that is how the poacher gets a dark mask with a
    // lighter slot.
    Color shirt, patch, trousers, boots, face, skin, hands, hat;
    void (*headwear)(MeshBuilder&, const Look&);
    void (*trim)(MeshBuilder&, const Look&);
    void (*rifle)(MeshBuilder&);
};

void wideBrimmedHat(MeshBuilder& b, const Look& l) {
    b.setColor(l.hat).cylinder({0, 0.8f, 0}, 0.25f, 0.25f, 0.02f, 14);
    b.cylinder({0, 0.81f, 0}, 0.13f, 0.11f, 0.12f, 10);
    // The hat band is slightly wider than the crown (0.133 against 0.13), otherwise it would be
    // hidden inside it.
    b.setColor(l.boots).cylinder({0, 0.815f, 0}, 0.133f, 0.13f, 0.035f, 10);
}

void knitCapAndMask(MeshBuilder& b, const Look& l) {
    b.setColor(l.hat).sphere({0, 0.79f, 0}, {0.12f, 0.09f, 0.125f}, 10, 5);
    b.cylinder({0, 0.75f, 0}, 0.122f, 0.122f, 0.05f, 10);
    // The mask leaves a slot for the eyes.
    b.setColor(l.skin).box({0, 0.745f, 0.108f}, {0.13f, 0.035f, 0.03f});
}

// The shirt's front is at z 0.13. Pieces centred at 0.132 and 0.01 thick end at 0.137, so they
// stand 7 mm proud instead of sharing a plane with the cloth.
void badgeAndPockets(MeshBuilder& b, const Look& l) {
    b.setColor({0.9f, 0.75f, 0.2f}).box({-0.12f, 0.46f, 0.132f}, {0.06f, 0.07f, 0.01f});
    b.setColor(l.patch).box({0.12f, 0.43f, 0.132f}, {0.11f, 0.1f, 0.01f});
    b.box({-0.12f, 0.34f, 0.132f}, {0.11f, 0.1f, 0.01f});
}

void camouflage(MeshBuilder& b, const Look& l) {
    b.setColor(l.patch);
    // Two patches on the chest and two on the back, told apart by the sign of z.
    for (const Vector3& at : {Vector3{-0.1f, 0.45f, 0.132f}, Vector3{0.08f, 0.28f, 0.132f},
                              Vector3{0.13f, 0.5f, -0.132f}, Vector3{-0.09f, 0.22f, -0.132f}}) {
        b.box(at, {0.14f, 0.1f, 0.01f});
    }
}

void woodStockRifle(MeshBuilder& b) {
    const Color wood{0.45f, 0.27f, 0.13f};
    b.setColor(wood).box({0, -0.03f, -0.2f}, {0.05f, 0.11f, 0.32f});
    b.box({0, 0, 0.33f}, {0.05f, 0.05f, 0.26f});
    b.setColor(kSteel).box({0, 0.02f, 0.08f}, {0.05f, 0.07f, 0.3f});
    // Cylinders are built along Y; the 90 degree pitch lays the barrel along +Z, from 0.2 to 0.75,
    // which is the way the rifle points.
    b.place({0, 0.03f, 0.2f}, Quaternion::euler(90, 0, 0)).cylinder({}, 0.015f, 0.015f, 0.55f, 6);
    b.setTransform({});
}

void scopedRifle(MeshBuilder& b) {
    b.setColor({0.1f, 0.1f, 0.09f}).box({0, -0.03f, -0.2f}, {0.05f, 0.12f, 0.32f});
    b.box({0, 0, 0.3f}, {0.055f, 0.06f, 0.3f});
    b.setColor(kSteel).box({0, 0.02f, 0.08f}, {0.05f, 0.07f, 0.3f});
    b.place({0, 0.03f, 0.2f}, Quaternion::euler(90, 0, 0)).cylinder({}, 0.016f, 0.014f, 0.6f, 6);
    // This place replaces the barrel's transform, so the scope's position is again measured from
    // the rifle's origin: 0.09 up, running from z -0.06 to 0.24.
    b.place({0, 0.09f, -0.06f}, Quaternion::euler(90, 0, 0)).cylinder({}, 0.026f, 0.026f, 0.3f, 8);
    b.setTransform({});
}

// clang-format off
const Look kLooks[] = {
    {"ranger",  {0.66f, 0.58f, 0.38f}, {0.52f, 0.45f, 0.28f}, {0.2f, 0.29f, 0.18f}, {0.2f, 0.14f, 0.09f},
                {0.8f, 0.62f, 0.48f}, {0.8f, 0.62f, 0.48f}, {0.8f, 0.62f, 0.48f}, {0.52f, 0.4f, 0.24f},
                wideBrimmedHat, badgeAndPockets, woodStockRifle},
    {"poacher", {0.27f, 0.24f, 0.17f}, {0.16f, 0.19f, 0.11f}, {0.17f, 0.17f, 0.16f}, {0.08f, 0.07f, 0.06f},
                {0.1f, 0.1f, 0.1f},   {0.78f, 0.6f, 0.46f}, {0.1f, 0.1f, 0.1f},   {0.12f, 0.12f, 0.12f},
                knitCapAndMask, camouflage, scopedRifle},
};
// clang-format on

std::shared_ptr<const engine::Mesh> bodyMesh(const Look& l) {
    // Torso, head and headwear form one mesh, so the head cannot turn apart from the body. The
    // origin is at the hips.
    MeshBuilder b;
    b.setColor(l.trousers).box({0, -0.02f, 0}, {0.36f, 0.2f, 0.22f});
    b.setColor(l.boots).box({0, 0.08f, 0}, {0.38f, 0.06f, 0.24f});
    b.setColor(l.shirt).box({0, 0.34f, 0}, {0.44f, 0.48f, 0.26f});
    b.sphere({0, 0.55f, 0}, {0.25f, 0.06f, 0.13f}, 10, 4);
    b.setColor(l.face).cylinder({0, 0.56f, 0}, 0.06f, 0.06f, 0.1f, 8);
    b.sphere({0, 0.73f, 0.01f}, {0.11f, 0.13f, 0.12f}, 10, 6);
    b.box({0, 0.72f, 0.12f}, {0.03f, 0.05f, 0.04f});
    l.headwear(b, l);
    // Set after the headwear because that function leaves its own colour behind. The trim
    // functions likewise choose their colour before drawing.
    b.setColor({0.08f, 0.07f, 0.06f});
    for (float side : {-1.0f, 1.0f}) b.sphere({side * 0.045f, 0.75f, 0.118f}, {0.018f, 0.014f, 0.01f}, 5, 3);
    l.trim(b, l);
    return b.build(std::string(l.name) + " body");
}

// The boot's underside is at -0.89 - 0.06 = -0.95, the negative of the hips' height in kBodyAt, so
// a straight leg stands exactly on the ground. Change the two together.
std::shared_ptr<const engine::Mesh> legMesh(const Look& l) {
    MeshBuilder b;
    b.setColor(l.trousers).box({0, -0.42f, 0}, {0.15f, 0.84f, 0.17f});
    b.setColor(l.boots).box({0, -0.89f, 0.04f}, {0.14f, 0.12f, 0.26f});
    return b.build(std::string(l.name) + " leg");
}

// Hangs straight down from the shoulder at the origin, so armPitch and armRoll swing it there.
std::shared_ptr<const engine::Mesh> armMesh(const Look& l) {
    MeshBuilder b;
    b.setColor(l.shirt).box({0, -0.27f, 0}, {0.11f, 0.56f, 0.12f});
    b.setColor(l.hands).box({0, -0.6f, 0}, {0.08f, 0.1f, 0.09f});
    return b.build(std::string(l.name) + " arm");
}

std::shared_ptr<const engine::Mesh> rifleMesh(const Look& l) {
    MeshBuilder b;
    l.rifle(b);
    return b.build(std::string(l.name) + " rifle");
}

struct Meshes {
    std::shared_ptr<const engine::Mesh> body, leg, arm, rifle;
};

// Exact, case-sensitive match. The result points into kLooks itself, which meshesOf needs to work
// out the row.
const Look* lookNamed(std::string_view name) {
    for (const Look& l : kLooks) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

// Built on first use, then shared by every NPC of the look: all of them draw in four batches.
const Meshes& meshesOf(const Look& l) {
    static std::array<std::optional<Meshes>, std::size(kLooks)> made;
    // The row number comes from the look's address, so l must be an element of kLooks and never a
    // copy; the poacher gives 1. The slots are static, so the returned reference stays valid.
    auto& m = made[static_cast<size_t>(&l - kLooks)];
    if (!m) m = Meshes{bodyMesh(l), legMesh(l), armMesh(l), rifleMesh(l)};
    return *m;
}

}  // namespace

bool NpcModel::hasLook(std::string_view look) {
    return lookNamed(look) != nullptr;
}

NpcParts NpcModel::build(engine::Runtime& runtime, const std::string& name, std::string_view look,
                         engine::Transform* parent) {
    const Look* l = lookNamed(look);
    if (!l) {
        // An unknown look still produces a figure. The names in this message are written by hand
        // and need extending with each new row of kLooks.
        engine::Log::warning("NpcModel: no look \"" + std::string(look) + "\" (ranger, poacher); \"" + name +
                             "\" is drawn as a " + kDefaultLook);
        // kDefaultLook has to name a row of kLooks, since l is dereferenced next.
        l = lookNamed(kDefaultLook);
    }
    const Meshes& m = meshesOf(*l);
    NpcParts p;
    p.root = &runtime.createEntity(name, parent);
    p.body = &ModelPart::build(runtime, kBody, p.root->transform(), kBodyAt, m.body);
    for (size_t i = 0; i < 2; ++i) {
        p.legs[i] = &ModelPart::build(runtime, kLegs[i], p.body->transform(), kLegAt[i], m.leg);
        p.arms[i] = &ModelPart::build(runtime, kArms[i], p.body->transform(), kArmAt[i], m.arm);
    }
    // The rifle hangs on the body, not on a hand, so arm angles and aim must be posed to agree.
    p.rifle = &ModelPart::build(runtime, kRifle, p.body->transform(), kRifleCarryAt, m.rifle);
    // Parts are created with a position only; this first pose also gives the rifle its carrying
    // turn.
    apply(p, NpcPose::forClip("idle", 0));
    return p;
}

NpcParts NpcModel::find(engine::Entity& root) {
    NpcParts p;
    p.root = &root;
    p.body = ModelPart::find(&root, kBody);
    // Legs and arms are looked up from the body, so without a body they all read as null, and
    // apply skips them.
    for (size_t i = 0; i < 2; ++i) {
        p.legs[i] = ModelPart::find(p.body, kLegs[i]);
        p.arms[i] = ModelPart::find(p.body, kArms[i]);
    }
    p.rifle = ModelPart::find(p.body, kRifle);
    return p;
}

void NpcModel::apply(const NpcParts& p, const NpcPose& pose) {
    if (p.body) {
        p.body->transform().setLocalPosition(kBodyAt - Vector3{0, pose.bodyDrop, 0});
        p.body->transform().setLocalRotation(Quaternion::euler(pose.bodyPitch, 0, pose.bodyRoll));
    }
    for (size_t i = 0; i < 2; ++i) {
        if (p.legs[i]) p.legs[i]->transform().setLocalRotation(Quaternion::euler(pose.legPitch[i], 0, 0));
        if (p.arms[i]) {
            p.arms[i]->transform().setLocalRotation(Quaternion::euler(pose.armPitch[i], 0, pose.armRoll[i]));
        }
    }
    if (p.rifle) {
        // An aim of 0 carries the rifle at the hip and 1 holds it at the shoulder, pointing along
        // the body's +Z. Halfway, at 0.5, the grip is at (0.075, 0.285, 0.43) with the turn half
        // undone.
        p.rifle->transform().setLocalPosition(kRifleCarryAt + (kRifleAimAt - kRifleCarryAt) * pose.aim);
        p.rifle->transform().setLocalRotation(
            Quaternion::slerp(Quaternion::euler(kRifleCarryTurn), Quaternion::identity(), pose.aim));
    }
}
