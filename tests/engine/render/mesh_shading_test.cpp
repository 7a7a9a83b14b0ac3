#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_shading.h"
#include "engine/render/render_settings.h"

using namespace engine;

namespace {

constexpr uint8_t kDetail = MeshShading::Detail, kRipple = MeshShading::Ripple, kSpecular = MeshShading::Specular,
                  kVertexLit = MeshShading::VertexLit, kShadowed = MeshShading::Shadowed;

Material with(float detail, float ripple, float specular, float sway, bool unlit = false) {
    Material m;
    m.detail = detail;
    m.ripple = ripple;
    m.specular = specular;
    m.sway = sway;
    m.unlit = unlit;
    return m;
}

// Near, each pixel feature a material asks for is compiled in, and only those (the sway is in
// every build); from the far distance every plain, detailed or swaying surface shares the one
// build lit a vertex, while
// ripples and highlights, which would jump at the switch, keep their pixels' light. While the
// frame has shadows every pixel-lit build reads the shadow map, so no build is made just for the
// band between the shadows' end and the far switch.
TEST(MeshShading, TheBuildFollowsTheMaterialAndTheDistance) {
    constexpr uint8_t kFar = kDetail | kVertexLit;
    struct Case {
        const char* what;
        Material material;
        float distance;
        MeshShading::Distances at;
        uint8_t features;
    };
    const Case cases[] = {
        {"plain near", {}, 10, {60, 0}, 0},
        {"plain just short", {}, 59.9f, {60, 0}, 0},
        {"plain at the switch", {}, 60, {60, 0}, kFar},
        {"ground near", with(0.55f, 0, 0, 0), 5, {60, 0}, kDetail},
        {"ground far", with(0.55f, 0, 0, 0), 80, {60, 0}, kFar},
        {"tree near", with(0, 0, 0, 0.012f), 20, {60, 0}, 0},
        {"tree far", with(0, 0, 0, 0.012f), 200, {60, 0}, kFar},
        {"water far", with(0, 0.12f, 0.8f, 0), 200, {60, 0}, kRipple | kSpecular},
        {"shiny far", with(0, 0, 0.5f, 0), 200, {60, 0}, kSpecular},
        {"never far", with(0.55f, 0, 0, 0.01f), 500, {0, 0}, kDetail},
        {"ground in the shadows", with(0.55f, 0, 0, 0), 5, {60, 40}, kDetail | kShadowed},
        {"tree just past them", with(0, 0, 0, 0.012f), 40, {60, 40}, kShadowed},
        {"tree far in a shadowed frame", with(0, 0, 0, 0.012f), 60, {60, 40}, kFar},
        {"water in them", with(0, 0.12f, 0.8f, 0), 0, {60, 40}, kRipple | kSpecular | kShadowed},
        {"water far in a shadowed frame", with(0, 0.12f, 0.8f, 0), 200, {60, 40}, kRipple | kSpecular | kShadowed},
        {"a flash shares the plain build", with(0, 0, 0, 0, true), 1, {60, 40}, kShadowed},
        {"shadows reaching past the switch", {}, 70, {60, 100}, kFar},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeshShading::choose(&c.material, c.distance, c.at).features, c.features) << c.what;
    }
    EXPECT_EQ(MeshShading::choose(nullptr, 500, {60, 0}).features, kFar) << "no material: the plain default";
    EXPECT_EQ(MeshShading::choose(nullptr, 5, {60, 40}).features, kShadowed);
}

TEST(MeshShading, DefinesNameEveryFeatureOnItsOwnLine) {
    EXPECT_EQ(MeshShading{}.defines(), "");
    EXPECT_EQ(MeshShading{static_cast<uint8_t>(kDetail | kVertexLit)}.defines(), "#define DETAIL\n#define VERTEX_LIT\n");
    EXPECT_EQ(MeshShading{static_cast<uint8_t>(kRipple | kSpecular | kShadowed)}.defines(),
              "#define RIPPLE\n#define SPECULAR\n#define SHADOWED\n");
}

TEST(RenderSettings, TheSceneIsDrawnAtTheScaledSize) {
    struct Case {
        float scale;
        PixelSize window, scene;
    };
    const Case cases[] = {
        {1, {1280, 720}, {1280, 720}},
        {0.5f, {1280, 720}, {640, 360}},
        {0.75f, {1281, 721}, {961, 541}},  // rounded
        {0.1f, {1280, 720}, {320, 180}},   // held at a quarter
        {0.25f, {1, 3}, {1, 1}},           // never under one pixel
        {2, {1280, 720}, {1280, 720}},     // no supersampling
        {0, {1280, 720}, {1280, 720}},
        {-1, {1280, 720}, {1280, 720}},
        {std::nanf(""), {1280, 720}, {1280, 720}},
    };
    for (const Case& c : cases) {
        RenderSettings s;
        s.renderScale = c.scale;
        EXPECT_EQ(s.sceneSize(c.window), c.scene) << "scale " << c.scale << " of " << c.window.width;
    }
    EXPECT_EQ(RenderSettings{}.sceneSize({1280, 720}), (PixelSize{1280, 720})) << "full size by default";
}

// A view pulled in nearer than the fog's end squeezes the fog to end just short of the far
// plane, its start by the same share, so what the far plane cuts off is already the fog's colour.
TEST(RenderSettings, AViewPulledInSqueezesTheFogInsideItsFarPlane) {
    struct Case {
        float viewDistance;
        RenderSettings::FogRange fog;
        float cameraFar, far;
        bool pulledIn;
    };
    const Case cases[] = {
        {0, {40, 320}, 340, 340, false},       // the camera's own
        {400, {40, 320}, 340, 340, false},     // farther than the camera sees
        {356, {40, 320}, 340, 340, false},     // the fog as set already ends inside 0.9 of it
        {150, {16.875f, 135}, 340, 150, true},  // 0.9 of 150; 40 x 135 / 320
        {150, {16.875f, 135}, 5, 5, true},      // a near camera keeps its own far plane
    };
    for (const Case& c : cases) {
        RenderSettings s;
        s.fogStart = 40;
        s.fogEnd = 320;
        s.viewDistance = c.viewDistance;
        SCOPED_TRACE(c.viewDistance);
        if (c.pulledIn) {
            EXPECT_NEAR(s.fogRange().start, c.fog.start, 1e-3);
            EXPECT_NEAR(s.fogRange().end, c.fog.end, 1e-3);
        } else {
            EXPECT_EQ(s.fogRange(), c.fog);
        }
        EXPECT_EQ(s.farPlane(c.cameraFar), c.far);
        EXPECT_EQ(s.viewPulledIn(), c.pulledIn);
    }
}

}  // namespace
