#include "engine/render/renderer.h"

#include "engine/platform/gl_api.h"

#include <algorithm>
#include <cmath>

#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/cpu_rasteriser.h"
#include "engine/render/directional_light.h"
#include "engine/render/font.h"
#include "engine/render/gl_stream_internal.h"
#include "engine/render/linked_program_internal.h"
#include "engine/render/mesh_instances.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_atlas.h"
#include "engine/render/shader_texts_internal.h"
#include "engine/render/shader_uniforms_internal.h"
#include "engine/render/shadow_map.h"

namespace engine {

namespace {

// The define that picks each kind's build of shaders/ui.frag, in the order of PainterVertex::Kind.
constexpr const char* kUiKindDefines[] = {"#define SHAPE\n", "#define TEXT\n", "#define PICTURE\n"};

std::unique_ptr<LinkedProgram<UiUniforms>> uiProgram(PainterVertex::Kind kind) {
    const std::string fragment =
        std::string("#version 300 es\n") + kUiKindDefines[static_cast<int>(kind)] + shaders::kUiFragment;
    return std::make_unique<LinkedProgram<UiUniforms>>("ui", shaders::kUiVertex, fragment.c_str());
}

void setColour(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// The texture unit of the shadow map (the UI's font and pictures take 0 and 1).
constexpr GLint kShadowUnit = 2;

// On a CPU rasteriser, triangles drawn are handed to the raster threads every this many.
constexpr int64_t kFlushTriangles = 8000;

const void* offsetOf(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// One vertex attribute of the bound buffer, switched on: `size` values of `type` at `offset`.
void vertexAttribute(GLuint index, GLint size, GLenum type, GLboolean normalised, GLsizei stride,
                     size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalised, stride, offsetOf(offset));
}

}  // namespace

struct Renderer::MeshProgram {
    LinkedProgram<MeshUniforms> program;
    int cameraStamp = -1;
    MeshProgram(const std::string& name, const std::string& vertex, const std::string& fragment)
        : program(name.c_str(), vertex.c_str(), fragment.c_str()) {}
};

struct Renderer::GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
    }
};

Renderer::Renderer()
    : skyProgram_(std::make_unique<LinkedProgram<SkyUniforms>>("sky", shaders::kSkyVertex, shaders::kSkyFragment)),
      uiPrograms_{uiProgram(PainterVertex::Kind::Shape), uiProgram(PainterVertex::Kind::Text),
                  uiProgram(PainterVertex::Kind::Picture)},
      shadowMap_(std::make_unique<ShadowMap>()),
      cpuRasteriser_(CpuRasteriser::current()) {
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiBuffer_);

    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    constexpr GLsizei stride = sizeof(PainterVertex);
    vertexAttribute(0, 2, GL_FLOAT, GL_FALSE, stride, offsetof(PainterVertex, x));
    vertexAttribute(1, 2, GL_FLOAT, GL_FALSE, stride, offsetof(PainterVertex, u));
    vertexAttribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offsetof(PainterVertex, r));
    vertexAttribute(3, 4, GL_FLOAT, GL_FALSE, stride, offsetof(PainterVertex, localX));
    vertexAttribute(4, 1, GL_FLOAT, GL_FALSE, stride, offsetof(PainterVertex, radius));
    glBindVertexArray(0);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    constexpr GLsizei lineStride = sizeof(DebugLineVertex);
    vertexAttribute(0, 3, GL_FLOAT, GL_FALSE, lineStride, offsetof(DebugLineVertex, position));
    vertexAttribute(1, 4, GL_FLOAT, GL_FALSE, lineStride, offsetof(DebugLineVertex, color));
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    const uint8_t empty = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    glGenTextures(1, &pictureTexture_);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    const uint8_t clear[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Every program is linked by now. Mesa keeps its shader compiler's built-in library (about
    // 7 MB) until told the compiler is done with; a program made later brings it back.
    glReleaseShaderCompiler();
}

Renderer::~Renderer() {
    meshes_.clear();
    meshPrograms_.clear();
    glDeleteFramebuffers(1, &sceneFramebuffer_);
    glDeleteRenderbuffers(1, &sceneColour_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &uiBuffer_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &pictureTexture_);
}

void Renderer::setTargetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Renderer::setFont(const Font* font) {
    painter_.setFont(font);
    if (!font) return;
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The font brings its whole mip chain: one upload a level, nothing built here.
    const FontLayout& layout = font->layout();
    for (size_t i = 0; i < layout.levels.size(); ++i) {
        const int level = static_cast<int>(i);
        glTexImage2D(GL_TEXTURE_2D, level, GL_R8, std::max(layout.width >> level, 1), std::max(layout.height >> level, 1),
                     0, GL_RED, GL_UNSIGNED_BYTE, layout.levels[i].data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(layout.levels.size()) - 1);
    // Text is mostly drawn smaller than its baked size; mipmaps keep it from shimmering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Renderer::setPictures(const PictureAtlas* pictures) {
    painter_.setPictures(pictures);
    if (!pictures) return;
    const PixelImage& p = pictures->pixels();
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Renderer::GpuMesh& Renderer::gpuMesh(const Mesh& mesh, const std::shared_ptr<const Mesh>& owner) {
    auto& slot = meshes_[mesh.id()];
    if (slot) return *slot;
    slot = std::make_unique<GpuMesh>();
    slot->owner = owner;
    slot->indexCount = static_cast<GLsizei>(mesh.indices().size());
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vertices);
    glGenBuffers(1, &slot->indices);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(MeshVertex);
    vertexAttribute(0, 3, GL_FLOAT, GL_FALSE, stride, offsetof(MeshVertex, position));
    vertexAttribute(1, 3, GL_FLOAT, GL_FALSE, stride, offsetof(MeshVertex, normal));
    vertexAttribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offsetof(MeshVertex, r));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribDivisor(3 + column, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->indices);
    // Nearly every mesh has fewer than 65,536 vertices: its indices go up in 16 bits, half the
    // memory the driver keeps for them.
    if (mesh.vertices().size() <= 0x10000) {
        const std::vector<uint16_t> shortIndices(mesh.indices().begin(), mesh.indices().end());
        slot->indexType = GL_UNSIGNED_SHORT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                     shortIndices.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    // The slot lives as long as the mesh: a draw-only mesh's arrays are not needed again.
    mesh.releaseUploaded();
    return *slot;
}

void Renderer::dropDeadMeshes() {
    std::erase_if(meshes_, [](const auto& entry) { return entry.second->owner.expired(); });
}

void Renderer::onRender(Runtime& runtime) {
    stats_ = {};
    // Lowest depth first, cameras of one depth as they come: each goes in after those of its
    // depth or lower, into storage kept from frame to frame (std::stable_sort would take a
    // buffer every frame).
    std::vector<Camera*>& cameras = cameras_;
    cameras.clear();
    runtime.objectsOfType<Camera>().forEach([&cameras](Camera& c) {
        if (!c.enabled()) return;
        const auto at = std::upper_bound(cameras.begin(), cameras.end(), c.depth,
                                         [](float depth, const Camera* other) { return depth < other->depth; });
        cameras.insert(at, &c);
    });
    // Refilled from the runtime's index of renderers, keeping its storage from frame to frame.
    renderers_.clear();
    runtime.objectsOfType<MeshRenderer>().forEach([this](MeshRenderer& m) { renderers_.push_back(&m); });
    instanceSets_.clear();
    runtime.objectsOfType<MeshInstances>().forEach([this](MeshInstances& m) { instanceSets_.push_back(&m); });
    readScene(runtime);
    const auto clearing = std::find_if(cameras.begin(), cameras.end(),
                                       [](const Camera* c) { return c->clear != CameraClear::DepthOnly; });
    const bool sunny = sunColour_.r + sunColour_.g + sunColour_.b > 0;
    shadowed_ = settings_.drawScene && settings_.shadows && sunny && clearing != cameras.end() &&
                drawShadows(**clearing, renderers_);

    beginScene();
    if (settings_.drawScene) {
        for (const Camera* camera : cameras) drawCamera(*camera, renderers_);
    }
    endScene();
    // The scene's last triangles go to the raster threads while the 2-D is laid out.
    if (cpuRasteriser_) glFlush();
    unflushedTriangles_ = 0;
    drawDebugLines(runtime, cameras.empty() ? nullptr : cameras.front());

    painter_.begin(static_cast<float>(width_), static_cast<float>(height_));
    for (auto& overlay : overlays_) overlay(runtime, painter_);
    drawPainter();
    dropDeadMeshes();
}

void Renderer::beginScene() {
    const PixelSize size = settings_.sceneSize({width_, height_});
    sceneScaled_ = size != PixelSize{width_, height_};
    if (sceneScaled_ && size != sceneSize_) {
        // (Re)made at the new size: a colour and a depth buffer, nothing read back but by the blit.
        if (!sceneFramebuffer_) {
            glGenFramebuffers(1, &sceneFramebuffer_);
            glGenRenderbuffers(1, &sceneColour_);
            glGenRenderbuffers(1, &sceneDepth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("renderer: the scaled scene's framebuffer is incomplete; drawing at full size");
            settings_.renderScale = 1;
            sceneScaled_ = false;
        }
        sceneSize_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneScaled_ ? sceneFramebuffer_ : 0);
    const PixelSize drawn = sceneScaled_ ? size : PixelSize{width_, height_};
    glViewport(0, 0, drawn.width, drawn.height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::endScene() {
    if (sceneScaled_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneSize_.width, sceneSize_.height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width_, height_);
}

void Renderer::readScene(Runtime& runtime) {
    sunColour_ = {0, 0, 0, 1};
    sunDirection_ = Vector3{0.3f, 0.8f, 0.4f}.normalized();
    if (const auto* light = runtime.findObjectOfType<DirectionalLight>(); light && light->enabled()) {
        sunDirection_ = -light->transform().forward();
        sunColour_ = light->color * light->intensity;
    }
    // Wrapped so the shaders' sines keep their precision however long the game runs.
    time_ = static_cast<float>(std::fmod(runtime.time().time, 3600.0));
}

void Renderer::setCameraUniforms(const MeshUniforms& u) const {
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, view_.viewProjection.m.data());
    glUniform3f(u.cameraPos, view_.position.x, view_.position.y, view_.position.z);
    glUniform3f(u.sunDir, sunDirection_.x, sunDirection_.y, sunDirection_.z);
    setColour(u.sunColor, sunColour_);
    setColour(u.ambientSky, settings_.ambientSky);
    setColour(u.ambientGround, settings_.ambientGround);
    const Color fog = settings_.fogColor;
    glUniform4f(u.fogColor, fog.r, fog.g, fog.b, settings_.fog ? 1.0f : 0.0f);
    const RenderSettings::FogRange range = settings_.fogRange();
    glUniform2f(u.fogRange, range.start, range.end);
    // The fine grain fades out by the far shading's distance (by 60 m where nothing switches).
    glUniform1f(u.fadeEnd, settings_.farShadingDistance > 0 ? settings_.farShadingDistance : 60.0f);
    glUniform1f(u.time, time_);
    glUniform1f(u.shadowFar, shadowed_ ? shadow_.distance : 0.0f);
    if (shadowed_) glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadow_.texture.m.data());
}

const LinkedProgram<MeshUniforms>& Renderer::useMeshProgram(MeshShading shading) {
    auto& slot = meshPrograms_[shading.features];
    if (!slot) {
        const std::string defines = "#version 300 es\n" + shading.defines();
        slot = std::make_unique<MeshProgram>("mesh " + std::to_string(shading.features),
                                             defines + shaders::kMeshVertex, defines + shaders::kMeshFragment);
        // The shadow map sits on a unit of its own, clear of the UI's font and pictures.
        glUseProgram(slot->program.id());
        glUniform1i(slot->program.uniforms().shadowMap, kShadowUnit);
        // As in the constructor: the compiler's built-in library (about 7 MB) goes again.
        glReleaseShaderCompiler();
    }
    glUseProgram(slot->program.id());
    if (slot->cameraStamp != cameraStamp_) {
        setCameraUniforms(slot->program.uniforms());
        slot->cameraStamp = cameraStamp_;
    }
    return slot->program;
}

void Renderer::clearFor(const Camera& camera) {
    if (camera.clear == CameraClear::SolidColor) {
        const Color c = camera.backgroundColor.clamped();
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

void Renderer::drawCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    view_ = CameraView::of(camera, static_cast<float>(width_) / static_cast<float>(height_),
                           settings_.farPlane(camera.farClip));
    view_.detailScale = std::clamp(settings_.detailDistanceScale, 0.1f, 1.0f);
    ++cameraStamp_;
    clearFor(camera);
    if (shadowed_) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());
        glActiveTexture(GL_TEXTURE0);
    }

    if (warmUpDue_) {
        warmUpDue_ = false;
        warmUp(renderers, settings_.farPlane(camera.farClip));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clearFor(camera);
    }
    queue_.build(renderers, view_, instanceSets_, {settings_.farShadingDistance, shadowed_ ? shadow_.distance : 0});
    drawQueue(queue_, camera.clear == CameraClear::Sky);
}

// A scene's first frame draws one batch of each build its renderers may take within the
// camera's reach before its own picture, which then clears it: a CPU rasteriser compiles a build
// at its first draw (some 10 ms each), and one first met halfway through a level would be a
// dropped frame there.
void Renderer::warmUp(const std::vector<MeshRenderer*>& renderers, float reach) {
    RenderQueue every;
    every.buildEveryBuild(renderers, {settings_.farShadingDistance, shadowed_ ? shadow_.distance : 0}, reach);
    drawQueue(every, false);
}

void Renderer::drawQueue(const RenderQueue& queue, bool sky) {
    instanceData_.clear();
    for (const auto* list : {&queue.opaque(), &queue.transparent()}) {
        for (const auto& b : *list)
            instanceData_.insert(instanceData_.end(), b.instances.begin(), b.instances.end());
    }
    if (!instanceData_.empty()) streamInto(instanceBuffer_, instanceCapacity_, instanceData_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The mesh builder winds front faces clockwise as seen by a left-handed camera.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawBatches(queue.opaque(), 0);
    size_t opaqueInstances = 0;
    for (const auto& b : queue.opaque()) opaqueInstances += b.instances.size();
    if (sky) drawSky(view_);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(queue.transparent(), opaqueInstances);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats_.instances += static_cast<int>(instanceData_.size());
}

void Renderer::drawSky(const CameraView& view) {
    glUseProgram(skyProgram_->id());
    const SkyUniforms& u = skyProgram_->uniforms();
    // The sky turns with the camera but never moves with it: drop the translation.
    Matrix4 turn = view.view;
    turn.at(0, 3) = turn.at(1, 3) = turn.at(2, 3) = 0;
    const Matrix4 rotationOnly = view.projection * turn;
    glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, rotationOnly.inverse().m.data());
    glUniform3f(u.cameraPos, 0, 0, 0);
    glUniform3f(u.sunDir, sunDirection_.x, sunDirection_.y, sunDirection_.z);
    setColour(u.sunColor, settings_.skyHorizon);
    setColour(u.top, settings_.skyTop);
    setColour(u.horizon, settings_.skyHorizon);
    setColour(u.bottom, settings_.skyBottom);
    // A view pulled in ends its ground short of the horizon: the sky there is the fog's.
    const Color fog = settings_.fogColor;
    glUniform4f(u.fogBand, fog.r, fog.g, fog.b, settings_.fog && settings_.viewPulledIn() ? 1.0f : 0.0f);
    glUniform1f(u.time, time_);
    // Only where nothing was drawn: the cleared depth (1) passes LEQUAL against the far plane.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    ++stats_.triangles;
    afterDraw(skyProgram_->id(), false, 1);
}

int64_t Renderer::drawInstanced(const RenderBatch& b, unsigned buffer, size_t firstInstance) {
    const GpuMesh& gpu = gpuMesh(*b.mesh, b.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              offsetOf(firstInstance * sizeof(Matrix4) + column * 4 * sizeof(float)));
    }
    const auto count = static_cast<GLsizei>(b.instances.size());
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, gpu.indexType, nullptr, count);
    const int64_t triangles = static_cast<int64_t>(b.mesh->triangleCount()) * count;
    ++stats_.drawCalls;
    stats_.triangles += triangles;
    return triangles;
}

// A CPU rasteriser starts on the triangles binned so far only when told to: told every few
// thousand, its threads shade while the rest is still being binned, and each part's memory is
// free again before the frame ends. The first draw of a program, with blending or without, is
// where the driver compiles it to machine code; what the compiler freed is handed back then (on
// a CPU rasteriser once the triangles drawn so far are done too), or it stays in the resident set
// on top of the next frame's.
void Renderer::afterDraw(unsigned program, bool blending, int64_t triangles) {
    const std::pair<unsigned, bool> use{program, blending};
    if (std::find(programsDrawn_.begin(), programsDrawn_.end(), use) == programsDrawn_.end()) {
        programsDrawn_.push_back(use);
        if (cpuRasteriser_) glFinish();
        Heap::releaseFreePages();
        unflushedTriangles_ = 0;
        return;
    }
    if (!cpuRasteriser_) return;
    unflushedTriangles_ += triangles;
    if (unflushedTriangles_ < kFlushTriangles) return;
    glFlush();
    unflushedTriangles_ = 0;
}

void Renderer::drawBatches(const std::vector<RenderBatch>& batches, size_t firstInstance) {
    static const Material kDefault;
    size_t instance = firstInstance;
    for (const RenderBatch& b : batches) {
        const Material& m = b.material ? *b.material : kDefault;
        const LinkedProgram<MeshUniforms>& program = useMeshProgram(b.shading);
        const MeshUniforms& u = program.uniforms();
        glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
        setColour(u.emission, m.emission * m.emission.a);
        glUniform1f(u.specular, m.specular);
        glUniform1f(u.unlit, m.unlit ? 1.0f : 0.0f);
        glUniform1f(u.fogged, m.fogged ? 1.0f : 0.0f);
        glUniform1f(u.detail, m.detail);
        glUniform1f(u.ripple, m.ripple);
        glUniform1f(u.sway, m.sway);
        if (m.doubleSided) glDisable(GL_CULL_FACE);
        const int64_t triangles = drawInstanced(b, instanceBuffer_, instance);
        if (m.doubleSided) glEnable(GL_CULL_FACE);
        afterDraw(program.id(), m.transparent, triangles);
        instance += b.instances.size();
    }
    glBindVertexArray(0);
}

void Renderer::drawPainter() {
    const auto& vertices = painter_.vertices();
    if (vertices.empty()) return;
    streamInto(uiBuffer_, uiCapacity_, vertices);
    const Matrix4 projection = Matrix4::pixels(static_cast<float>(width_), static_cast<float>(height_));
    for (const auto& program : uiPrograms_) {
        glUseProgram(program->id());
        glUniformMatrix4fv(program->uniforms().projection, 1, GL_FALSE, projection.m.data());
        glUniform1i(program->uniforms().atlas, 0);
        glUniform1i(program->uniforms().pictures, 1);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao_);
    for (const PainterRun& run : painter_.runs()) {
        const GLuint program = uiPrograms_[static_cast<size_t>(run.kind)]->id();
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats_.drawCalls;
        afterDraw(program, true, 0);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    stats_.triangles += static_cast<int64_t>(vertices.size() / 3);
}

void Renderer::drawDebugLines(Runtime& runtime, const Camera* mainCamera) {
    debugLines_.clear();
    const auto* shapes = runtime.getSystem<DebugShapes>();
    if (!debugShapesVisible_ || !shapes || !mainCamera) return;
    debugLines_.build(shapes->shapes());
    const auto& vertices = debugLines_.vertices();
    if (vertices.empty()) return;
    const CameraView view =
        CameraView::of(*mainCamera, static_cast<float>(width_) / static_cast<float>(height_));
    if (!lineProgram_) {
        // Built on first use: most runs never show the debug shapes, and a program is memory.
        lineProgram_ = std::make_unique<LinkedProgram<LineUniforms>>("debug lines", shaders::kLineVertex,
                                                                     shaders::kLineFragment);
        glReleaseShaderCompiler();
    }
    streamInto(lineBuffer_, lineCapacity_, vertices);
    glUseProgram(lineProgram_->id());
    glUniformMatrix4fv(lineProgram_->uniforms().viewProj, 1, GL_FALSE, view.viewProjection.m.data());
    // Markers are for finding things: they show through trees and hills.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(lineVao_);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

PixelImage Renderer::capture() const {
    PixelImage image{width_, height_,
                     std::vector<uint8_t>(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL rows run bottom-up; pictures run top-down.
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_ / 2; ++y) {
        std::swap_ranges(
            image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
            image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
            image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height_ - 1 - y) * row));
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace engine
