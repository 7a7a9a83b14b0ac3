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
#include "engine/render/gl_program_internal.h"
#include "engine/render/gl_stream_internal.h"
#include "engine/render/mesh_instances.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_atlas.h"
#include "engine/render/shader_chunks_internal.h"
#include "engine/render/shadow_map.h"

namespace engine {

namespace {

// Value noise for the shaders that need it: smooth, no texture fetch. The four corners' hashes
// come from integer multiplies and exclusive ors that share their products (a software
// rasteriser pays for every operation: this is a quarter of a float hash's work). Needs highp
// ints, which fragment shaders must ask for. Adjacent string literals join at compile time, so
// each shader stays one constant string with the same noise in it (plain strings: a raw string
// cannot span a macro's lines).
#define ANTLER_GLSL_NOISE \
    "float noise(vec2 p) {\n" \
    "    vec2 i = floor(p), f = fract(p);\n" \
    "    vec2 u = f * f * (3.0 - 2.0 * f);\n" \
    "    uvec2 k = uvec2(ivec2(i)) * uvec2(1597334673u, 3812015801u);\n" \
    "    uvec2 k1 = k + uvec2(1597334673u, 3812015801u);\n" \
    "    uvec4 n = (uvec4(k.x, k1.x, k.x, k1.x) ^ uvec4(k.y, k.y, k1.y, k1.y)) * 1597334673u;\n" \
    "    vec4 h = vec4(ivec4(n >> 8u)) * (1.0 / 16777216.0);\n" \
    "    return mix(mix(h.x, h.y, u.x), mix(h.z, h.w, u.x), u.y);\n" \
    "}\n"

// The light of one point: wrapped sun (times `sun`, the share of it the shadows leave),
// hemisphere ambient, an optional highlight, then fog. Shared by the pixel-lit builds (fragment)
// and the vertex-lit one (vertex).
#define ANTLER_GLSL_SHADE \
    "uniform vec3 uCameraPos;\n" \
    "uniform vec3 uSunDir;\n" \
    "uniform vec3 uSunColor;\n" \
    "uniform vec3 uAmbientSky;\n" \
    "uniform vec3 uAmbientGround;\n" \
    "uniform vec4 uFogColor;\n" \
    "uniform vec2 uFogRange;\n" \
    "uniform vec4 uColor;\n" \
    "uniform vec3 uEmission;\n" \
    "uniform float uSpecular;\n" \
    "uniform float uUnlit;\n" \
    "uniform float uFogged;\n" \
    "vec3 shade(vec3 base, vec3 n, vec3 world, float dist, float sun) {\n" \
    "    float ndl = dot(n, uSunDir);\n" \
    /* Wrapped diffuse keeps the shadow side from going flat black: a soft outdoor look. */ \
    "    float diffuse = max(ndl, 0.0) * 0.8 + clamp((ndl + 0.4) / 1.4, 0.0, 1.0) * 0.2;\n" \
    "    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);\n" \
    "    vec3 lit = base * (ambient + uSunColor * (diffuse * sun));\n" \
    "#ifdef SPECULAR\n" \
    "    vec3 h = normalize(normalize(uCameraPos - world) + uSunDir);\n" \
    "    lit += uSunColor * pow(max(dot(n, h), 0.0), 24.0) * (uSpecular * sun);\n" \
    "#endif\n" \
    "    vec3 c = mix(lit, base, uUnlit) + uEmission;\n" \
    "    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);\n" \
    "    return mix(c, uFogColor.rgb, f * uFogColor.a * uFogged);\n" \
    "}\n"

// The mesh shaders' text after the version line; MeshShading's defines pick the build.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uTime;
uniform float uSway;
uniform float uDetail;
#ifdef VERTEX_LIT
out vec4 vColor;
)" ANTLER_GLSL_SHADE R"(
#else
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vCoarse;
out vec3 vShadow;
#endif
#ifdef DETAIL
)" ANTLER_GLSL_NOISE R"(
#endif
)" ANTLER_GLSL_SWAY R"(
void main() {
    vec4 world = swayed(aModel, aPosition);
    // The ground's coarse clumps are metres wide: once a vertex is enough for them.
#ifdef DETAIL
    float coarse = noise(world.xz * 0.35);
#else
    float coarse = 0.5;
#endif
#ifdef VERTEX_LIT
    // Far off the fine grain has faded: what is left of the detail is the clumps' shade.
    vec4 base = aColor * uColor;
    base.rgb *= 1.0 + uDetail * (coarse - 0.5) * 0.3;
    vec3 n = normalize(mat3(aModel) * aNormal);
    vColor = vec4(shade(base.rgb, n, world.xyz, distance(world.xyz, uCameraPos), 1.0), base.a);
#else
    vWorld = world.xyz;
#ifdef SHADOWED
    // The light's projection is flat: shadow-map coordinates interpolate exactly.
    vShadow = (uShadowMatrix * world).xyz;
#endif
    vNormal = mat3(aModel) * aNormal;
    vColor = aColor;
    vCoarse = coarse;
#endif
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp int;
#ifdef VERTEX_LIT
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
#else
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vCoarse;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowFar;
uniform float uDetail;
uniform float uFadeEnd;
uniform float uRipple;
uniform float uTime;
out vec4 fragColor;
)" ANTLER_GLSL_SHADE R"(
#ifdef DETAIL
)" ANTLER_GLSL_NOISE R"(
#endif
// The share of the sun reaching this point: 0 behind a caster, 1 in the open; the compare's
// linear filter softens the edge over 2x2 texels; faded out towards the cascade's far end, where
// the distance fog is taking over. Only batches that reach into the cascade have it.
float sunlight(float dist) {
#ifdef SHADOWED
    if (dist >= uShadowFar) return 1.0;
    return mix(texture(uShadowMap, vShadow), 1.0, smoothstep(uShadowFar * 0.75, uShadowFar, dist));
#else
    return 1.0;
#endif
}
void main() {
    vec4 base = vColor * uColor;
    vec3 n = normalize(vNormal);
    float dist = distance(vWorld, uCameraPos);
#ifdef DETAIL
    // Coarse clumps plus fine grain; steep faces take streaks along the slope instead. The
    // grain and the streaks are gone by uFadeEnd, where the vertex-lit build takes over.
    float near = 1.0 - clamp(dist / uFadeEnd, 0.0, 1.0);
    float rock = smoothstep(0.75, 0.55, n.y) * smoothstep(0.0, 0.3, near);
    // One noise a pixel: the grain fades out as the slope steepens, then the streaks fade in.
    bool steep = rock > 0.5;
    float v = noise(steep ? vec2(vWorld.y * 3.0, (vWorld.x + vWorld.z) * 0.4) : vWorld.xz * 4.5 + vWorld.y);
    float g = vCoarse * 0.5 + 0.25;
    g = steep ? mix(g, v, rock * 2.0 - 1.0) : g + (v - 0.5) * 0.9 * near * (1.0 - rock * 2.0);
    base.rgb *= 1.0 + uDetail * (g - 0.5) * (0.6 + 0.4 * near);
#endif
#ifdef RIPPLE
    vec2 w = vWorld.xz;
    vec2 slope = vec2(cos(w.x * 1.7 + uTime * 1.9) + 0.5 * cos((w.x + w.y) * 3.1 + uTime * 2.7),
                      cos(w.y * 1.3 - uTime * 1.5) + 0.5 * cos((w.y - w.x) * 2.6 - uTime * 2.2));
    n = normalize(n + vec3(slope.x, 0.0, slope.y) * uRipple);
#endif
    fragColor = vec4(shade(base.rgb, n, vWorld, dist, sunlight(dist)), base.a);
}
#endif
)";

constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn after the opaque surfaces, it shades only the pixels they left.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec4 uFogBand;
uniform float uTime;
out vec4 fragColor;
)" ANTLER_GLSL_NOISE R"(void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    // A softer gradient: the horizon's haze climbs a little before the blue takes over.
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.7, pow(dir.y, 0.8)))
                          : mix(uHorizon, uBottom, min(-dir.y * 5.0, 1.0));
    c = mix(c, uFogBand.rgb, uFogBand.a * (1.0 - smoothstep(0.0, 0.08, dir.y)));
    float s = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * (pow(s, 400.0) * 0.9 + pow(s, 10.0) * 0.15);
    if (dir.y > 0.0) {
        // Clouds on a flat layer overhead, drifting slowly; thinned towards the horizon.
        // (Shifted so the first level's start opens under a cloud or two, clear low ahead.)
        vec2 p = dir.xz / (dir.y + 0.15) * 1.2 + vec2(5.0 + uTime * 0.01, 5.0 + uTime * 0.004);
        float d = noise(p) * 0.65 + noise(p * 2.7 + 3.1) * 0.35;
        float cover = smoothstep(0.56, 0.85, d) * smoothstep(0.0, 0.25, dir.y);
        vec3 cloud = mix(uHorizon * 0.82 + vec3(0.12), vec3(1.0), smoothstep(0.55, 0.95, d));
        c = mix(c, cloud, cover * 0.85);
    }
    fragColor = vec4(c, 1.0);
}
)";

constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aRadius;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vRadius;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vRadius = aRadius;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The UI's fragment shader after the version line, built once for each kind of painted vertex
// (SHAPE, TEXT or PICTURE defined): each run of the painter draws with the build of its kind.
constexpr const char* kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in float vRadius;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
out vec4 fragColor;
void main() {
#if defined(PICTURE)
    fragColor = texture(uPictures, vUv) * vColor;
#elif defined(TEXT)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
#else
    vec2 q = abs(vShape.xy) - (vShape.zw - vec2(vRadius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
#endif
}
)";

// The define that picks each kind's build of kUiFragment, in the order of PainterVertex::Kind.
constexpr const char* kUiKindDefines[] = {"#define SHAPE\n", "#define TEXT\n", "#define PICTURE\n"};

std::unique_ptr<GlProgram> uiProgram(PainterVertex::Kind kind) {
    const std::string fragment = std::string("#version 300 es\n") + kUiKindDefines[static_cast<int>(kind)] + kUiFragment;
    return std::make_unique<GlProgram>("ui", kUiVertex, fragment.c_str());
}

constexpr const char* kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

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
    GlProgram program;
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
    : skyProgram_(std::make_unique<GlProgram>("sky", kSkyVertex, kSkyFragment)),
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
    std::vector<Camera*> cameras;
    runtime.objectsOfType<Camera>().forEach([&cameras](Camera& c) {
        if (c.enabled()) cameras.push_back(&c);
    });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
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

void Renderer::setCameraUniforms(const GlProgram& program) const {
    glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, view_.viewProjection.m.data());
    glUniform3f(program.uniform("uCameraPos"), view_.position.x, view_.position.y, view_.position.z);
    glUniform3f(program.uniform("uSunDir"), sunDirection_.x, sunDirection_.y, sunDirection_.z);
    setColour(program.uniform("uSunColor"), sunColour_);
    setColour(program.uniform("uAmbientSky"), settings_.ambientSky);
    setColour(program.uniform("uAmbientGround"), settings_.ambientGround);
    const Color fog = settings_.fogColor;
    glUniform4f(program.uniform("uFogColor"), fog.r, fog.g, fog.b, settings_.fog ? 1.0f : 0.0f);
    const RenderSettings::FogRange range = settings_.fogRange();
    glUniform2f(program.uniform("uFogRange"), range.start, range.end);
    // The fine grain fades out by the far shading's distance (by 60 m where nothing switches).
    glUniform1f(program.uniform("uFadeEnd"), settings_.farShadingDistance > 0 ? settings_.farShadingDistance : 60.0f);
    glUniform1f(program.uniform("uTime"), time_);
    glUniform1f(program.uniform("uShadowFar"), shadowed_ ? shadow_.distance : 0.0f);
    if (shadowed_) glUniformMatrix4fv(program.uniform("uShadowMatrix"), 1, GL_FALSE, shadow_.texture.m.data());
}

const GlProgram& Renderer::useMeshProgram(MeshShading shading) {
    auto& slot = meshPrograms_[shading.features];
    if (!slot) {
        const std::string defines = "#version 300 es\n" + shading.defines();
        slot = std::make_unique<MeshProgram>("mesh " + std::to_string(shading.features), defines + kMeshVertex,
                                             defines + kMeshFragment);
        // The shadow map sits on a unit of its own, clear of the UI's font and pictures.
        glUseProgram(slot->program.id());
        glUniform1i(slot->program.uniform("uShadowMap"), kShadowUnit);
        // As in the constructor: the compiler's built-in library (about 7 MB) goes again.
        glReleaseShaderCompiler();
    }
    glUseProgram(slot->program.id());
    if (slot->cameraStamp != cameraStamp_) {
        setCameraUniforms(slot->program);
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
    // The sky turns with the camera but never moves with it: drop the translation.
    Matrix4 turn = view.view;
    turn.at(0, 3) = turn.at(1, 3) = turn.at(2, 3) = 0;
    const Matrix4 rotationOnly = view.projection * turn;
    glUniformMatrix4fv(skyProgram_->uniform("uInvViewProj"), 1, GL_FALSE, rotationOnly.inverse().m.data());
    glUniform3f(skyProgram_->uniform("uCameraPos"), 0, 0, 0);
    glUniform3f(skyProgram_->uniform("uSunDir"), sunDirection_.x, sunDirection_.y, sunDirection_.z);
    setColour(skyProgram_->uniform("uSunColor"), settings_.skyHorizon);
    setColour(skyProgram_->uniform("uTop"), settings_.skyTop);
    setColour(skyProgram_->uniform("uHorizon"), settings_.skyHorizon);
    setColour(skyProgram_->uniform("uBottom"), settings_.skyBottom);
    // A view pulled in ends its ground short of the horizon: the sky there is the fog's.
    const Color fog = settings_.fogColor;
    glUniform4f(skyProgram_->uniform("uFogBand"), fog.r, fog.g, fog.b,
                settings_.fog && settings_.viewPulledIn() ? 1.0f : 0.0f);
    glUniform1f(skyProgram_->uniform("uTime"), time_);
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
        const GlProgram& program = useMeshProgram(b.shading);
        glUniform4f(program.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        setColour(program.uniform("uEmission"), m.emission * m.emission.a);
        glUniform1f(program.uniform("uSpecular"), m.specular);
        glUniform1f(program.uniform("uUnlit"), m.unlit ? 1.0f : 0.0f);
        glUniform1f(program.uniform("uFogged"), m.fogged ? 1.0f : 0.0f);
        glUniform1f(program.uniform("uDetail"), m.detail);
        glUniform1f(program.uniform("uRipple"), m.ripple);
        glUniform1f(program.uniform("uSway"), m.sway);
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
        glUniformMatrix4fv(program->uniform("uProjection"), 1, GL_FALSE, projection.m.data());
        glUniform1i(program->uniform("uAtlas"), 0);
        glUniform1i(program->uniform("uPictures"), 1);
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
        lineProgram_ = std::make_unique<GlProgram>("debug lines", kLineVertex, kLineFragment);
        glReleaseShaderCompiler();
    }
    streamInto(lineBuffer_, lineCapacity_, vertices);
    glUseProgram(lineProgram_->id());
    glUniformMatrix4fv(lineProgram_->uniform("uViewProj"), 1, GL_FALSE, view.viewProjection.m.data());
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
