// The renderer's programs and their uniforms: every uniform its tables look up is declared in the
// program's shader text (a misspelt name would leave its location at -1 and the value unset), and
// in a real GL ES context on SDL's offscreen driver a frame after the first asks the driver for
// no uniform location at all, while what it draws still takes the uniforms it sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/gl_api.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_texts_internal.h"
#include "engine/render/shader_uniforms_internal.h"

using namespace engine;

namespace {

// Names the table holds that no `uniform ... name;` line of the texts declares.
template <class Locations>
std::vector<std::string> undeclared(const std::vector<std::string>& texts) {
    std::vector<std::string> missing;
    for (const auto& slot : Locations::slots()) {
        const std::string declared = " " + std::string(slot.name) + ";";
        bool found = false;
        for (const std::string& t : texts) found = found || t.find(declared) != std::string::npos;
        if (!found) missing.emplace_back(slot.name);
    }
    return missing;
}

TEST(ShaderUniforms, EveryUniformOfATableIsDeclaredInItsProgram) {
    using Texts = std::vector<std::string>;
    EXPECT_EQ(undeclared<MeshUniforms>(Texts{shaders::kMeshVertex, shaders::kMeshFragment}), Texts{});
    EXPECT_EQ(undeclared<SkyUniforms>(Texts{shaders::kSkyVertex, shaders::kSkyFragment}), Texts{});
    EXPECT_EQ(undeclared<UiUniforms>(Texts{shaders::kUiVertex, shaders::kUiFragment}), Texts{});
    EXPECT_EQ(undeclared<LineUniforms>(Texts{shaders::kLineVertex, shaders::kLineFragment}), Texts{});
    EXPECT_EQ(undeclared<DepthUniforms>(Texts{shaders::kShadowDepthVertex, shaders::kShadowDepthFragment}), Texts{});
    // The shared pieces went in where the programs name them.
    for (const char* text : {shaders::kMeshVertex, shaders::kMeshFragment, shaders::kSkyFragment,
                             shaders::kShadowDepthVertex}) {
        EXPECT_EQ(std::string(text).find("#include"), std::string::npos) << text;
    }
    EXPECT_NE(std::string(shaders::kShadowDepthVertex).find("vec4 swayed("), std::string::npos);
}

// Counts the driver's uniform lookups while installed; calls through to the real one.
int gLookups = 0;
decltype(epoxy_glGetUniformLocation) gRealLookup = nullptr;
GLint EPOXY_CALLSPEC countedLookup(GLuint program, const GLchar* name) {
    ++gLookups;
    return gRealLookup(program, name);
}

// A red box in front of a camera under the sky, lit by a sun, with a white square painted over
// the corner of the picture.
class RendererUniforms : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = 160;
        options.height = 90;
        options.vsync = false;
        window = Window::open(options);
        if (!window) GTEST_SKIP() << "no GL ES 3.0 context on the offscreen driver";
        renderer = &runtime.addSystem(std::make_unique<Renderer>());
        renderer->setTargetSize(window->drawableWidth(), window->drawableHeight());
        runtime.createEntity("Main Camera").addComponentWith<Camera>([](Camera& c) { c.clear = CameraClear::Sky; });
        Entity& sun = runtime.createEntity("Sun");
        sun.transform().setRotation(Quaternion::euler(50, 30, 0));
        sun.addComponent<DirectionalLight>();
        Entity& box = runtime.createEntity("Box");
        box.transform().setPosition({0, 0, 6});
        box.addComponentWith<MeshRenderer>([](MeshRenderer& r) {
            r.mesh = MeshBuilder().box({}, {2, 2, 2}).build("box");
            r.material = makeMaterial("red", Color{1, 0, 0, 1});
        });
        renderer->addOverlay([](Runtime&, Painter2D& p) { p.rect({0, 0, 20, 20}, Color::white()); });
    }
    void TearDown() override {
        if (gRealLookup) epoxy_glGetUniformLocation = gRealLookup;
        gRealLookup = nullptr;
    }
    PixelImage frame() {
        runtime.step(1.0f / 60.0f);
        renderer->onRender(runtime);
        return renderer->capture();
    }

    std::unique_ptr<Window> window;
    Runtime runtime;
    Renderer* renderer = nullptr;
};

TEST_F(RendererUniforms, AFrameAfterTheFirstLooksUpNoUniformAndStillSetsThem) {
    frame();  // links the programs this scene draws with: their lookups are done then
    gRealLookup = epoxy_glGetUniformLocation;
    epoxy_glGetUniformLocation = countedLookup;
    gLookups = 0;
    PixelImage picture;
    for (int i = 0; i < 5; ++i) picture = frame();
    EXPECT_EQ(gLookups, 0) << "uniforms looked up by name while drawing";
    EXPECT_GE(renderer->stats().drawCalls, 3) << "the box, the sky and the painted square";

    // The box's colour and the sun reach its program, the projection the painter's.
    const Color middle = picture.at(picture.width / 2, picture.height / 2);
    EXPECT_GT(middle.r, 0.3f) << "the material's red";
    EXPECT_LT(middle.g, 0.5f * middle.r);
    const Color corner = picture.at(5, 5);
    EXPECT_GT(corner.r + corner.g + corner.b, 2.7f) << "the white square in the top-left corner";
    const Color sky = picture.at(picture.width / 2, 5);
    EXPECT_GT(sky.b, 0.2f) << "the sky above the box";
}

}  // namespace
