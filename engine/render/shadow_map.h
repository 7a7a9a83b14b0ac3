#pragma once
#include <memory>

#include "engine/platform/gl_api.h"
#include "engine/render/matrix4.h"

namespace engine {

template <class Locations>
class LinkedProgram;
struct DepthUniforms;

/// The sun's shadow map, the renderer's own: a square 16-bit depth texture that the mesh shader
/// compares against (filtered over 2x2 texels), the framebuffer drawing into it, the depth-only
/// program the casters are drawn with and their instance buffer. The texture is made at the
/// first pass, so a game that never draws shadows never holds one.
/// Game thread, with the context current.
class ShadowMap {
public:
    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Starts a depth pass of `size` texels a side (the texture is remade when the size changes),
    /// seen through `lightViewProjection` at scene time `time`: binds and clears the framebuffer
    /// and readies the program. False (nothing bound) when the program or framebuffer failed to
    /// build; the failure was logged once.
    bool begin(int size, const Matrix4& lightViewProjection, float time);
    /// The wind's sway (Material::sway) of the casters drawn next.
    void setSway(float sway) const;
    /// Back to the window's framebuffer and the usual depth state. Nothing waits for the pass:
    /// a software rasteriser shades it while the camera's triangles are binned.
    void end() const;

    /// The depth-only program the casters are drawn with (0: it failed to build).
    GLuint program() const;
    /// The depth texture (0 before the first pass).
    GLuint texture() const { return texture_; }
    GLuint instanceBuffer() const { return instanceBuffer_; }
    /// Bytes the instance buffer holds, kept by whoever streams into it.
    size_t& instanceCapacity() { return instanceCapacity_; }

private:
    bool makeTexture(int size);

    std::unique_ptr<LinkedProgram<DepthUniforms>> program_;
    GLuint framebuffer_ = 0, texture_ = 0, instanceBuffer_ = 0;
    int size_ = 0;
    size_t instanceCapacity_ = 0;
    bool broken_ = false;
};

}  // namespace engine
