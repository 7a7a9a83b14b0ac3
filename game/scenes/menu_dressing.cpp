#include "game/scenes/menu_dressing.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/prop_models.h"
#include "game/art/weapon_models.h"

namespace {

/// Where the camera stands: level with the turntable, a few steps in front of it.
constexpr engine::Vector3 kEye{0, 1.25f, 0};

/// A meadow for the turntable to stand in, with a few trees at the edge of the woods behind it.
void addMeadow(engine::Runtime& rt) {
    engine::MeshBuilder floor;
    floor.setColor({0.33f, 0.46f, 0.20f}).box({0, -0.05f, 0}, {120, 0.1f, 120});
    engine::Entity& meadow = rt.createEntity("Meadow");
    meadow.addComponentWith<engine::MeshRenderer>(
        [&](engine::MeshRenderer& r) {
            r.mesh = floor.build("meadow");
            r.castShadows = false;
        });
    const engine::Vector3 trees[] = {{-22, 0, 40}, {-12, 0, 46}, {-3, 0, 52},
                                     {9, 0, 44},   {18, 0, 50},  {28, 0, 42}};
    for (const engine::Vector3& at : trees) {
        engine::Entity& tree = rt.createEntity("Tree", &meadow.transform());
        tree.transform().setPosition(at);
        tree.addComponentWith<engine::MeshRenderer>(
            [](engine::MeshRenderer& r) { r.mesh = PropModels::conifer(); });
    }
}

}  // namespace

void MenuDressing::dress(engine::Runtime& rt) {
    engine::Entity& camera = rt.createEntity("Menu Camera");
    camera.transform().setPosition(kEye);
    camera.addComponentWith<engine::Camera>([](engine::Camera& c) { c.farClip = 50; });
    engine::Entity& sun = rt.createEntity("Sun");
    sun.transform().setEulerAngles({35, 25, 0});
    sun.addComponent<engine::DirectionalLight>();
    addMeadow(rt);
}

void MenuDressing::dressWeaponModel(engine::Entity& model) {
    const WeaponModelInfo* info = WeaponModels::find(model.name());
    if (!info) {
        engine::Log::error("MenuDressing: no weapon model named \"" + model.name() + "\"");
        return;
    }
    // The mesh sits on a child moved so the model's middle, not its grip, is on the axis the
    // turntable spins it about.
    const float scale = kModelSpan * 0.5f / info->mesh->boundsRadius();
    engine::Entity& shape = model.runtime().createEntity(model.name() + " Model", &model.transform());
    shape.transform().setLocalScale(engine::Vector3::one() * scale);
    shape.transform().setLocalPosition(info->mesh->boundsCenter() * -scale);
    shape.addComponentWith<engine::MeshRenderer>([&](engine::MeshRenderer& r) { r.mesh = info->mesh; });
}
