/*
 * Builds low-polygon meshes in code for trees, bushes, rocks, grass, flowers, logs, barrels, a
 * pointer arrow and water, and hands them out with the materials some of them use. Each builder
 * fills a MeshBuilder with coloured primitives and returns the finished mesh; each public getter
 * runs its builder on the first call and keeps the result in a function-local static, so later
 * callers share one object. The near crowns and the balls that enclose them come from the same
 * tables of layers and clumps, so editing a table changes both. Tufts and flowers take a second
 * pass that recolours their greens and bends their normals.
 */
#include "game/art/prop_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

constexpr Color kBark{0.36f, 0.25f, 0.16f};
constexpr Color kNeedles{0.16f, 0.33f, 0.18f};
constexpr Color kLeaves{0.30f, 0.45f, 0.18f};
constexpr Color kStone{0.50f, 0.49f, 0.46f};

/// A conifer's crown: cones of needles, one above the other.
struct NeedleLayer {
    // The base is the height of the cone's foot above the tree's origin, and the shade multiplies
    // the needle colour.
    float base, radius, height, shade;
};
// Each cone starts below the tip of the one under it, so no trunk shows between them: the first
// ends at 1.4 + 3.4 = 4.8 and the second begins at 3.1. The last tip, 4.7 + 2.6 = 7.3, is the
// tree's height, which the far conifer must match.
constexpr std::array<NeedleLayer, 3> kNeedleLayers{
    {{1.4f, 2.3f, 3.4f, 0.9f}, {3.1f, 1.75f, 3.0f, 1.0f}, {4.7f, 1.15f, 2.6f, 1.1f}}};

/// A broadleaf's crown: clumps of leaves, each an ellipsoid of these radii.
constexpr Vector3 kClumpRadii{1.5f, 1.2f, 1.5f};
// The order matters to the colouring: the builder brightens each clump a step more than the one
// before, so the topmost, listed first, is the darkest.
constexpr std::array<Vector3, 4> kClumps{{{0, 4.2f, 0}, {0.9f, 3.6f, 0.3f}, {-0.7f, 3.7f, -0.5f}, {0.1f, 3.5f, 0.9f}}};

/// The smallest ball holding a cone: its centre on the axis where the base rim and the tip are
/// equally far.
PropModels::CrownBall coneBall(const NeedleLayer& l) {
    // Solves up² + radius² = (height - up)² for the centre's height above the base. The lowest
    // layer gives (11.56 - 5.29) / 6.8 = 0.92, so its ball has radius 2.48 and is centred 2.32
    // above the ground. The ball is the smallest only while the cone is at least as tall as its
    // base radius, as all three layers are; the height must not be zero.
    const float up = (l.height * l.height - l.radius * l.radius) / (2 * l.height);
    return {{0, l.base + up, 0}, l.height - up};
}

std::array<PropModels::CrownBall, kNeedleLayers.size()> coniferBalls() {
    std::array<PropModels::CrownBall, kNeedleLayers.size()> balls;
    for (size_t i = 0; i < balls.size(); ++i) balls[i] = coneBall(kNeedleLayers[i]);
    return balls;
}

std::array<PropModels::CrownBall, kClumps.size()> broadleafBalls() {
    std::array<PropModels::CrownBall, kClumps.size()> balls;
    // A ball around an ellipsoid needs its longest half-axis, here 1.5; it therefore reaches 0.3
    // past the leaves above and below.
    const float r = std::max({kClumpRadii.x, kClumpRadii.y, kClumpRadii.z});
    for (size_t i = 0; i < balls.size(); ++i) balls[i] = {kClumps[i], r};
    return balls;
}

std::shared_ptr<const engine::Mesh> buildConifer() {
    MeshBuilder b;
    // The trunk is 2.2 tall while the needles begin at 1.4, so its open top stays hidden inside
    // the lowest cone.
    b.setColor(kBark).cylinder({0, 0, 0}, 0.26f, 0.14f, 2.2f, 7, false);
    // Only the lowest layer shows its underside to someone standing beneath.
    bool capped = true;
    for (const NeedleLayer& l : kNeedleLayers) {
        b.setColor(kNeedles * l.shade).cylinder({0, l.base, 0}, l.radius, 0, l.height, 8, capped);
        capped = false;
    }
    return b.build("conifer");
}

std::shared_ptr<const engine::Mesh> buildFarConifer() {
    MeshBuilder b;
    b.setColor(kBark).cylinder({0, 0, 0}, 0.26f, 0.2f, 1.6f, 4, false);
    // One cone replaces the three: it starts at the same 1.4 and ends at 1.4 + 5.9 = 7.3, so the
    // tree keeps its height when the meshes are swapped.
    b.setColor(kNeedles).cylinder({0, 1.4f, 0}, 2.2f, 0, 5.9f, 6, false);
    return b.build("conifer far");
}

std::shared_ptr<const engine::Mesh> buildFarBroadleaf() {
    MeshBuilder b;
    b.setColor(kBark).cylinder({0, 0, 0}, 0.3f, 0.2f, 3.0f, 4, false);
    // The single ellipsoid spans heights 2.3 to 5.5, close to the 2.3 to 5.4 of the four clumps it
    // stands for.
    b.setColor(kLeaves).sphere({0.1f, 3.9f, 0.1f}, {2.0f, 1.6f, 2.0f}, 6, 4);
    return b.build("broadleaf far");
}

std::shared_ptr<const engine::Mesh> buildBroadleaf() {
    MeshBuilder b;
    b.setColor(kBark).cylinder({0, 0, 0}, 0.3f, 0.18f, 3.2f, 7, false);
    // The clumps get 0.90, 0.96, 1.02 and 1.08 of the leaf colour, which keeps overlapping clumps
    // distinguishable.
    float shade = 0.9f;
    for (Vector3 c : kClumps) {
        b.setColor(kLeaves * shade).sphere(c, kClumpRadii, 7, 4);
        shade += 0.06f;
    }
    return b.build("broadleaf");
}

std::shared_ptr<const engine::Mesh> buildBush() {
    MeshBuilder b;
    // All three clumps reach slightly below the origin, this one to 0.45 - 0.55 = -0.1, so the
    // bush leaves no gap on gently uneven ground.
    b.setColor(kLeaves * 0.85f).sphere({0, 0.45f, 0}, {0.8f, 0.55f, 0.8f}, 7, 4);
    b.setColor(kLeaves).sphere({0.45f, 0.35f, 0.2f}, {0.5f, 0.4f, 0.5f}, 6, 3);
    b.sphere({-0.35f, 0.3f, -0.25f}, {0.5f, 0.35f, 0.5f}, 6, 3);
    return b.build("bush");
}

std::shared_ptr<const engine::Mesh> buildRock() {
    MeshBuilder b;
    // Tilted slabs read as broken stone at a distance.
    b.setColor(kStone).place({0, 0.25f, 0}, Quaternion::euler(8, 20, 6)).box({0, 0, 0}, {1.2f, 0.7f, 0.9f});
    // Each slab has its own turn and brightness, so their faces do not line up and merge into one
    // block.
    b.setColor(kStone * 0.9f)
        .place({0.35f, 0.45f, 0.1f}, Quaternion::euler(-12, 55, 18))
        .box({0, 0, 0}, {0.7f, 0.5f, 0.6f});
    b.setColor(kStone * 1.08f)
        .place({-0.3f, 0.15f, -0.2f}, Quaternion::euler(5, -30, -10))
        .box({0, 0, 0}, {0.8f, 0.4f, 0.7f});
    return b.build("rock");
}

std::shared_ptr<const engine::Mesh> buildGrass() {
    MeshBuilder b;
    // Blades seen from both sides: each is two triangles back to back.
    for (int i = 0; i < 7; ++i) {
        // Steps of 2.4 radians, about 137 degrees, spread the seven blades without repeating a
        // direction, and the result is the same on each run because nothing is random.
        const float a = static_cast<float>(i) * 2.4f;
        const Vector3 root{0.18f * std::cos(a * 1.7f), 0, 0.18f * std::sin(a * 1.3f)};
        const Vector3 side{0.05f * std::cos(a), 0, 0.05f * std::sin(a)};
        const Vector3 tip =
            root + Vector3{0.12f * std::sin(a), 0.45f + 0.1f * std::cos(a * 3.0f), 0.12f * std::cos(a)};
        // The side vector is level and the tip is at least 0.35 above the root, so the two are
        // never parallel and the cross product has a length to normalise.
        const Vector3 n = Vector3::cross(side, tip - root).normalized();
        b.setColor(Color{0.36f, 0.52f, 0.20f} * (0.85f + 0.05f * static_cast<float>(i % 4)));
        b.triangle(root - side, root + side, tip, n);
        b.triangle(root - side, root + side, tip, -n);
    }
    return b.build("grass");
}

/// A copy of a mesh of blades whose green shades from `root` at its foot to `tip` at `height`
/// (darker where they crowd together at the ground), lit nearly as the ground they grow from:
/// the normals bent up, so a meadow stays one green rather than dark blades on a light floor,
/// with a little of each side's own facing left to shade the two apart.
std::shared_ptr<const engine::Mesh> shadedUp(const engine::Mesh& mesh, Color root, Color tip, float height,
                                             const std::string& name) {
    // Works on a copy because the source mesh is const. No vertex is added, removed or reordered,
    // so the source's indices still fit.
    std::vector<engine::MeshVertex> vertices = mesh.vertices();
    for (engine::MeshVertex& v : vertices) {
        // A level normal (1, 0, 0) becomes about (0.37, 0.93, 0). The sum cannot vanish, since the
        // blade's own part is at most 0.4 long against an up of 1.
        v.normal = (v.normal * 0.4f + Vector3::up()).normalized();
        // Height is measured from y = 0, not from each blade's foot, and anything above `height`
        // takes the full tip colour. `height` must not be zero.
        const Color c = Color::lerp(root, tip, std::clamp(v.position.y / height, 0.0f, 1.0f));
        const auto byte = [](float x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
        // Only vertices whose green is strictly the largest channel are recoloured, which spares
        // the flower heads. The daisy depends on the strict test, its red and green being equal; a
        // head colour dominated by green would be painted over as a stem.
        if (v.g > v.r && v.g > v.b) {
            v.r = byte(c.r);
            v.g = byte(c.g);
            v.b = byte(c.b);
        }
    }
    return std::make_shared<engine::Mesh>(name, std::move(vertices), mesh.indices());
}

/// Blades leaning out from a foot, each one triangle (their material draws both its sides).
struct BladeLook {
    float bearing, lean, height, width;
};
constexpr BladeLook kTuftBlades[] = {
    {10, 0.13f, 0.42f, 0.09f}, {100, 0.10f, 0.50f, 0.08f}, {190, 0.14f, 0.38f, 0.09f}, {280, 0.08f, 0.46f, 0.08f}};

/// Adds the blade and gives back its tip.
Vector3 addBlade(MeshBuilder& b, Vector3 foot, const BladeLook& blade) {
    // The bearing is in degrees about the vertical. The blade takes whatever colour the builder
    // holds, so callers set it first.
    const Quaternion turn = Quaternion::euler(0, blade.bearing, 0);
    const Vector3 out = turn * Vector3::forward(), side = turn * Vector3::right() * (blade.width * 0.5f);
    const Vector3 root = foot + out * 0.03f;
    const Vector3 tip = root + out * blade.lean + Vector3::up() * blade.height;
    b.triangle(root - side, root + side, tip, Vector3::cross(side, tip - root).normalized());
    return tip;
}

std::shared_ptr<const engine::Mesh> buildGrassTuft() {
    MeshBuilder b;
    b.setColor(Color{0.3f, 0.45f, 0.18f});
    for (const BladeLook& blade : kTuftBlades) addBlade(b, {}, blade);
    // The temporary mesh lives until the whole return expression is finished, so the reference
    // passed on stays valid during the call.
    return shadedUp(*b.build("grass tuft"), Color{0.20f, 0.31f, 0.11f}, Color{0.47f, 0.62f, 0.26f}, 0.45f,
                    "grass tuft");
}

/// A flower of the meadow: where it stands in its clump, how tall, its head's colour and size.
struct FlowerLook {
    Vector3 foot;
    float height;
    Color head;
    float radius;
};
// A buttercup pair, a daisy and a harebell, in one clump so every flower costs one draw call.
const FlowerLook kFlowers[] = {
    {{0.00f, 0, 0.00f}, 0.34f, {0.96f, 0.80f, 0.14f}, 0.05f},
    {{0.12f, 0, 0.08f}, 0.28f, {0.96f, 0.80f, 0.14f}, 0.045f},
    {{-0.13f, 0, 0.06f}, 0.30f, {0.97f, 0.97f, 0.92f}, 0.06f},
    {{0.03f, 0, -0.14f}, 0.38f, {0.56f, 0.38f, 0.86f}, 0.055f},
};

std::shared_ptr<const engine::Mesh> buildMeadowFlowers() {
    MeshBuilder b;
    float bearing = 0;
    for (const FlowerLook& f : kFlowers) {
        // Set again for every flower, because the previous head left its petal colour in the
        // builder.
        b.setColor(Color{0.3f, 0.45f, 0.18f});
        // A flat head of five petals turned to the sky on the stem's tip.
        const Vector3 centre = addBlade(b, f.foot, {bearing, 0.03f, f.height, 0.025f});
        // Stems lean at 0, 97, 194 and 291 degrees, so no two are parallel.
        bearing += 97;
        b.setColor(f.head);
        for (int i = 0; i < 5; ++i) {
            const auto at = [&](int k) {
                // 1.2566 is a fifth of a full turn in radians, so the fifth petal's far corner
                // meets the first petal's near one.
                const float a = static_cast<float>(k) * 1.2566f;
                return centre + Vector3{std::cos(a), 0, std::sin(a)} * f.radius;
            };
            b.triangle(centre, at(i), at(i + 1), Vector3::up());
        }
    }
    return shadedUp(*b.build("meadow flowers"), Color{0.20f, 0.31f, 0.11f}, Color{0.40f, 0.55f, 0.22f}, 0.35f,
                    "meadow flowers");
}

std::shared_ptr<const engine::Mesh> buildLog() {
    MeshBuilder b;
    b.setColor(kBark)
        .place({-1.4f, 0.28f, 0}, Quaternion::euler(0, 0, -90))
        .cylinder({0, 0, 0}, 0.3f, 0.26f, 2.8f, 8);
    // The pale cut face starts at x = 1.41, just past the bark's end at -1.4 + 2.8 = 1.4, so the
    // two surfaces do not flicker against each other. Its radius of 0.25 leaves a thin rim of
    // bark.
    b.setColor(Color{0.70f, 0.58f, 0.40f})
        .place({1.41f, 0.28f, 0}, Quaternion::euler(0, 0, -90))
        .cylinder({0, 0, 0}, 0.25f, 0.25f, 0.01f, 8);
    return b.build("log");
}

std::shared_ptr<const engine::Mesh> buildBarrel() {
    MeshBuilder b;
    b.setColor(Color{0.72f, 0.10f, 0.08f}).cylinder({0, 0, 0}, 0.3f, 0.3f, 0.9f, 12);
    // The hoops stand 0.01 proud of the 0.3 body; at an equal radius the surfaces would coincide
    // and flicker.
    for (float y : {0.12f, 0.45f, 0.78f})
        b.setColor(Color{0.25f, 0.05f, 0.04f}).cylinder({0, y, 0}, 0.31f, 0.31f, 0.04f, 12, false);
    // The yellow hazard band says: this one explodes.
    b.setColor(Color{0.95f, 0.78f, 0.10f}).cylinder({0, 0.58f, 0}, 0.305f, 0.305f, 0.1f, 12, false);
    b.setColor(Color{0.30f, 0.30f, 0.30f}).cylinder({0.12f, 0.9f, 0.05f}, 0.04f, 0.04f, 0.03f, 6);
    return b.build("explosive barrel");
}

std::shared_ptr<const engine::Mesh> buildArrow() {
    MeshBuilder b;
    const Color c{1.0f, 0.62f, 0.05f};
    // The half turn flips the cone so that its tip lands on the origin and its base faces up at
    // 0.45.
    b.setColor(c).place({0, 0.45f, 0}, Quaternion::euler(180, 0, 0)).cylinder({0, 0, 0}, 0.28f, 0, 0.45f, 10);
    // Clears the half turn first, or the shaft would be built downwards too. It keeps the colour
    // and runs from the cone's base at 0.45 up to 1.05.
    b.setTransform({}).cylinder({0, 0.45f, 0}, 0.1f, 0.1f, 0.6f, 8);
    return b.build("pointer arrow");
}

std::shared_ptr<const engine::Mesh> buildWater() {
    MeshBuilder b;
    constexpr int kSides = 40;
    const Vector3 up = Vector3::up();
    b.setColor(Color::white());
    for (int i = 0; i < kSides; ++i) {
        // Both angles come from the index rather than a running sum, so neighbouring triangles
        // share exact rim points.
        const float a0 = static_cast<float>(i) / kSides * 6.2831853f,
                    a1 = static_cast<float>(i + 1) / kSides * 6.2831853f;
        b.triangle({0, 0, 0}, {0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)},
                   {0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)}, up);
    }
    return b.build("water");
}

}  // namespace

std::shared_ptr<const engine::Mesh> PropModels::water() {
    static const auto m = buildWater();
    return m;
}

// The alpha of 0.82 goes together with the transparent flag.
std::shared_ptr<const engine::Material> PropModels::waterMaterial() {
    static const auto m = engine::makeMaterial({.name = "water",
                                                .color = {0.16f, 0.34f, 0.44f, 0.82f},
                                                .specular = 0.8f,
                                                .transparent = true,
                                                .ripple = 0.12f});
    return m;
}

std::shared_ptr<const engine::Material> PropModels::treeMaterial() {
    static const auto m = engine::makeMaterial({.name = "tree", .sway = 0.012f});
    return m;
}

// Double-sided because a tuft's blade or a flower's stem is a single triangle. The sway is ten
// times that of the trees.
std::shared_ptr<const engine::Material> PropModels::groundCoverMaterial() {
    static const auto m = engine::makeMaterial({.name = "ground cover", .sway = 0.12f, .doubleSided = true});
    return m;
}

std::span<const PropModels::CrownBall> PropModels::crown(std::string_view model) {
    // Static storage is what keeps the returned spans valid after the call; a span over a local
    // array would dangle.
    static const auto conifer = coniferBalls();
    static const auto broadleaf = broadleafBalls();
    if (model == "conifer" || model == "tree") return conifer;
    if (model == "broadleaf") return broadleaf;
    return {};
}

std::shared_ptr<const engine::Mesh> PropModels::conifer() {
    static const auto m = buildConifer();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::farConifer() {
    static const auto m = buildFarConifer();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::farBroadleaf() {
    static const auto m = buildFarBroadleaf();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::broadleaf() {
    static const auto m = buildBroadleaf();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::bush() {
    static const auto m = buildBush();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::rock() {
    static const auto m = buildRock();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::grass() {
    static const auto m = buildGrass();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::grassTuft() {
    static const auto m = buildGrassTuft();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::meadowFlowers() {
    static const auto m = buildMeadowFlowers();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::log() {
    static const auto m = buildLog();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::barrel() {
    static const auto m = buildBarrel();
    return m;
}
std::shared_ptr<const engine::Mesh> PropModels::arrow() {
    static const auto m = buildArrow();
    return m;
}

std::shared_ptr<const engine::Material> PropModels::arrowMaterial() {
    static const auto m = engine::makeMaterial({.name = "pointer arrow", .unlit = true, .fogged = false});
    return m;
}
