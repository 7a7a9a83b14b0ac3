/*
 * Assembles a person from coloured boxes in one mesh, built on the first call to mesh() and shared
 * by later callers. A loop lays down each side's boot, trouser leg, sleeve and hand; the torso and
 * head follow.
 */
#include "game/art/player_body_model.h"

#include "engine/render/mesh_builder.h"

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

std::shared_ptr<const engine::Mesh> build() {
    constexpr Color kBoots{0.16f, 0.12f, 0.09f}, kTrousers{0.30f, 0.30f, 0.22f}, kJacket{0.33f, 0.38f, 0.22f},
        kPatch{0.22f, 0.26f, 0.15f}, kSkin{0.80f, 0.62f, 0.48f}, kCap{0.85f, 0.42f, 0.08f};
    engine::MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        b.setColor(kBoots).box({side * 0.11f, 0.07f, 0.03f}, {0.13f, 0.14f, 0.26f});
        b.setColor(kTrousers).box({side * 0.11f, 0.5f, 0}, {0.15f, 0.75f, 0.17f});
        // Both arms reach forward to the weapon: the right hand at the grip, the left further
        // out under the fore-end.
        const Quaternion reach = side > 0 ? Quaternion::euler(-78, -12, 0) : Quaternion::euler(-75, 25, 0);
        // In the shoulder's frame the arm hangs along -Y, so the hand at -0.5 continues the sleeve
        // and turns with it.
        b.setColor(kJacket).place({side * 0.27f, 1.3f, 0.02f}, reach).box({0, -0.22f, 0}, {0.11f, 0.48f, 0.12f});
        b.setColor(kSkin).box({0, -0.5f, 0}, {0.08f, 0.1f, 0.1f});
        // Without this reset the torso and the other leg would be placed in the arm's frame.
        b.setTransform({});
    }
    b.setColor(kJacket).box({0, 1.13f, 0}, {0.46f, 0.62f, 0.26f});
    // The jacket's front is at 0.26 / 2 = 0.13, so the patch stands out by 0.006.
    b.setColor(kPatch).box({0.1f, 1.25f, 0.131f}, {0.14f, 0.12f, 0.01f});
    b.box({-0.12f, 1.0f, 0.131f}, {0.12f, 0.16f, 0.01f});
    b.setColor(kSkin).box({0, 1.6f, 0}, {0.2f, 0.24f, 0.22f});
    b.setColor(kCap).box({0, 1.74f, 0.01f}, {0.22f, 0.07f, 0.24f});
    b.box({0, 1.715f, 0.15f}, {0.2f, 0.02f, 0.1f});
    return b.build("player body");
}

}  // namespace

std::shared_ptr<const engine::Mesh> PlayerBodyModel::mesh() {
    static const auto m = build();
    return m;
}
