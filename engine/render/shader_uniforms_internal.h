#pragma once
#include <array>

#include "engine/platform/gl_api.h"

namespace engine {

// The uniforms of each of the renderer's programs, as a table a LinkedProgram looks up once, when
// the program is linked: drawing then sets them by location, never by name. A uniform the
// driver dropped as unused keeps -1, which GL ignores.

/// One uniform: its name in the shader text and the member that keeps its location.
template <class Locations>
struct UniformSlot {
    const char* name;
    GLint Locations::*location;
};

/// The mesh programs (shaders/mesh.vert, mesh.frag, shade.glsl): the camera's view and the
/// scene's light, set once a camera; the material's, set every batch.
struct MeshUniforms {
    GLint viewProj = -1, shadowMatrix = -1, cameraPos = -1, sunDir = -1, sunColor = -1, ambientSky = -1,
          ambientGround = -1, fogColor = -1, fogRange = -1, fadeEnd = -1, time = -1, shadowFar = -1,
          shadowMap = -1;
    GLint color = -1, emission = -1, specular = -1, unlit = -1, fogged = -1, detail = -1, ripple = -1,
          sway = -1;
    static constexpr auto slots() {
        using S = UniformSlot<MeshUniforms>;
        using M = MeshUniforms;
        return std::array{
            S{"uViewProj", &M::viewProj},       S{"uShadowMatrix", &M::shadowMatrix},
            S{"uCameraPos", &M::cameraPos},     S{"uSunDir", &M::sunDir},
            S{"uSunColor", &M::sunColor},       S{"uAmbientSky", &M::ambientSky},
            S{"uAmbientGround", &M::ambientGround}, S{"uFogColor", &M::fogColor},
            S{"uFogRange", &M::fogRange},       S{"uFadeEnd", &M::fadeEnd},
            S{"uTime", &M::time},               S{"uShadowFar", &M::shadowFar},
            S{"uShadowMap", &M::shadowMap},     S{"uColor", &M::color},
            S{"uEmission", &M::emission},       S{"uSpecular", &M::specular},
            S{"uUnlit", &M::unlit},             S{"uFogged", &M::fogged},
            S{"uDetail", &M::detail},           S{"uRipple", &M::ripple},
            S{"uSway", &M::sway},
        };
    }
};

/// The sky (shaders/sky.vert, sky.frag).
struct SkyUniforms {
    GLint invViewProj = -1, cameraPos = -1, sunDir = -1, sunColor = -1, top = -1, horizon = -1, bottom = -1,
          fogBand = -1, time = -1;
    static constexpr auto slots() {
        using S = UniformSlot<SkyUniforms>;
        using M = SkyUniforms;
        return std::array{S{"uInvViewProj", &M::invViewProj}, S{"uCameraPos", &M::cameraPos},
                          S{"uSunDir", &M::sunDir},           S{"uSunColor", &M::sunColor},
                          S{"uTop", &M::top},                 S{"uHorizon", &M::horizon},
                          S{"uBottom", &M::bottom},           S{"uFogBand", &M::fogBand},
                          S{"uTime", &M::time}};
    }
};

/// The UI's builds (shaders/ui.vert, ui.frag).
struct UiUniforms {
    GLint projection = -1, atlas = -1, pictures = -1;
    static constexpr auto slots() {
        using S = UniformSlot<UiUniforms>;
        using M = UiUniforms;
        return std::array{S{"uProjection", &M::projection}, S{"uAtlas", &M::atlas}, S{"uPictures", &M::pictures}};
    }
};

/// The debug lines (shaders/line.vert, line.frag).
struct LineUniforms {
    GLint viewProj = -1;
    static constexpr auto slots() { return std::array{UniformSlot<LineUniforms>{"uViewProj", &LineUniforms::viewProj}}; }
};

/// The shadow map's depth pass (shaders/shadow_depth.vert, sway.glsl).
struct DepthUniforms {
    GLint viewProj = -1, time = -1, sway = -1;
    static constexpr auto slots() {
        using S = UniformSlot<DepthUniforms>;
        using M = DepthUniforms;
        return std::array{S{"uViewProj", &M::viewProj}, S{"uTime", &M::time}, S{"uSway", &M::sway}};
    }
};

}  // namespace engine
