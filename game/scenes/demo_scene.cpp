/*
 * Builds two demo scenes in code: a valley with props, deer and a first-person camera, and the
 * same valley with a briefing panel over it. The height grid is computed first and then handed to
 * the terrain, props, deer and hunter, so that all of them take their ground height from the same
 * data. The scene builders at the end are the entry point; each one fills the runtime it is given.
 */
#include "game/scenes/demo_scene.h"

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/art/deer_model.h"
#include "game/art/deer_poser.h"
#include "game/art/prop_models.h"
#include "game/art/weapon_view_model.h"
#include "game/audio/sound_bank.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The view model's own camera draws only this layer, over the world, with a near plane close
// enough for a weapon held at arm's length.
constexpr int kViewModelLayer = 8;

using MeshFn = std::shared_ptr<const engine::Mesh> (*)();

// One kind of prop and how to spread it: count copies in a ring between two radii round the
// world's origin, each scaled evenly by a random factor. The first row below puts 700 conifers
// between 45 and 155 from the centre. Outer radii must stay below 160, where the height grid ends.
struct Scatter {
    MeshFn mesh;
    MeshFn farMesh;  // null: no stand-in
    float drawDistance;  // 0: any distance
    int count;
    float minRadius, maxRadius;
    float minScale, maxScale;
};

// Thick woods on the slopes, open grass in the meadow: about what the busiest level holds.
constexpr Scatter kScatters[] = {
    {PropModels::conifer, PropModels::farConifer, 0, 700, 45, 155, 0.8f, 1.5f},
    {PropModels::broadleaf, PropModels::farBroadleaf, 0, 220, 40, 150, 0.8f, 1.3f},
    {PropModels::bush, nullptr, 90, 260, 25, 150, 0.7f, 1.3f},
    {PropModels::rock, nullptr, 130, 140, 15, 150, 0.6f, 2.2f},
    {PropModels::grass, nullptr, 30, 2200, 3, 90, 0.8f, 1.5f},
    {PropModels::log, nullptr, 100, 40, 30, 140, 0.8f, 1.2f},
};

// One posed deer. The y of its position is not used, since the ground's height replaces it;
// response is the starting value of its animator parameter.
struct DeerSpot {
    const char* name;
    Vector3 at;
    float heading;
    bool stag;
    int response;
};

constexpr DeerSpot kDeer[] = {
    {"STAG 1", {6, 0, 8}, 230, true, 2},   {"DOE 1", {-7, 0, 16}, 140, false, 1},
    {"DOE 2", {18, 0, 26}, 250, false, 3}, {"STAG 2", {-16, 0, 30}, 100, true, 1},
    {"DOE 3", {2, 0, 55}, 180, false, 6},
};

void scatterProps(engine::Runtime& runtime, const TerrainHeights& ground) {
    // The fixed seed gives the same valley on every run. All rows share this one sequence, so
    // changing a count, the row order or the number of draws per prop moves everything placed
    // afterwards.
    engine::Random random(20240611);
    for (const Scatter& s : kScatters) {
        const auto mesh = s.mesh();
        const auto farMesh = s.farMesh ? s.farMesh() : nullptr;
        for (int i = 0; i < s.count; ++i) {
            const float angle = random.range(0.0f, 360.0f) * engine::Mathf::kDeg2Rad;
            // Drawing the squared radius evenly and taking its root spreads props evenly over the
            // area; a plain draw would crowd them toward the inner edge. For bushes between 25 and
            // 150, the middle draw is 11562.5, which gives a radius of about 107.5 instead of
            // 87.5.
            const float radius = std::sqrt(random.range(s.minRadius * s.minRadius, s.maxRadius * s.maxRadius));
            const float x = std::cos(angle) * radius, z = std::sin(angle) * radius;
            engine::Entity& e = runtime.createEntity(mesh->name());
            // Sunk by 0.05 so that the base does not hover where the ground slopes.
            e.transform().setPosition({x, ground.heightAt(x, z) - 0.05f, z});
            e.transform().setRotation(Quaternion::euler(0, random.range(0.0f, 360.0f), 0));
            const float scale = random.range(s.minScale, s.maxScale);
            e.transform().setLocalScale({scale, scale, scale});
            e.addComponentWith<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
                r.mesh = mesh;
                r.lowDetailMesh = farMesh;
                r.lowDetailDistance = PropModels::kFarTreeDistance;
                r.drawDistance = s.drawDistance;
            });
        }
    }
}

// Until the deer's own behaviour drives it, a machine holding only "Response", starting at the
// given value, stands in.
std::shared_ptr<const engine::AnimatorController> deerController(int response) {
    // Each deer gets a controller of its own, because the starting value is stored in the
    // parameter itself. The value is held as a float even though the parameter is an Int.
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameters.push_back({DeerPoser::kParameter, engine::AnimatorParameterType::Int, static_cast<float>(response)});
    c->states.push_back({"Pose", ""});
    c->defaultState = "Pose";
    return c;
}

void placeDeer(engine::Runtime& runtime, const TerrainHeights& ground) {
    for (const DeerSpot& d : kDeer) {
        DeerParts parts = DeerModel::build(runtime, d.name, d.stag);
        parts.root->setTag("Flesh");
        parts.root->transform().setPosition({d.at.x, ground.heightAt(d.at.x, d.at.z), d.at.z});
        parts.root->transform().setRotation(Quaternion::euler(0, d.heading, 0));
        parts.root->addComponentWith<engine::Animator>([&](engine::Animator& a) { a.controller = deerController(d.response); });
        parts.root->addComponent<DeerPoser>();
    }
    // The arrow marks the first deer in the table, so reordering the table moves it. It is created
    // without a parent and placed 2.6 above the ground at that spot, so it does not follow the
    // deer.
    const DeerSpot& first = kDeer[0];
    engine::Entity& arrow = runtime.createEntity("arrow");
    arrow.transform().setPosition({first.at.x, ground.heightAt(first.at.x, first.at.z) + 2.6f, first.at.z});
    arrow.addComponentWith<engine::MeshRenderer>([](engine::MeshRenderer& r) {
        r.mesh = PropModels::arrow();
        r.material = PropModels::arrowMaterial();
    });
    engine::Entity& barrel = runtime.createEntity("Barrel");
    barrel.transform().setPosition({-6, ground.heightAt(-6, -40), -40});
    barrel.addComponentWith<engine::MeshRenderer>([](engine::MeshRenderer& r) { r.mesh = PropModels::barrel(); });
}

// Sets up the sun, the main camera with the listener, and a second camera below it that carries
// the weapon. Because the weapon camera is a child of the main one, turning the view turns the
// weapon with it.
void placeHunter(engine::Runtime& runtime, const TerrainHeights& ground, const SoundBank* sounds) {
    engine::Entity& sun = runtime.createEntity("Sun");
    sun.transform().setRotation(Quaternion::euler(48, -35, 0));
    sun.addComponent<engine::DirectionalLight>();

    // The eye height is added to the ground under the viewpoint, so the camera keeps its height
    // when the valley's shape changes.
    const Vector3 eye{DemoScene::kEye.x, ground.heightAt(DemoScene::kEye.x, DemoScene::kEye.z) + DemoScene::kEyeHeight,
                      DemoScene::kEye.z};
    engine::Entity& camera = runtime.createEntity("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(eye);
    // The target lies 0.6 below the eye whatever the ground there, which tips the view slightly
    // down.
    camera.transform().lookAt({DemoScene::kLookAt.x, eye.y - 0.6f, DemoScene::kLookAt.z});
    camera.addComponentWith<engine::Camera>([](engine::Camera& c) {
        c.farClip = 400;
        // Without this the main camera would draw the weapon as well, and it would appear twice.
        c.cullingMask &= ~(1u << kViewModelLayer);
    });

    camera.addComponent<engine::AudioListener>();
    // A null sound bank leaves the scene silent of music, but the listener is still there.
    if (sounds) {
        camera.addComponentWith<engine::AudioSource>([&](engine::AudioSource& music) {
            music.clip = sounds->clip("Level Music");
            music.loop = true;
            music.setVolume(0.5f);
        });
    }

    engine::Entity& weaponCamera = runtime.createEntity("Weapon Camera", &camera.transform());
    weaponCamera.addComponentWith<engine::Camera>([](engine::Camera& c) {
        c.depth = 1;
        // Keeps the world's picture but discards its depth, so a wall or bush close to the eye
        // cannot hide the weapon.
        c.clear = engine::CameraClear::DepthOnly;
        c.nearClip = 0.01f;
        c.farClip = 5;
        c.fieldOfView = 55;
        c.cullingMask = 1u << kViewModelLayer;
    });
    engine::Entity& weapon = runtime.createEntity("Weapon", &weaponCamera.transform());
    weapon.setLayer(kViewModelLayer);
    weapon.addComponent<WeaponViewModel>().ShowWeapon("AK47");
    // Setting the layer on the weapon leaves its children alone, so each is set here, after
    // ShowWeapon. Only direct children are reached; a deeper part would need its own layer.
    for (engine::Transform* child : weapon.transform().children()) child->entity().setLayer(kViewModelLayer);
}

void buildValley(engine::Runtime& runtime, const SoundBank* sounds) {
    const TerrainHeights ground = DemoScene::valley();
    TerrainModel::build(runtime, ground);
    scatterProps(runtime, ground);
    placeDeer(runtime, ground);
    placeHunter(runtime, ground, sounds);
}

// Creates a named child with its place and size. Offsets are relative to the parent and y points
// up: the title sits at 175 and the OK button at -160.
engine::Entity& element(engine::Runtime& runtime, const char* name, engine::Transform& parent, engine::Vector2 at,
                        engine::Vector2 size) {
    engine::Entity& e = runtime.createEntity(name, &parent);
    e.addComponentWith<engine::RectTransform>([&](engine::RectTransform& r) {
        r.anchoredPosition = at;
        r.sizeDelta = size;
    });
    return e;
}

// Returns the new text so that a caller can go on to set what is not a parameter here, as the
// title does with its colour.
engine::Text& label(engine::Entity& e, const char* text, int size, engine::TextAlignment alignment) {
    return e.addComponentWith<engine::Text>([&](engine::Text& t) {
        t.text = text;
        t.fontSize = size;
        t.alignment = alignment;
    });
}

// The briefing panel as a level opens with it: the mission, the sound settings and the
// button that starts the countdown.
void buildBriefing(engine::Runtime& runtime) {
    using engine::TextAlignment;
    engine::Entity& canvas = runtime.createEntity("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>();
    engine::Entity& panel = element(runtime, "BriefingPanel", canvas.transform(), {0, 0}, {720, 460});
    panel.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {0.08f, 0.10f, 0.07f, 0.88f};
        i.sprite = "panel";
    });
    label(element(runtime, "Title", panel.transform(), {0, 175}, {640, 60}), "MISSION", 44, TextAlignment::MiddleCenter)
        .color = {1.0f, 0.78f, 0.25f, 1};
    label(element(runtime, "Mission", panel.transform(), {0, 95}, {640, 90}), "Search and hunt only 5 Deers!", 34,
          TextAlignment::MiddleCenter);
    label(element(runtime, "MusicLabel", panel.transform(), {-200, 10}, {200, 40}), "Music", 26, TextAlignment::MiddleLeft);
    engine::Entity& slider = element(runtime, "MusicSlider", panel.transform(), {90, 10}, {360, 34});
    // Sets the starting position without announcing a change, as the toggle below does with its
    // value.
    slider.addComponent<engine::Slider>().setValueWithoutNotify(0.7f);
    label(element(runtime, "AutoFireLabel", panel.transform(), {-200, -60}, {300, 40}), "Automatic firing", 26,
          TextAlignment::MiddleLeft);
    engine::Entity& toggle = element(runtime, "AutoFireToggle", panel.transform(), {200, -60}, {44, 44});
    toggle.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {0.9f, 0.9f, 0.9f, 1};
        i.sprite = "rounded";
    });
    engine::Entity& tick = element(runtime, "Checkmark", toggle.transform(), {0, 0}, {26, 26});
    tick.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {0.2f, 0.6f, 0.15f, 1};
        i.sprite = "rounded";
    });
    engine::Toggle& t = toggle.addComponent<engine::Toggle>();
    // The lookup needs the tick's image to exist already, which is why the tick is built before
    // the toggle component.
    t.checkmark = tick.getComponent<engine::Image>();
    t.setIsOnWithoutNotify(true);
    engine::Entity& ok = element(runtime, "OkButton", panel.transform(), {0, -160}, {260, 80});
    ok.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {0.85f, 0.45f, 0.08f, 1};
        i.sprite = "pill";
    });
    ok.addComponent<engine::Button>();
    // The caption is a child of the button with the same size, so centring the text centres it on
    // the button.
    label(element(runtime, "OkText", ok.transform(), {0, 0}, {260, 80}), "OK", 38, TextAlignment::MiddleCenter);
}

}  // namespace

// Computes a square height grid centred on the origin: 161 samples 2 apart span 160 * 2 = 320,
// from -160 to 160, and sample 80 falls on 0.
TerrainHeights DemoScene::valley() {
    TerrainHeights t;
    t.columns = t.rows = 161;
    t.cellSize = 2;
    t.origin = {-160, 0, -160};
    t.heights.reserve(static_cast<size_t>(t.columns * t.rows));
    // Heights are appended row by row with x running fastest, so sample (x, z) lands at index z *
    // columns + x. Swapping the loops would mirror the valley across its diagonal.
    for (int z = 0; z < t.rows; ++z) {
        for (int x = 0; x < t.columns; ++x) {
            const float wx = t.origin.x + static_cast<float>(x) * t.cellSize;
            const float wz = t.origin.z + static_cast<float>(z) * t.cellSize;
            const float r = std::sqrt(wx * wx + wz * wz);
            // Zero up to a radius of 55, which leaves the meadow without hills, and 1 from 155 on,
            // so the corners level off instead of climbing further.
            const float rise = std::clamp((r - 55.0f) / 100.0f, 0.0f, 1.0f);
            // A smooth S-curve without a crease at either end: at radius 105 rise is 0.5, the
            // curve gives 0.5, and the hill is 11 high; the full height is 22.
            const float hills = rise * rise * (3 - 2 * rise) * 22.0f;
            // Gentle waves of at most 2 up or down, added everywhere, so the meadow is not
            // perfectly flat either.
            const float roll = std::sin(wx * 0.045f) * std::cos(wz * 0.038f) * 1.6f + std::sin(wx * 0.13f + wz * 0.1f) * 0.4f;
            t.heights.push_back(hills + roll);
        }
    }
    return t;
}

// The builders keep the sounds pointer and use it only when they run, so a bank that is passed
// must live until then; null is allowed and means no music.
std::vector<engine::SceneBuilder> DemoScene::builders(const SoundBank* sounds) {
    return {
        {"Demo Level", nullptr, [sounds](engine::Runtime& runtime, std::any&) { buildValley(runtime, sounds); }},
        {"Demo Panel", nullptr,
         [sounds](engine::Runtime& runtime, std::any&) {
             buildValley(runtime, sounds);
             buildBriefing(runtime);
         }},
    };
}
