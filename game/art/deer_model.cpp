/*
 * Shapes five deer meshes from spheres, cylinders and boxes, then hangs one object per part in a
 * chain: legs and neck on the body, head on the neck, antlers on the head. A turn given to one
 * part therefore carries everything below it. Posing writes each part's local transform afresh
 * from a rest value plus the pose, so calls do not add up and any pose can follow any other.
 * Lookup walks the same chain by name.
 */
#include "game/art/deer_model.h"

#include "engine/core/math/quaternion.h"
#include "engine/render/mesh_builder.h"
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
// Index order is front left, front right, hind left, hind right, and has to match both
// DeerModel::kLegs and DeerPose::legPitch, because one index picks from all three.
constexpr std::array<Vector3, 4> kLegAt{
    {{-0.15f, -0.08f, 0.5f}, {0.15f, -0.08f, 0.5f}, {-0.15f, -0.08f, -0.52f}, {0.15f, -0.08f, -0.52f}}};
constexpr Vector3 kNeckAt{0, 0.14f, 0.62f};
// Sets both the neck mesh's length and the point where the head hangs, so the head stays on the
// neck's tip when this changes.
constexpr float kNeckLength = 0.55f;
// The neck leans forward at rest; the head turns back against it to look ahead.
constexpr float kNeckRest = 35;
constexpr Vector3 kAntlersAt{0, 0.17f, 0.0f};

struct Meshes {
    std::shared_ptr<const engine::Mesh> body, leg, neck, head, antlers;
};

// The pale belly reaches y -0.17 - 0.17 = -0.34, just below the coat's -0.32, which is why it
// shows underneath.
std::shared_ptr<const engine::Mesh> bodyMesh() {
    MeshBuilder b;
    b.setColor(kCoat).sphere({0, 0, 0}, {0.27f, 0.32f, 0.78f}, 12, 8);
    b.sphere({0, 0.0f, 0.42f}, {0.26f, 0.34f, 0.36f}, 10, 6);
    b.setColor(kPale).sphere({0, -0.17f, 0}, {0.2f, 0.17f, 0.62f}, 10, 6);
    b.sphere({0, 0.12f, -0.79f}, {0.06f, 0.1f, 0.05f}, 6, 4);
    return b.build("deer body");
}

// The origin is the hip, so a pitch swings the whole leg. The hoof's underside lies at -0.95 -
// 0.03 = -0.98, which meets the ground from a hip at 1.05 - 0.08 = 0.97.
std::shared_ptr<const engine::Mesh> legMesh() {
    MeshBuilder b;
    b.setColor(kCoat).sphere({0, -0.14f, 0}, {0.09f, 0.22f, 0.12f}, 8, 5);
    b.cylinder({0, -0.93f, 0}, 0.033f, 0.06f, 0.8f, 6);
    b.setColor(kDark).box({0, -0.95f, 0.01f}, {0.065f, 0.06f, 0.09f});
    return b.build("deer leg");
}

std::shared_ptr<const engine::Mesh> neckMesh() {
    MeshBuilder b;
    b.setColor(kCoat).cylinder({0, -0.05f, 0}, 0.13f, 0.08f, kNeckLength + 0.05f, 8);
    b.setColor(kPale).sphere({0, 0.25f, 0.06f}, {0.07f, 0.2f, 0.06f}, 6, 4);
    return b.build("deer neck");
}

std::shared_ptr<const engine::Mesh> headMesh() {
    MeshBuilder b;
    b.setColor(kCoat).sphere({0, 0.08f, 0.04f}, {0.1f, 0.11f, 0.14f}, 10, 6);
    b.sphere({0, 0.04f, 0.2f}, {0.065f, 0.07f, 0.13f}, 8, 5);
    for (float side : {-1.0f, 1.0f}) {
        b.place({side * 0.1f, 0.18f, -0.02f}, Quaternion::euler(0, 0, side * -35));
        b.sphere({0, 0, 0}, {0.035f, 0.09f, 0.02f}, 6, 4);
        // Drops the ear's tilt so that the eye is placed in plain head space; the coat colour is
        // restored below for the other ear.
        b.setTransform({});
        b.setColor(kDark).sphere({side * 0.082f, 0.11f, 0.12f}, {0.02f, 0.02f, 0.02f}, 5, 3);
        b.setColor(kCoat);
    }
    b.setColor(kDark).sphere({0, 0.05f, 0.32f}, {0.035f, 0.03f, 0.025f}, 6, 3);
    return b.build("deer head");
}

std::shared_ptr<const engine::Mesh> antlersMesh() {
    MeshBuilder b;
    b.setColor(kAntler);
    for (float side : {-1.0f, 1.0f}) {
        // A main beam sweeping up, out and forward, with three tines off it.
        b.place({side * 0.05f, 0, 0}, Quaternion::euler(-20, 0, side * -40));
        b.cylinder({0, 0, 0}, 0.022f, 0.012f, 0.42f, 5);
        for (int tine = 0; tine < 3; ++tine) {
            const float up = 0.14f + 0.11f * static_cast<float>(tine);
            // The transform is replaced, not stacked, so the beam's own matrix is repeated here.
            // The right-hand matrix acts first: a tine is tilted and moved up the beam, then leans
            // with it. The tines start at 0.14, 0.25 and 0.36 along the 0.42 beam.
            b.setTransform(
                engine::Matrix4::trs({side * 0.05f, 0, 0}, Quaternion::euler(-20, 0, side * -40),
                                     Vector3::one()) *
                engine::Matrix4::trs({0, up, 0}, Quaternion::euler(50, 0, side * 20), Vector3::one()));
            b.cylinder({0, 0, 0}, 0.012f, 0.005f, 0.16f, 4);
        }
    }
    return b.build("deer antlers");
}

// Built on the first call and kept for the rest of the program; every deer shares these. The
// initialiser order must follow the fields of Meshes, which all have the same type.
const Meshes& meshes() {
    static const Meshes m{bodyMesh(), legMesh(), neckMesh(), headMesh(), antlersMesh()};
    return m;
}

}  // namespace

DeerParts DeerModel::build(engine::Runtime& runtime, const std::string& name, bool stag,
                           engine::Transform* parent) {
    const Meshes& m = meshes();
    DeerParts p;
    p.root = &runtime.createEntity(name, parent);
    // Each parent must exist before its children, since a part is created under its parent's
    // transform.
    p.body = &ModelPart::build(runtime, kBody, p.root->transform(), kBodyAt, m.body);
    for (size_t i = 0; i < 4; ++i)
        p.legs[i] = &ModelPart::build(runtime, kLegs[i], p.body->transform(), kLegAt[i], m.leg);
    p.neck = &ModelPart::build(runtime, kNeck, p.body->transform(), kNeckAt, m.neck);
    p.head = &ModelPart::build(runtime, kHead, p.neck->transform(), {0, kNeckLength, 0}, m.head);
    if (stag) p.antlers = &ModelPart::build(runtime, kAntlers, p.head->transform(), kAntlersAt, m.antlers);
    // Building sets positions only; this gives the neck and head their resting turns.
    apply(p, DeerPose::forResponse(1, 0));
    return p;
}

DeerParts DeerModel::find(engine::Entity& root) {
    DeerParts p;
    p.root = &root;
    p.body = ModelPart::find(&root, kBody);
    // A missing body yields null for everything below it, as ModelPart::find passes null on.
    for (size_t i = 0; i < 4; ++i) p.legs[i] = ModelPart::find(p.body, kLegs[i]);
    p.neck = ModelPart::find(p.body, kNeck);
    p.head = ModelPart::find(p.neck, kHead);
    p.antlers = ModelPart::find(p.head, kAntlers);
    return p;
}

void DeerModel::apply(const DeerParts& p, const DeerPose& pose) {
    if (p.body) {
        p.body->transform().setLocalPosition(kBodyAt - Vector3{0, pose.bodyDrop, 0});
        p.body->transform().setLocalRotation(Quaternion::euler(pose.bodyPitch, 0, pose.bodyRoll));
    }
    for (size_t i = 0; i < 4; ++i) {
        if (p.legs[i]) p.legs[i]->transform().setLocalRotation(Quaternion::euler(pose.legPitch[i], 0, 0));
    }
    if (p.neck) p.neck->transform().setLocalRotation(Quaternion::euler(kNeckRest + pose.neckPitch, 0, 0));
    if (p.head) {
        // The head undoes the neck's rest lean and 40% of its extra pitch, so it follows a dipping
        // neck only partly. At idle's start neckPitch is 15 and headPitch 10: the neck turns 50,
        // the head -35 - 6 + 10 = -31, leaving the face 19 degrees down relative to the body.
        const float pitch = -kNeckRest - 0.4f * pose.neckPitch + pose.headPitch;
        p.head->transform().setLocalRotation(Quaternion::euler(pitch, 0, 0));
    }
}
