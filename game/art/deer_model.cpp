/*
 * Builds a jointed deer from simple solids and poses it. Two sets of meshes, near and far, are
 * made once and shared by all deer. The build step hangs them on a tree of entities: body under
 * root, legs and neck under body, head under neck, antlers under head. The lookup step collects
 * the same parts by name from an existing tree. Posing writes absolute local transforms computed
 * from the rest constants, so repeated poses never add up, and turning one joint carries
 * everything below it.
 */
#include "game/art/deer_model.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/math/quaternion.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/model_part.h"

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

constexpr Color kCoat{0.52f, 0.36f, 0.22f};
constexpr Color kPale{0.86f, 0.79f, 0.66f};
constexpr Color kDark{0.12f, 0.09f, 0.07f};
constexpr Color kAntler{0.84f, 0.78f, 0.64f};

// Where the parts hang, in their parent's space.
constexpr Vector3 kBodyAt{0, 1.05f, 0};
// Front pair first (z 0.5), then the hind pair, negative x first in each. The index is shared with
// kLegs and DeerPose::legPitch, so all three must keep the same order.
constexpr std::array<Vector3, 4> kLegAt{
    {{-0.15f, -0.08f, 0.5f}, {0.15f, -0.08f, 0.5f}, {-0.15f, -0.08f, -0.52f}, {0.15f, -0.08f, -0.52f}}};
constexpr Vector3 kNeckAt{0, 0.14f, 0.62f};
// Used both for the top of the neck mesh and for the point where the head hangs, so the two stay
// joined if it changes.
constexpr float kNeckLength = 0.55f;
// The neck leans forward at rest; the head turns back against it to look ahead.
constexpr float kNeckRest = 35;
constexpr Vector3 kAntlersAt{0, 0.17f, 0.0f};

struct Meshes {
    std::shared_ptr<const engine::Mesh> body, leg, neck, head, antlers;
};

// A far deer's parts: the same shapes round the same sizes with half the sides and rings (a
// quarter of the triangles), never fewer than `least`.
int sides(int full, bool far, int least = 3) {
    // The halving rounds down: 12 sides become 6, 5 sides become max(3, 2) = 3, and 3 rings with a
    // floor of 2 stay at 2 instead of dropping to 1.
    return far ? std::max(least, full / 2) : full;
}

std::shared_ptr<const engine::Mesh> bodyMesh(bool far) {
    MeshBuilder b;
    b.setColor(kCoat).sphere({0, 0, 0}, {0.27f, 0.32f, 0.78f}, sides(12, far), sides(8, far, 2));
    // The builder keeps its colour until the next setColor, so this chest is still coat-coloured.
    b.sphere({0, 0.0f, 0.42f}, {0.26f, 0.34f, 0.36f}, sides(10, far), sides(6, far, 2));
    b.setColor(kPale).sphere({0, -0.17f, 0}, {0.2f, 0.17f, 0.62f}, sides(10, far), sides(6, far, 2));
    b.sphere({0, 0.12f, -0.79f}, {0.06f, 0.1f, 0.05f}, sides(6, far), sides(4, far, 2));
    return b.build(far ? "deer body far" : "deer body");
}

std::shared_ptr<const engine::Mesh> legMesh(bool far) {
    MeshBuilder b;
    b.setColor(kCoat).sphere({0, -0.14f, 0}, {0.09f, 0.22f, 0.12f}, sides(8, far), sides(5, far, 2));
    // The leg hangs below its origin, the hip, so a pitch swings it from there. The hip is 1.05 -
    // 0.08 = 0.97 above the root, which puts the hoof centre, at -0.95, just above ground level.
    b.cylinder({0, -0.93f, 0}, 0.033f, 0.06f, 0.8f, sides(6, far));
    b.setColor(kDark).box({0, -0.95f, 0.01f}, {0.065f, 0.06f, 0.09f});
    return b.build(far ? "deer leg far" : "deer leg");
}

std::shared_ptr<const engine::Mesh> neckMesh(bool far) {
    MeshBuilder b;
    // Starts 0.05 below the joint so the neck stays sunk in the body as it turns.
    b.setColor(kCoat).cylinder({0, -0.05f, 0}, 0.13f, 0.08f, kNeckLength + 0.05f, sides(8, far));
    b.setColor(kPale).sphere({0, 0.25f, 0.06f}, {0.07f, 0.2f, 0.06f}, sides(6, far), sides(4, far, 2));
    return b.build(far ? "deer neck far" : "deer neck");
}

std::shared_ptr<const engine::Mesh> headMesh(bool far) {
    MeshBuilder b;
    b.setColor(kCoat).sphere({0, 0.08f, 0.04f}, {0.1f, 0.11f, 0.14f}, sides(10, far), sides(6, far, 2));
    b.sphere({0, 0.04f, 0.2f}, {0.065f, 0.07f, 0.13f}, sides(8, far), sides(5, far, 2));
    for (float side : {-1.0f, 1.0f}) {
        b.place({side * 0.1f, 0.18f, -0.02f}, Quaternion::euler(0, 0, side * -35));
        b.sphere({0, 0, 0}, {0.035f, 0.09f, 0.02f}, sides(6, far), sides(4, far, 2));
        // Back to head space; otherwise the eye would be placed in the tilted ear's frame.
        b.setTransform({});
        b.setColor(kDark).sphere({side * 0.082f, 0.11f, 0.12f}, {0.02f, 0.02f, 0.02f}, sides(5, far), sides(3, far, 2));
        // Restores the coat colour for the ear on the second pass.
        b.setColor(kCoat);
    }
    b.setColor(kDark).sphere({0, 0.05f, 0.32f}, {0.035f, 0.03f, 0.025f}, sides(6, far), sides(3, far, 2));
    return b.build(far ? "deer head far" : "deer head");
}

std::shared_ptr<const engine::Mesh> antlersMesh(bool far) {
    MeshBuilder b;
    b.setColor(kAntler);
    for (float side : {-1.0f, 1.0f}) {
        // A main beam sweeping up, out and forward, with three tines off it.
        b.place({side * 0.05f, 0, 0}, Quaternion::euler(-20, 0, side * -40));
        b.cylinder({0, 0, 0}, 0.022f, 0.012f, 0.42f, sides(5, far));
        for (int tine = 0; tine < 3; ++tine) {
            // Tines sit at 0.14, 0.25 and 0.36 along the 0.42 beam. Each one's transform repeats
            // the beam's placement and then adds its own, so a change to the beam's angles must be
            // made in both places.
            const float up = 0.14f + 0.11f * static_cast<float>(tine);
            b.setTransform(
                engine::Matrix4::trs({side * 0.05f, 0, 0}, Quaternion::euler(-20, 0, side * -40),
                                     Vector3::one()) *
                engine::Matrix4::trs({0, up, 0}, Quaternion::euler(50, 0, side * 20), Vector3::one()));
            b.cylinder({0, 0, 0}, 0.012f, 0.005f, 0.16f, sides(4, far));
        }
    }
    return b.build(far ? "deer antlers far" : "deer antlers");
}

// The first call builds both sets, whichever is asked for; later calls only return references,
// which stay valid until program exit.
const Meshes& meshes(bool far = false) {
    static const Meshes m{bodyMesh(false), legMesh(false), neckMesh(false), headMesh(false), antlersMesh(false)};
    static const Meshes f{bodyMesh(true), legMesh(true), neckMesh(true), headMesh(true), antlersMesh(true)};
    return far ? f : m;
}

// A part drawing `mesh`, and its far stand-in past DeerModel::kFarDistance.
engine::Entity& part(engine::Runtime& runtime, const char* name, engine::Transform& parent, Vector3 at,
                     const std::shared_ptr<const engine::Mesh>& mesh, const std::shared_ptr<const engine::Mesh>& far) {
    engine::Entity& e = ModelPart::build(runtime, name, parent, at, mesh);
    auto& r = *e.getComponent<engine::MeshRenderer>();
    r.lowDetailMesh = far;
    r.lowDetailDistance = DeerModel::kFarDistance;
    return e;
}

}  // namespace

DeerParts DeerModel::build(engine::Runtime& runtime, const std::string& name, bool stag,
                           engine::Transform* parent) {
    const Meshes& m = meshes();
    const Meshes& f = meshes(true);
    DeerParts p;
    p.root = &runtime.createEntity(name, parent);
    p.body = &part(runtime, kBody, p.root->transform(), kBodyAt, m.body, f.body);
    for (size_t i = 0; i < 4; ++i) p.legs[i] = &part(runtime, kLegs[i], p.body->transform(), kLegAt[i], m.leg, f.leg);
    p.neck = &part(runtime, kNeck, p.body->transform(), kNeckAt, m.neck, f.neck);
    p.head = &part(runtime, kHead, p.neck->transform(), {0, kNeckLength, 0}, m.head, f.head);
    // Without a stag no antler entity is made. Posing never touches antlers, as they simply follow
    // the head.
    if (stag) p.antlers = &part(runtime, kAntlers, p.head->transform(), kAntlersAt, m.antlers, f.antlers);
    // The parts have been given only positions so far; this sets the joint rotations, including
    // the neck's forward lean.
    apply(p, DeerPose::forResponse(1, 0));
    return p;
}

// Each search starts from the parent found before it, so names and nesting must match what build
// creates.
DeerParts DeerModel::find(engine::Entity& root) {
    DeerParts p;
    p.root = &root;
    p.body = ModelPart::find(&root, kBody);
    for (size_t i = 0; i < 4; ++i) p.legs[i] = ModelPart::find(p.body, kLegs[i]);
    p.neck = ModelPart::find(p.body, kNeck);
    p.head = ModelPart::find(p.neck, kHead);
    p.antlers = ModelPart::find(p.head, kAntlers);
    return p;
}

void DeerModel::apply(const DeerParts& p, const DeerPose& pose) {
    if (p.body) {
        // A positive drop lowers the body, and the legs and neck with it: 0.3 puts it at 0.75.
        p.body->transform().setLocalPosition(kBodyAt - Vector3{0, pose.bodyDrop, 0});
        p.body->transform().setLocalRotation(Quaternion::euler(pose.bodyPitch, 0, pose.bodyRoll));
    }
    for (size_t i = 0; i < 4; ++i) {
        if (p.legs[i]) p.legs[i]->transform().setLocalRotation(Quaternion::euler(pose.legPitch[i], 0, 0));
    }
    if (p.neck) p.neck->transform().setLocalRotation(Quaternion::euler(kNeckRest + pose.neckPitch, 0, 0));
    if (p.head) {
        // Cancels the neck's rest lean and 40% of its extra pitch. With neckPitch 50 the neck is
        // at 85 and the head at -55, so the head tips 30 degrees relative to the body, plus
        // headPitch.
        const float pitch = -kNeckRest - 0.4f * pose.neckPitch + pose.headPitch;
        p.head->transform().setLocalRotation(Quaternion::euler(pitch, 0, 0));
    }
}
