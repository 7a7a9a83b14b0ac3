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
    };
    uint8_t features = 0;

    bool has(Feature f) const { return (features & f) != 0; }
    bool operator==(const MeshShading&) const = default;

    /// The build for a surface `distance` metres from the camera (its nearest point). From
    /// `farDistance` on (0: never) a material without ripples or a highlight is lit a vertex,
    /// without fine grain; its coarse clumps and sway stay. Null material: the plain default.
    static MeshShading choose(const Material* material, float distance, float farDistance);
    /// The GLSL `#define` lines that switch this build's features on (one a line).
    std::string defines() const;
};

}  // namespace engine
