#include "game/menu/weapons_rotation.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace {

// However the frames fall, a model turns 20 degrees a second about world up, to the left.
TEST(WeaponsRotation, TurnsAtTheSameRateAtAnyFrameRate) {
    for (float fps : {20.0f, 60.0f, 144.0f}) {
        engine::Runtime rt;
        engine::Entity& model = rt.createEntity("MP5");
        model.transform().setEulerAngles({10, 0, 0});  // tilted on the stand
        model.addComponent<WeaponsRotation>();
        rt.run(1.5f, 1.0f / fps);
        const engine::Vector3 e = model.transform().eulerAngles();
        const float turned = 20.0f * static_cast<float>(rt.time().time);
        ASSERT_NEAR(turned, 30.0f, 0.5f);
        EXPECT_NEAR(e.y, 360.0f - turned, 0.05f) << fps;
        EXPECT_NEAR(e.x, 10.0f, 0.05f) << "the tilt stays: the turn is about world up";
    }
}

}  // namespace
