/*
 * Hangs a model on one entity for each known weapon and measures the single child it gains, then
 * does the same with an unknown name, which must leave the entity bare and log an error quoting
 * it. A second runtime is dressed as a whole to check its camera.
 */
#include "game/scenes/menu_dressing.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/weapon_models.h"

namespace {

TEST(MenuDressing, TurntableModelsTurnAboutTheirMiddleAtOneSize) {
    engine::Runtime rt;
    for (const WeaponModelInfo& w : WeaponModels::all()) {
        engine::Entity& entry = rt.createEntity(std::string(w.name));
        // The entry stands away from the origin, so a model centred on the world's zero would fail
        // the distance check.
        entry.transform().setPosition({0, 1.2f, 2.5f});
        MenuDressing::dressWeaponModel(entry);
        ASSERT_EQ(entry.transform().childCount(), 1u) << w.name;
        const engine::Transform& shape = *entry.transform().children()[0];
        EXPECT_EQ(shape.entity().getComponent<engine::MeshRenderer>()->mesh, w.mesh);
        // The mesh's middle sits on the entry's spot, whatever its size, so it spins in place.
        const engine::Vector3 middle = shape.transformPoint(w.mesh->boundsCenter());
        EXPECT_LT(engine::Vector3::distance(middle, entry.transform().position()), 1e-4f) << w.name;
        // Twice the scaled radius is the model's width: a mesh of radius 0.25 needs double the
        // scale of one of radius 0.5.
        EXPECT_NEAR(w.mesh->boundsRadius() * shape.lossyScale().x * 2, MenuDressing::kModelSpan, 1e-4f)
            << w.name;
    }
    engine::LogCapture log;
    engine::Entity& unknown = rt.createEntity("Slingshot");
    MenuDressing::dressWeaponModel(unknown);
    EXPECT_EQ(unknown.transform().childCount(), 0u);
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Error, "\"Slingshot\""));
}

TEST(MenuDressing, TheMenuIsSeenThroughOneCameraFacingTheTurntable) {
    engine::Runtime rt;
    MenuDressing::dress(rt);
    const auto cameras = rt.findObjectsOfType<engine::Camera>();
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_GT(cameras[0]->transform().forward().z, 0.99f) << "looking at the display in front";
}

}  // namespace
