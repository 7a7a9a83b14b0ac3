// The debug shapes as the renderer draws them: the line list, then the renderer itself in a real
// GL ES context on SDL's offscreen driver, drawing the lines over the picture only when switched on.
#include "engine/render/debug_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/runtime.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

TEST(DebugLines, ALineIsOneSegmentAndASphereThreeCirclesOnItsSurface) {
    DebugShapes shapes;
    shapes.line({0, 0, 0}, {1, 2, 3}, Color::red());
    shapes.sphere({5, 1, -2}, 0.5f, Color::green());
    DebugLines lines;
    lines.build(shapes.shapes());
    ASSERT_EQ(lines.segmentCount(), 1u + 3u * DebugLines::kCircleSegments);
    EXPECT_EQ(lines.vertices()[1].position, (Vector3{1, 2, 3}));
    EXPECT_EQ(lines.vertices()[0].color, Color::red());
    for (size_t i = 2; i < lines.vertices().size(); ++i) {
        EXPECT_NEAR(Vector3::distance(lines.vertices()[i].position, {5, 1, -2}), 0.5f, 1e-4) << i;
        EXPECT_EQ(lines.vertices()[i].color, Color::green());
    }
    // Each circle closes: its last segment ends where its first began.
    const auto& v = lines.vertices();
    const size_t circle = 2 * DebugLines::kCircleSegments;
    EXPECT_NEAR(Vector3::distance(v[2 + circle - 1].position, v[2].position), 0, 1e-4);

    lines.build({});
    EXPECT_EQ(lines.segmentCount(), 0u) << "a new frame's list replaces the last";
}

// A camera on a black background looking down +Z at a red line across the middle of the view.
class RendererDebugShapes : public ::testing::Test {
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
        shapes = &runtime.addSystem(std::make_unique<DebugShapes>());
        Entity& eye = runtime.createEntity("Main Camera");
        eye.addComponentWith<Camera>([](Camera& c) {
            c.clear = CameraClear::SolidColor;
            c.backgroundColor = Color::black();
        });
        // Drawn after the main camera: the lines still take the main camera's view.
        Entity& second = runtime.createEntity("Weapon Camera");
        second.transform().setPosition({0, 50, 0});
        second.addComponentWith<Camera>([](Camera& c) {
            c.depth = 1;
            c.clear = CameraClear::DepthOnly;
        });
    }
    // One frame with the red line added during it, as a component would add it.
    PixelImage frame() {
        runtime.step(1.0f / 60.0f);
        shapes->line({-5, 0, 10}, {5, 0, 10}, Color::red());
        renderer->onRender(runtime);
        return renderer->capture();
    }
    int redPixelsInTheMiddleColumn(const PixelImage& p) const {
        int red = 0;
        for (int y = 0; y < p.height; ++y) {
            const Color c = p.at(p.width / 2, y);
            red += c.r > 0.8f && c.g < 0.2f ? 1 : 0;
        }
        return red;
    }

    // The window's context outlives the runtime's renderer.
    std::unique_ptr<Window> window;
    Runtime runtime;
    Renderer* renderer = nullptr;
    DebugShapes* shapes = nullptr;
};

TEST_F(RendererDebugShapes, DrawsTheFramesLinesOnlyWhileSwitchedOn) {
    EXPECT_FALSE(renderer->debugShapesVisible()) << "off at first";
    const PixelImage off = frame();
    const int drawsWithout = renderer->stats().drawCalls;
    EXPECT_EQ(renderer->debugLines().segmentCount(), 0u);
    EXPECT_EQ(redPixelsInTheMiddleColumn(off), 0);

    renderer->setDebugShapesVisible(true);
    const PixelImage on = frame();
    ASSERT_EQ(renderer->debugLines().segmentCount(), 1u);
    EXPECT_EQ(renderer->debugLines().vertices()[0].position, (Vector3{-5, 0, 10}));
    EXPECT_EQ(renderer->stats().drawCalls, drawsWithout + 1) << "every line in one draw";
    const int red = redPixelsInTheMiddleColumn(on);
    EXPECT_GE(red, 1) << "the line crosses the middle of the picture";
    EXPECT_LE(red, 3) << "a line, not a band";
    const Color middle = on.at(on.width / 2, on.height / 2);
    EXPECT_GT(middle.r + on.at(on.width / 2, on.height / 2 - 1).r, 0.8f) << "at the height of the eye";

    renderer->setDebugShapesVisible(false);
    frame();
    EXPECT_EQ(renderer->debugLines().segmentCount(), 0u) << "switched off again";
}

TEST_F(RendererDebugShapes, DrawsNothingWithoutTheShapesSystem) {
    renderer->setDebugShapesVisible(true);
    frame();
    ASSERT_EQ(renderer->debugLines().segmentCount(), 1u);
    // A runtime of its own, drawn by a renderer of its own, in the same context.
    Runtime bare;
    Renderer& alone = bare.addSystem(std::make_unique<Renderer>());
    alone.setDebugShapesVisible(true);
    bare.createEntity("Main Camera").addComponent<Camera>();
    bare.step(1.0f / 60.0f);
    alone.onRender(bare);
    EXPECT_EQ(alone.debugLines().segmentCount(), 0u);
}

}  // namespace
