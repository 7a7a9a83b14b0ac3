#include "game/art/weapon_models.h"

#include <cmath>
#include <vector>

#include "engine/core/math/mathf.h"
#include "engine/render/mesh_builder.h"

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Outline = std::vector<Vector2>;

// Materials by part, told apart by colour and value under the sun: bare and blued steel, oiled
// wood and its darker furniture, black and olive polymer, the AK's red-brown magazine.
constexpr Color kSteel{0.30f, 0.31f, 0.33f};
constexpr Color kBlued{0.11f, 0.12f, 0.14f};
constexpr Color kWood{0.50f, 0.29f, 0.13f};
constexpr Color kDarkWood{0.33f, 0.18f, 0.08f};
constexpr Color kPolymer{0.08f, 0.08f, 0.085f};
constexpr Color kRubber{0.04f, 0.04f, 0.04f};
constexpr Color kOlive{0.31f, 0.35f, 0.21f};
constexpr Color kBakelite{0.42f, 0.17f, 0.08f};
constexpr Color kGlass{0.05f, 0.09f, 0.14f};

// Every weapon is drawn in its own side view: (z, y) outlines, the barrel along +Z, the grip's
// top at the origin, pushed out sideways (X) by their width.

/// An outline seen from the side, `width` thick across the weapon, rims bevelled.
void side(MeshBuilder& b, Color c, const Outline& outline, float width, float bevel, float x = 0) {
    // Yaw -90 lays the builder's outline plane (XY) on the weapon's side plane (ZY).
    b.setColor(c).place({x, 0, 0}, Quaternion::euler(0, -90, 0)).extrude(outline, width, bevel);
}

/// A turned part along +Z from `at`: profile (radius, distance along the axis).
void turned(MeshBuilder& b, Color c, Vector3 at, const Outline& profile, int segments = 12) {
    // Pitch 90 lays the lathe's axis (+Y) along the barrel (+Z).
    b.setColor(c).place(at, Quaternion::euler(90, 0, 0)).lathe(profile, segments);
}

/// A plain rod along +Z from `at`, `length` long.
void rod(MeshBuilder& b, Color c, Vector3 at, float length, float radius, int sides = 10) {
    b.setColor(c).place({}).tube({at, at + Vector3{0, 0, length}}, radius, sides);
}

void bent(MeshBuilder& b, Color c, const std::vector<Vector3>& path, float radius, int sides = 6) {
    b.setColor(c).place({}).tube(path, radius, sides);
}

void block(MeshBuilder& b, Color c, Vector3 at, Vector3 size, float chamfer) {
    b.setColor(c).place({}).chamferedBox(at, size, chamfer);
}

/// A magazine's side outline: a strip `thick` deep along z whose spine drops `drop` from `top`
/// while leaning `lean` forward, curving as it goes (bend 0 straight, 1 all curve).
Outline magazine(Vector2 top, float drop, float lean, float bend, float thick) {
    constexpr int kSteps = 8;
    Outline front, back;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const float along = (1 - bend) * t + bend * t * t;
        const Vector2 spine{top.x + lean * along, top.y - drop * t};
        // Across the spine: its tangent turned a quarter.
        const float dz = lean * ((1 - bend) + 2 * bend * t), dy = -drop;
        const float len = std::sqrt(dz * dz + dy * dy);
        const Vector2 across{-dy / len * thick * 0.5f, dz / len * thick * 0.5f};
        front.push_back(spine + across);
        back.push_back(spine - across);
    }
    Outline out(front.begin(), front.end());
    out.insert(out.end(), back.rbegin(), back.rend());
    return out;
}

/// A lathe profile of a grip or a pump with `ridges` rings along `length`.
Outline ridged(float radius, float depth, float length, int ridges) {
    Outline p{{0, 0}, {radius - depth, 0}};
    for (int i = 0; i < ridges; ++i) {
        const float z0 = length * static_cast<float>(i) / static_cast<float>(ridges);
        const float step = length / static_cast<float>(ridges);
        p.push_back({radius, z0 + step * 0.15f});
        p.push_back({radius, z0 + step * 0.75f});
        p.push_back({radius - depth, z0 + step * 0.9f});
    }
    p.push_back({radius - depth, length});
    p.push_back({0, length});
    return p;
}

/// The ring round the trigger, from the frame's underside at `front` back to `back`.
void triggerGuard(MeshBuilder& b, Color c, float back, float front, float low) {
    const float mid = (back + front) * 0.5f;
    bent(b, c,
         {{0, 0.002f, back}, {0, low * 0.7f, back + 0.004f}, {0, low, mid - 0.01f}, {0, low, mid + 0.012f},
          {0, low * 0.6f, front}, {0, 0.002f, front + 0.004f}},
         0.003f);
    block(b, c, {0, low * 0.45f, mid - 0.004f}, {0.006f, -low * 0.7f, 0.006f}, 0.002f);
}

std::shared_ptr<const engine::Mesh> pistol() {
    MeshBuilder b;
    // The slide, with its sights and the grooves at its back.
    side(b, kSteel,
         {{-0.045f, 0.02f}, {0.16f, 0.02f}, {0.16f, 0.046f}, {0.152f, 0.05f}, {0.13f, 0.05f}, {0.128f, 0.056f},
          {0.12f, 0.056f}, {0.118f, 0.05f}, {-0.03f, 0.05f}, {-0.032f, 0.057f}, {-0.043f, 0.057f},
          {-0.045f, 0.049f}},
         0.028f, 0.003f);
    for (int i = 0; i < 5; ++i) block(b, kBlued, {0, 0.036f, -0.038f + 0.006f * static_cast<float>(i)}, {0.029f, 0.024f, 0.002f}, 0);
    rod(b, kBlued, {0, 0.035f, 0.155f}, 0.009f, 0.0075f);
    // The frame and its dust cover, the hammer, the guard and the wooden grip.
    side(b, kBlued, {{-0.045f, 0.0f}, {0.15f, 0.0f}, {0.15f, 0.02f}, {-0.045f, 0.02f}}, 0.026f, 0.002f);
    side(b, kBlued, {{-0.05f, 0.035f}, {-0.044f, 0.035f}, {-0.044f, 0.05f}, {-0.056f, 0.056f}}, 0.008f, 0.001f);
    triggerGuard(b, kBlued, 0.005f, 0.06f, -0.03f);
    side(b, kWood, {{0.012f, 0.0f}, {-0.008f, -0.098f}, {-0.062f, -0.098f}, {-0.05f, 0.0f}}, 0.031f, 0.005f);
    side(b, kBlued, {{-0.006f, -0.098f}, {-0.064f, -0.098f}, {-0.064f, -0.106f}, {-0.006f, -0.106f}}, 0.026f, 0.002f);
    return b.build("M1911");
}

std::shared_ptr<const engine::Mesh> shotgun() {
    MeshBuilder b;
    side(b, kSteel, {{-0.05f, -0.01f}, {0.12f, -0.01f}, {0.12f, 0.045f}, {-0.03f, 0.045f}, {-0.05f, 0.034f}}, 0.042f,
         0.004f);
    block(b, kBlued, {0.0215f, 0.02f, 0.04f}, {0.002f, 0.018f, 0.07f}, 0);  // the ejection port
    rod(b, kBlued, {0, 0.032f, 0.12f}, 0.6f, 0.011f, 12);
    b.setColor(kSteel).place({}).sphere({0, 0.046f, 0.71f}, {0.003f, 0.003f, 0.003f}, 6, 4);
    rod(b, kSteel, {0, 0.006f, 0.12f}, 0.5f, 0.011f, 10);
    turned(b, kSteel, {0, 0.006f, 0.62f}, {{0, 0}, {0.012f, 0}, {0.012f, 0.012f}, {0.008f, 0.018f}, {0, 0.018f}});
    // The pump: a ridged wooden sleeve round the magazine tube.
    turned(b, kWood, {0, 0.012f, 0.22f}, ridged(0.025f, 0.003f, 0.19f, 9), 14);
    triggerGuard(b, kBlued, 0.0f, 0.06f, -0.04f);
    side(b, kWood,
         {{-0.05f, 0.034f}, {-0.05f, -0.01f}, {-0.085f, -0.045f}, {-0.35f, -0.085f}, {-0.36f, -0.082f},
          {-0.36f, 0.014f}, {-0.35f, 0.02f}, {-0.13f, 0.022f}},
         0.04f, 0.009f);
    side(b, kRubber, {{-0.36f, -0.082f}, {-0.375f, -0.084f}, {-0.375f, 0.016f}, {-0.36f, 0.014f}}, 0.042f, 0.004f);
    return b.build("Shotgun");
}

std::shared_ptr<const engine::Mesh> mp5() {
    MeshBuilder b;
    // The round receiver, the cocking tube over it and the fat handguard.
    rod(b, kBlued, {0, 0.03f, -0.09f}, 0.22f, 0.022f, 14);
    rod(b, kBlued, {0, 0.056f, 0.06f}, 0.2f, 0.008f, 8);
    turned(b, kPolymer, {0, 0.022f, 0.13f},
           {{0, 0}, {0.022f, 0}, {0.027f, 0.012f}, {0.028f, 0.07f}, {0.027f, 0.12f}, {0.022f, 0.13f}, {0, 0.13f}}, 14);
    rod(b, kBlued, {0, 0.03f, 0.26f}, 0.05f, 0.0085f);
    side(b, kBlued, {{0.255f, 0.05f}, {0.27f, 0.05f}, {0.266f, 0.075f}, {0.258f, 0.075f}}, 0.02f, 0.002f);
    b.setColor(kBlued).place({0, 0.06f, -0.06f}).lathe({{0, 0}, {0.01f, 0}, {0.01f, 0.012f}, {0, 0.012f}}, 10);
    // The curved magazine, its well, the grip and guard.
    block(b, kBlued, {0, 0.0f, 0.07f}, {0.03f, 0.03f, 0.045f}, 0.004f);
    side(b, kBlued, magazine({0.07f, -0.01f}, 0.15f, 0.07f, 0.7f, 0.032f), 0.022f, 0.003f);
    triggerGuard(b, kPolymer, -0.005f, 0.045f, -0.03f);
    side(b, kPolymer, {{-0.006f, 0.012f}, {0.03f, 0.012f}, {0.012f, -0.09f}, {-0.032f, -0.09f}, {-0.03f, -0.078f}},
         0.03f, 0.005f);
    // The retractable stock: two rods and a butt plate.
    for (float x : {-0.016f, 0.016f}) rod(b, kSteel, {x, 0.03f, -0.31f}, 0.23f, 0.0045f, 6);
    block(b, kRubber, {0, 0.0f, -0.31f}, {0.046f, 0.1f, 0.014f}, 0.004f);
    return b.build("MP5");
}

std::shared_ptr<const engine::Mesh> ak47() {
    MeshBuilder b;
    side(b, kBlued,
         {{-0.08f, -0.012f}, {0.16f, -0.012f}, {0.16f, 0.038f}, {0.13f, 0.05f}, {-0.05f, 0.052f}, {-0.08f, 0.042f}},
         0.044f, 0.003f);
    side(b, kBlued, {{0.12f, 0.05f}, {0.16f, 0.05f}, {0.16f, 0.058f}, {0.13f, 0.062f}}, 0.02f, 0.002f);  // rear sight
    // The wood round the barrel below and over the gas tube.
    side(b, kWood, {{0.16f, -0.008f}, {0.34f, 0.0f}, {0.34f, 0.036f}, {0.16f, 0.04f}}, 0.046f, 0.009f);
    rod(b, kWood, {0, 0.056f, 0.16f}, 0.17f, 0.013f, 10);
    rod(b, kSteel, {0, 0.056f, 0.33f}, 0.12f, 0.0075f, 8);
    rod(b, kBlued, {0, 0.025f, 0.16f}, 0.45f, 0.0095f, 10);
    side(b, kBlued, {{0.5f, 0.015f}, {0.535f, 0.015f}, {0.535f, 0.07f}, {0.528f, 0.07f}, {0.522f, 0.06f}, {0.5f, 0.06f}},
         0.016f, 0.002f);
    turned(b, kBlued, {0, 0.025f, 0.6f}, {{0, 0}, {0.012f, 0}, {0.012f, 0.03f}, {0.01f, 0.04f}, {0, 0.04f}});
    // The long curved magazine, the wooden grip and stock.
    side(b, kBakelite, magazine({0.08f, -0.005f}, 0.2f, 0.11f, 0.85f, 0.036f), 0.026f, 0.003f);
    triggerGuard(b, kBlued, 0.0f, 0.055f, -0.035f);
    side(b, kDarkWood, {{-0.01f, -0.01f}, {0.025f, -0.01f}, {0.0f, -0.1f}, {-0.03f, -0.1f}}, 0.03f, 0.006f);
    side(b, kWood,
         {{-0.08f, 0.042f}, {-0.08f, -0.012f}, {-0.36f, -0.075f}, {-0.372f, -0.07f}, {-0.372f, 0.02f},
          {-0.36f, 0.026f}},
         0.04f, 0.007f);
    return b.build("AK47");
}

std::shared_ptr<const engine::Mesh> m4() {
    MeshBuilder b;
    side(b, kPolymer, {{-0.08f, 0.0f}, {0.13f, 0.0f}, {0.13f, 0.05f}, {-0.08f, 0.05f}}, 0.04f, 0.003f);
    side(b, kPolymer, {{-0.08f, -0.036f}, {0.1f, -0.036f}, {0.1f, 0.0f}, {-0.08f, 0.0f}}, 0.036f, 0.003f);
    // The carry handle: a bridge with a window under it and the rear sight's ears at its back.
    side(b, kPolymer,
         {{-0.07f, 0.05f}, {-0.052f, 0.05f}, {-0.046f, 0.074f}, {0.058f, 0.074f}, {0.064f, 0.05f}, {0.09f, 0.05f},
          {0.09f, 0.094f}, {-0.042f, 0.094f}, {-0.046f, 0.106f}, {-0.066f, 0.106f}, {-0.07f, 0.094f}},
         0.022f, 0.002f);
    // The handguard, with a rail of teeth along its top.
    turned(b, kPolymer, {0, 0.025f, 0.13f}, ridged(0.023f, 0.002f, 0.19f, 6), 12);
    block(b, kBlued, {0, 0.05f, 0.225f}, {0.016f, 0.006f, 0.19f}, 0.001f);
    for (int i = 0; i < 12; ++i) block(b, kBlued, {0, 0.055f, 0.136f + 0.016f * static_cast<float>(i)}, {0.02f, 0.005f, 0.008f}, 0.0015f);
    rod(b, kBlued, {0, 0.025f, 0.32f}, 0.18f, 0.008f);
    side(b, kBlued, {{0.33f, 0.015f}, {0.37f, 0.015f}, {0.356f, 0.088f}, {0.344f, 0.088f}}, 0.012f, 0.002f);
    turned(b, kBlued, {0, 0.025f, 0.5f}, ridged(0.011f, 0.002f, 0.035f, 3), 10);
    // The magazine, nearly straight; the grip, guard, buffer tube and stock.
    side(b, kPolymer, magazine({0.065f, -0.03f}, 0.14f, 0.03f, 0.5f, 0.034f), 0.024f, 0.003f);
    triggerGuard(b, kPolymer, -0.012f, 0.04f, -0.066f);
    side(b, kPolymer, {{-0.03f, -0.03f}, {0.0f, -0.03f}, {-0.015f, -0.12f}, {-0.045f, -0.12f}, {-0.048f, -0.11f}},
         0.03f, 0.005f);
    rod(b, kPolymer, {0, 0.025f, -0.27f}, 0.19f, 0.015f, 10);
    side(b, kPolymer,
         {{-0.17f, 0.042f}, {-0.285f, 0.044f}, {-0.295f, 0.036f}, {-0.295f, -0.07f}, {-0.28f, -0.074f},
          {-0.2f, -0.012f}, {-0.17f, 0.005f}},
         0.038f, 0.006f);
    return b.build("M4");
}

std::shared_ptr<const engine::Mesh> sniper() {
    MeshBuilder b;
    // The olive stock: forend, pistol grip and a cheek-high butt.
    side(b, kOlive,
         {{0.4f, 0.0f},      {0.4f, 0.024f},     {-0.06f, 0.028f},   {-0.09f, 0.008f},  {-0.15f, 0.008f},
          {-0.33f, 0.034f},  {-0.36f, 0.034f},   {-0.365f, -0.085f}, {-0.34f, -0.092f}, {-0.16f, -0.04f},
          {-0.085f, -0.05f}, {-0.075f, -0.105f}, {-0.04f, -0.105f},  {-0.025f, -0.03f}, {0.05f, -0.022f},
          {0.4f, -0.014f}},
         0.046f, 0.009f);
    side(b, kRubber, {{-0.36f, 0.034f}, {-0.375f, 0.034f}, {-0.38f, -0.085f}, {-0.365f, -0.085f}}, 0.048f, 0.004f);
    rod(b, kSteel, {0, 0.036f, -0.07f}, 0.2f, 0.016f, 12);
    turned(b, kBlued, {0, 0.036f, 0.13f},
           {{0, 0}, {0.0125f, 0}, {0.0125f, 0.05f}, {0.0085f, 0.6f}, {0.0095f, 0.61f}, {0.0095f, 0.65f}, {0, 0.65f}});
    // The scope on two rings, its turrets, and the lenses' dark glass.
    turned(b, kPolymer, {0, 0.1f, -0.06f},
           {{0, 0},
            {0.019f, 0},
            {0.021f, 0.006f},
            {0.02f, 0.05f},
            {0.013f, 0.07f},
            {0.013f, 0.2f},
            {0.024f, 0.25f},
            {0.026f, 0.31f},
            {0.024f, 0.32f},
            {0, 0.32f}},
           16);
    for (float z : {-0.06f, 0.26f}) {
        turned(b, kGlass, {0, 0.1f, z - 0.001f}, {{0, 0}, {0.017f + (z > 0 ? 0.005f : 0.0f), 0}, {0, 0.002f}}, 12);
    }
    b.setColor(kPolymer).place({0, 0.11f, 0.08f}).lathe({{0, 0}, {0.01f, 0}, {0.01f, 0.016f}, {0, 0.016f}}, 10);
    b.setColor(kPolymer).place({0.011f, 0.1f, 0.08f}, Quaternion::euler(0, 0, -90)).lathe({{0, 0}, {0.009f, 0}, {0.009f, 0.013f}, {0, 0.013f}}, 10);
    for (float z : {0.0f, 0.15f}) block(b, kBlued, {0, 0.07f, z}, {0.022f, 0.05f, 0.018f}, 0.003f);
    // The bolt: its body at the back and the handle turned down to the right, a ball on its end.
    rod(b, kSteel, {0, 0.036f, -0.1f}, 0.03f, 0.012f, 10);
    bent(b, kSteel, {{0.014f, 0.036f, -0.04f}, {0.035f, 0.03f, -0.045f}, {0.05f, 0.014f, -0.055f}}, 0.004f, 6);
    b.setColor(kSteel).place({}).sphere({0.052f, 0.011f, -0.056f}, {0.008f, 0.008f, 0.008f}, 8, 5);
    triggerGuard(b, kBlued, -0.04f, 0.02f, -0.035f);
    return b.build("Sniper");
}

std::shared_ptr<const engine::Mesh> grenade() {
    MeshBuilder b;
    // The body's rings (the grip of a thrown grenade), its fuse, the lever down its side and the
    // pin's ring.
    Outline body{{0, -0.045f}};
    constexpr int kRings = 12;
    for (int i = 1; i < kRings; ++i) {
        const float a = engine::Mathf::kPi * static_cast<float>(i) / kRings;
        const float groove = (i % 2 == 0) ? 0.94f : 1.0f;
        body.push_back({0.035f * std::sin(a) * groove, -0.045f * std::cos(a)});
    }
    body.push_back({0.012f, 0.044f});
    body.push_back({0, 0.044f});
    b.setColor(kOlive).place({}).lathe(body, 14, 35);
    b.setColor(kSteel).place({0, 0.042f, 0}).lathe({{0, 0}, {0.014f, 0}, {0.014f, 0.016f}, {0.01f, 0.022f}, {0, 0.022f}}, 10);
    b.setColor(kSteel).place({0, 0, 0}).extrude(
        {{0.006f, 0.062f}, {0.02f, 0.06f}, {0.036f, 0.03f}, {0.04f, -0.01f}, {0.036f, -0.012f}, {0.031f, 0.028f},
         {0.017f, 0.054f}, {0.006f, 0.056f}},
        0.012f, 0.001f);
    std::vector<Vector3> ring;
    for (int i = 0; i <= 12; ++i) {
        const float a = 2.0f * engine::Mathf::kPi * static_cast<float>(i) / 12.0f;
        ring.push_back({-0.022f - 0.011f * std::cos(a), 0.055f + 0.011f * std::sin(a), 0});
    }
    bent(b, kSteel, ring, 0.0016f, 5);
    return b.build("Frag Grenade");
}

std::vector<WeaponModelInfo> buildAll() {
    return {
        {"M1911", pistol(), {0, 0.035f, 0.164f}, {0.16f, -0.17f, 0.34f}, 0.04f, 9},
        {"Shotgun", shotgun(), {0, 0.032f, 0.72f}, {0.17f, -0.2f, 0.32f}, 0.09f, 7},
        {"MP5", mp5(), {0, 0.03f, 0.31f}, {0.16f, -0.18f, 0.3f}, 0.025f, 2.5f},
        {"AK47", ak47(), {0, 0.025f, 0.64f}, {0.2f, -0.22f, 0.42f}, 0.035f, 3.5f},
        {"M4", m4(), {0, 0.025f, 0.535f}, {0.17f, -0.19f, 0.3f}, 0.03f, 3},
        {"Sniper", sniper(), {0, 0.036f, 0.78f}, {0.17f, -0.21f, 0.28f}, 0.11f, 8},
        {"Frag Grenade", grenade(), {}, {0.18f, -0.16f, 0.3f}, 0, 0},
    };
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
