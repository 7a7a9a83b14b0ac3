#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct Material;

/// Which build of the mesh shaders draws a batch. A software rasteriser pays for every line of
/// a shader, branches on uniforms included, so each material feature is compiled in only where
/// a material asks for it, and far surfaces take a build lit once a vertex: the fine grain and
/// the rock streaks have faded out by then and the sway stays, so the switch shows no seam.
struct MeshShading {
    enum Feature : uint8_t {
        /// The ground's coarse clumps (a vertex) and fine grain (a pixel).
        Detail = 1 << 0,
        Ripple = 1 << 1,
        Specular = 1 << 2,
        Sway = 1 << 3,
        /// Sun, ambient light and fog worked out a vertex; the pixels only blend the result.
        VertexLit = 1 << 4,
        /// Reads the sun's shadow map (a pixel-lit surface reaching into the shadows' range).
        Shadowed = 1 << 5,
    };
    /// Where the builds change, in metres from the camera (0: never).
    struct Distances {
        /// From here on a surface is lit a vertex.
        float far = 0;
        /// Nearer than this a surface reads the shadow map (0: the frame has no shadows).
        float shadows = 0;
    };
    uint8_t features = 0;

    bool has(Feature f) const { return (features & f) != 0; }
    bool operator==(const MeshShading&) const = default;

    /// The build for a surface `distance` metres from the camera (its nearest point). From
    /// `at.far` on a material without ripples or a highlight is lit a vertex, without fine grain
    /// or shadows; its coarse clumps and sway stay. Nearer than `at.shadows` a pixel-lit surface
    /// that takes light reads the shadow map. Null material: the plain default.
    static MeshShading choose(const Material* material, float distance, Distances at);
    /// The GLSL `#define` lines that switch this build's features on (one a line).
    std::string defines() const;
};

}  // namespace engine
