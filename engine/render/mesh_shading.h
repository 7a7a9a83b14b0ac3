#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct Material;

/// Which build of the mesh shaders draws a batch. A software rasteriser pays for every line of
/// a shader, branches on uniforms included, so near surfaces take a build with only the pixel
/// features their material asks for, and far surfaces one build lit once a vertex: the fine
/// grain and the rock streaks have faded out by then, so the switch shows no seam. Every build
/// has the wind's sway (a vertex's work; a material's `sway` of 0 keeps it still).
struct MeshShading {
    enum Feature : uint8_t {
        /// The ground's coarse clumps (a vertex) and fine grain (a pixel).
        Detail = 1 << 0,
        Ripple = 1 << 1,
        Specular = 1 << 2,
        /// Sun, ambient light and fog worked out a vertex; the pixels only blend the result.
        VertexLit = 1 << 4,
        /// Reads the sun's shadow map (a pixel-lit surface reaching into the shadows' range).
        Shadowed = 1 << 5,
    };
    /// Where the builds change, in metres from the camera (0: never).
    struct Distances {
        /// From here on a surface is lit a vertex.
        float far = 0;
        /// How far the shadows reach (0: the frame has none).
        float shadows = 0;
    };
    uint8_t features = 0;

    bool has(Feature f) const { return (features & f) != 0; }
    bool operator==(const MeshShading&) const = default;

    /// The build for a surface `distance` metres from the camera (its nearest point). From
    /// `at.far` on a material without ripples or a highlight takes the one far build, lit a
    /// vertex, without fine grain or shadows; the coarse clumps stay where the material has
    /// detail. Nearer, while the frame has
    /// shadows (`at.shadows` > 0), every build reads the shadow map: past the shadows' range the
    /// map leaves a surface lit, and an unlit material ignores the light anyway. Fewer builds
    /// keep a software rasteriser's memory and its first frames down. Null material: the plain
    /// default.
    static MeshShading choose(const Material* material, float distance, Distances at);
    /// The GLSL `#define` lines that switch this build's features on (one a line).
    std::string defines() const;
};

}  // namespace engine
