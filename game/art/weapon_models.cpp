/*
 * Builds the weapon meshes from tables of coloured boxes and tubes, along with the star-shaped
 * flash for the muzzle. The first call for the weapon list runs every table through a mesh builder
 * and keeps the results, and lookups by name search that same list. The flash mesh is made and
 * kept separately, on its own first request. Positions are in each model's own space with the
 * barrel along +Z, so the muzzle points written beside the tables have to agree with the parts in
 * them.
 */
#include "game/art/weapon_models.h"

#include <array>
#include <initializer_list>

#include "engine/render/mesh_builder.h"

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

constexpr Color kSteel{0.18f, 0.18f, 0.19f};
constexpr Color kBlued{0.10f, 0.11f, 0.13f};
constexpr Color kWood{0.45f, 0.27f, 0.13f};
constexpr Color kPolymer{0.07f, 0.07f, 0.07f};
constexpr Color kOlive{0.29f, 0.33f, 0.20f};

enum class Shape { Box, Tube };

/// One solid of a weapon: a box (size) or a tube along +Z (size.x = radius, size.z = length),
/// centred at `at`, pitched by `pitch` degrees.
struct PartSpec {
    Shape shape;
    Vector3 at;
    // A tube never reads size.y, so the tables leave it at 0.
    Vector3 size;
    Color colour;
    // Degrees; parts that lie level leave it out, as all the tubes in the tables do.
    float pitch = 0;
};

// Sets both colour and placement for every part, because the builder keeps the last ones it was
// given and a part would otherwise inherit its predecessor's. In the tube branch the right-hand
// rotation acts first, laying the cylinder down before the part's own pitch tilts it. The cylinder
// starts half its length below zero so that `at` ends up at its middle, not at one end.
void addPart(MeshBuilder& b, const PartSpec& p) {
    b.setColor(p.colour);
    if (p.shape == Shape::Box) {
        b.place(p.at, Quaternion::euler(p.pitch, 0, 0)).box({0, 0, 0}, p.size);
    } else {
        // Tubes are built standing on +Y, then laid down along +Z.
        b.place(p.at, Quaternion::euler(p.pitch, 0, 0) * Quaternion::euler(90, 0, 0))
            .cylinder({0, -p.size.z * 0.5f, 0}, p.size.x, p.size.x, p.size.z, 8);
    }
}

std::shared_ptr<const engine::Mesh> buildFrom(const char* name, std::initializer_list<PartSpec> parts) {
    MeshBuilder b;
    for (const PartSpec& p : parts) addPart(b, p);
    return b.build(name);
}

using S = Shape;

// The order of the push_backs is the slot order, so moving an entry moves its slot. Names are kept
// as views, which is sound here because they are string literals that live as long as the program.
std::vector<WeaponModelInfo> buildAll() {
    std::vector<WeaponModelInfo> w;
    // After the mesh come the muzzle, the resting place in view, the kick back in metres and the
    // kick up in degrees, matched to the struct's fields by position alone.
    w.push_back({"M1911",
                 buildFrom("M1911", {{S::Box, {0, 0.045f, 0.06f}, {0.03f, 0.032f, 0.2f}, kSteel},
                                     {S::Box, {0, 0.02f, 0.05f}, {0.026f, 0.02f, 0.17f}, kBlued},
                                     {S::Box, {0, -0.04f, -0.02f}, {0.028f, 0.11f, 0.045f}, kWood, -15},
                                     {S::Box, {0, 0.0f, 0.035f}, {0.01f, 0.03f, 0.04f}, kBlued}}),
                 {0, 0.045f, 0.16f}, {0.16f, -0.17f, 0.34f}, 0.04f, 9});
    // The muzzle is the barrel tube's front end: centre 0.38 plus half of 0.62 gives z = 0.69, at
    // the tube's own height of 0.03. It is written by hand, so it must be changed whenever the
    // barrel is.
    w.push_back({"Shotgun",
                 buildFrom("Shotgun", {{S::Tube, {0, 0.03f, 0.38f}, {0.012f, 0, 0.62f}, kBlued},
                                       {S::Tube, {0, 0.005f, 0.3f}, {0.011f, 0, 0.45f}, kSteel},
                                       {S::Box, {0, 0.005f, 0.3f}, {0.04f, 0.04f, 0.16f}, kWood},
                                       {S::Box, {0, 0.015f, 0.0f}, {0.045f, 0.06f, 0.2f}, kSteel},
                                       {S::Box, {0, -0.02f, -0.22f}, {0.04f, 0.08f, 0.28f}, kWood, 8}}),
                 {0, 0.03f, 0.69f}, {0.17f, -0.2f, 0.32f}, 0.09f, 7});
    w.push_back({"MP5",
                 buildFrom("MP5", {{S::Box, {0, 0.02f, 0.05f}, {0.045f, 0.06f, 0.3f}, kPolymer},
                                   {S::Tube, {0, 0.03f, 0.26f}, {0.012f, 0, 0.14f}, kSteel},
                                   {S::Box, {0, -0.06f, 0.1f}, {0.025f, 0.12f, 0.04f}, kPolymer, 12},
                                   {S::Box, {0, -0.05f, -0.03f}, {0.03f, 0.08f, 0.04f}, kPolymer, -12},
                                   {S::Box, {0, 0.01f, -0.16f}, {0.035f, 0.05f, 0.12f}, kPolymer}}),
                 {0, 0.03f, 0.33f}, {0.16f, -0.18f, 0.3f}, 0.025f, 2.5f});
    w.push_back({"AK47",
                 buildFrom("AK47", {{S::Box, {0, 0.02f, 0.02f}, {0.045f, 0.06f, 0.28f}, kSteel},
                                    {S::Box, {0, 0.015f, 0.24f}, {0.042f, 0.05f, 0.16f}, kWood},
                                    {S::Tube, {0, 0.03f, 0.42f}, {0.011f, 0, 0.28f}, kBlued},
                                    {S::Box, {0, -0.08f, 0.1f}, {0.028f, 0.15f, 0.05f}, Color{0.55f, 0.28f, 0.1f}, 20},
                                    {S::Box, {0, -0.05f, -0.04f}, {0.03f, 0.08f, 0.04f}, kWood, -15},
                                    {S::Box, {0, -0.01f, -0.24f}, {0.04f, 0.07f, 0.24f}, kWood, 6}}),
                 {0, 0.03f, 0.56f}, {0.2f, -0.22f, 0.42f}, 0.035f, 3.5f});
    w.push_back({"M4",
                 buildFrom("M4", {{S::Box, {0, 0.02f, 0.03f}, {0.045f, 0.06f, 0.26f}, kPolymer},
                                  {S::Box, {0, 0.07f, 0.02f}, {0.02f, 0.03f, 0.14f}, kPolymer},
                                  {S::Tube, {0, 0.025f, 0.26f}, {0.02f, 0, 0.2f}, kPolymer},
                                  {S::Tube, {0, 0.025f, 0.44f}, {0.009f, 0, 0.18f}, kSteel},
                                  {S::Box, {0, -0.075f, 0.08f}, {0.025f, 0.13f, 0.05f}, kPolymer, 6},
                                  {S::Box, {0, -0.05f, -0.04f}, {0.03f, 0.08f, 0.04f}, kPolymer, -15},
                                  {S::Box, {0, 0.0f, -0.22f}, {0.04f, 0.06f, 0.2f}, kPolymer}}),
                 {0, 0.025f, 0.53f}, {0.17f, -0.19f, 0.3f}, 0.03f, 3});
    w.push_back({"Sniper",
                 buildFrom("Sniper", {{S::Box, {0, 0.02f, 0.0f}, {0.045f, 0.055f, 0.3f}, kOlive},
                                      {S::Tube, {0, 0.03f, 0.45f}, {0.012f, 0, 0.62f}, kBlued},
                                      {S::Tube, {0, 0.1f, 0.05f}, {0.022f, 0, 0.32f}, kPolymer},
                                      {S::Box, {0, 0.07f, 0.05f}, {0.015f, 0.04f, 0.06f}, kPolymer},
                                      {S::Box, {0, -0.05f, -0.06f}, {0.03f, 0.08f, 0.04f}, kOlive, -15},
                                      {S::Box, {0, -0.01f, -0.28f}, {0.045f, 0.09f, 0.3f}, kOlive, 5}}),
                 {0, 0.03f, 0.76f}, {0.17f, -0.19f, 0.28f}, 0.11f, 8});
    // Built directly instead of from a parts table, since PartSpec has no sphere. The lambda is
    // called on the spot, and the empty muzzle and zero kicks suit something that is thrown.
    w.push_back({"Frag Grenade",
                 [] {
                     MeshBuilder b;
                     b.setColor(kOlive).sphere({0, 0, 0}, {0.035f, 0.045f, 0.035f}, 10, 6);
                     b.setColor(kSteel).cylinder({0, 0.04f, 0}, 0.015f, 0.015f, 0.025f, 6);
                     // No new colour is set, so this box stays steel like the cylinder before it.
                     b.box({0.018f, 0.03f, 0}, {0.006f, 0.06f, 0.014f});
                     return b.build("Frag Grenade");
                 }(),
                 {}, {0.18f, -0.16f, 0.3f}, 0, 0});
    return w;
}

}  // namespace

// The static is filled once, even if several threads ask first at the same time. Being const, the
// vector never grows, so references and pointers into it stay good.
const std::vector<WeaponModelInfo>& WeaponModels::all() {
    static const std::vector<WeaponModelInfo> weapons = buildAll();
    return weapons;
}

// The result points into the shared list, so callers must not delete it.
const WeaponModelInfo* WeaponModels::find(std::string_view name) {
    for (const auto& w : all()) {
        if (w.name == name) return &w;
    }
    return nullptr;
}

std::shared_ptr<const engine::Mesh> WeaponModels::muzzleFlash() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.setColor(Color{1.0f, 0.85f, 0.35f, 0.9f});
        // Three strips through one centre make six points: each strip reaches out both ways, so
        // steps of 60 degrees up to 120 close the circle, and 180 would repeat the first.
        for (float roll : {0.0f, 60.0f, 120.0f}) {
            b.place({}, Quaternion::euler(0, 0, roll));
            // The same four corners are added twice with opposite normals, giving the flat strip a
            // face towards both -Z and +Z.
            b.quad({-0.012f, -0.06f, 0}, {0.012f, -0.06f, 0}, {0.012f, 0.06f, 0}, {-0.012f, 0.06f, 0}, {0, 0, -1});
            b.quad({-0.012f, -0.06f, 0}, {0.012f, -0.06f, 0}, {0.012f, 0.06f, 0}, {-0.012f, 0.06f, 0}, {0, 0, 1});
        }
        return b.build("muzzle flash");
    }();
    return mesh;
}
