#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/debug_lines.h"
#include "engine/render/painter_2d.h"
#include "engine/render/pixel_image.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"
#include "engine/render/shadow_cascade.h"

namespace engine {

class Font;
template <class Locations>
class LinkedProgram;
struct LineUniforms;
struct MeshUniforms;
struct SkyUniforms;
struct UiUniforms;
class MeshInstances;
class MeshRenderer;
class PictureAtlas;
class ShadowMap;

/// What the last frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int instances = 0;
};

/// The forward renderer: each active camera (lowest depth first) clears to its sky or colour,
/// then draws the renderers and instance sets it sees in instanced batches, lit by the first
/// directional light with soft hemisphere ambient, shadowed from it on the near ground (one
/// shadow map fitted to the first camera that clears, see RenderSettings) and fogged by distance;
/// then the 2-D overlays (UI, screen effects, debug read-out) paint over everything in one pass.
/// While debug shapes are switched on, the frame's DebugShapes are drawn as lines between the
/// cameras and the 2-D overlays,
/// projected with the main camera (the lowest depth) and never hidden behind the scene.
/// OpenGL ES 3.0 only. Construct, use and destroy it on the thread whose context is current.
class Renderer : public System {
  public:
    /// Paints 2-D over the frame; runs in the render phase after the cameras, in order added.
    using Overlay = std::function<void(Runtime&, Painter2D&)>;

    /// Builds the shaders and buffers in the current context. A shader that fails to build is
    /// logged; the renderer then draws what it can.
    Renderer();
    ~Renderer() override;

    /// The drawable size in pixels (call on every resize).
    void setTargetSize(int width, int height);
    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }
    RenderSettings& settings() { return settings_; }
    /// The font texts are drawn with, uploaded now a mip level at a time (so before the font
    /// drops its pixels); the renderer does not own it.
    void setFont(const Font* font);
    /// The pictures UI images draw from (uploaded now, drawn without mipmaps: UI pictures are
    /// shown near their own size); the renderer does not own them. Null: images draw plain.
    void setPictures(const PictureAtlas* pictures);
    Painter2D& painter() { return painter_; }
    void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
    /// Draws the runtime's DebugShapes each frame (off at first; the window's debug overlay
    /// switches it with its read-out).
    void setDebugShapesVisible(bool on) { debugShapesVisible_ = on; }
    bool debugShapesVisible() const { return debugShapesVisible_; }
    /// The debug lines of the frame drawn last: empty while switched off, without a DebugShapes
    /// system or without a camera.
    const DebugLines& debugLines() const { return debugLines_; }

    void onRender(Runtime& runtime) override;
    /// The next scene's first frame draws every build of the mesh shaders first (see warmUp).
    void onSceneUnload(Runtime&) override { warmUpDue_ = true; }
    /// Figures of the frame drawn last.
    const RenderStats& stats() const { return stats_; }
    /// The shadow cascade of the frame drawn last; null when it drew no shadows (switched off,
    /// no sun, no camera that clears).
    const ShadowCascade* shadowCascade() const { return shadowed_ ? &shadow_ : nullptr; }
    /// The picture drawn so far this frame (call before the buffers swap).
    PixelImage capture() const;

  private:
    struct GpuMesh;
    struct MeshProgram;
    GpuMesh& gpuMesh(const Mesh& mesh, const std::shared_ptr<const Mesh>& owner);
    void drawCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers);
    // Draws a queue's batches with this camera's view: the opaque ones, the sky if asked for,
    // then the transparent ones.
    void drawQueue(const RenderQueue& queue, bool sky);
    // Draws every build of the mesh shaders the renderers may take (see the .cpp).
    void warmUp(const std::vector<MeshRenderer*>& renderers, float reach);
    void clearFor(const Camera& camera);
    void drawSky(const CameraView& view);
    void drawBatches(const std::vector<RenderBatch>& batches, size_t firstInstance);
    void drawPainter();
    void drawDebugLines(Runtime& runtime, const Camera* mainCamera);
    // The frame's sun and scene clock.
    void readScene(Runtime& runtime);
    // Binds the mesh program of this build (compiled on first use) with this camera's light.
    const LinkedProgram<MeshUniforms>& useMeshProgram(MeshShading shading);
    void setCameraUniforms(const MeshUniforms& uniforms) const;
    // Binds where the scene is drawn: the window, or the scaled picture while the scale is not 1.
    void beginScene();
    // Stretches a scaled picture over the window (nothing at scale 1).
    void endScene();
    // One instanced draw of the batch's mesh, its instances read from `buffer` on from
    // `firstInstance`, with the program and its uniforms as they are; the triangles it drew.
    int64_t drawInstanced(const RenderBatch& batch, unsigned buffer, size_t firstInstance);
    // After a draw with `program` (blending or not) of `triangles` triangles: see the .cpp.
    void afterDraw(unsigned program, bool blending, int64_t triangles);
    // The depth pass from the sun round the camera's near view (renderer_shadows.cpp).
    bool drawShadows(const Camera& camera, const std::vector<MeshRenderer*>& renderers);
    void dropDeadMeshes();

    int width_ = 1, height_ = 1;
    RenderSettings settings_;
    RenderStats stats_;
    std::unique_ptr<LinkedProgram<SkyUniforms>> skyProgram_;
    /// The UI's shader built for each kind of painted vertex, in the order of PainterVertex::Kind.
    std::array<std::unique_ptr<LinkedProgram<UiUniforms>>, 3> uiPrograms_;
    std::unique_ptr<LinkedProgram<LineUniforms>> lineProgram_;
    std::unordered_map<uint8_t, std::unique_ptr<MeshProgram>> meshPrograms_;
    // Counts the cameras drawn, so each program gets a camera's light once, when first used.
    int cameraStamp_ = 0;
    CameraView view_;
    // The scaled scene's framebuffer (0: none yet) and its size.
    unsigned sceneFramebuffer_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    PixelSize sceneSize_{0, 0};
    bool sceneScaled_ = false;
    unsigned skyVao_ = 0, instanceBuffer_ = 0, uiVao_ = 0, uiBuffer_ = 0, fontTexture_ = 0, pictureTexture_ = 0;
    unsigned lineVao_ = 0, lineBuffer_ = 0;
    size_t instanceCapacity_ = 0, uiCapacity_ = 0, lineCapacity_ = 0;
    bool debugShapesVisible_ = false;
    DebugLines debugLines_;
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    RenderQueue queue_;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<MeshInstances*> instanceSets_;
    std::vector<Matrix4> instanceData_;
    Painter2D painter_;
    std::vector<Overlay> overlays_;
    Vector3 sunDirection_{0, 1, 0};
    Color sunColour_{0, 0, 0, 1};
    std::unique_ptr<ShadowMap> shadowMap_;
    ShadowCascade shadow_;
    bool shadowed_ = false;
    std::vector<MeshRenderer*> casters_;
    RenderQueue casterQueue_;
    std::vector<Matrix4> casterInstances_;
    /// The scene's clock for the wind, ripples and clouds, wrapped to an hour.
    float time_ = 0;
    /// The next frame starts with a warm-up (a scene's first).
    bool warmUpDue_ = true;
    /// The driver rasterises on the CPU (see CpuRasteriser).
    bool cpuRasteriser_ = false;
    /// Triangles drawn since the driver was last told to start on them.
    int64_t unflushedTriangles_ = 0;
    /// Each program drawn with so far, with blending or without (the driver compiles a program
    /// for each at its first draw).
    std::vector<std::pair<unsigned, bool>> programsDrawn_;
};

}  // namespace engine
