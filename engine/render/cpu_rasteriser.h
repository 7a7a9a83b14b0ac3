#pragma once
#include <string_view>

namespace engine {

/// Whether the GL driver rasterises on the CPU: Mesa's llvmpipe and softpipe, and the
/// SwiftShader browsers fall back to. Such a driver bins a frame's triangles on the thread that
/// draws and shades them on its own threads, keeps the memory of every frame's worth of binned
/// triangles in flight, and compiles each shader to machine code at its first draw; the
/// renderer works with that (see Renderer). A GPU's driver is none of these.
struct CpuRasteriser {
    /// From the driver's GL_RENDERER string.
    static bool named(std::string_view glRenderer);
    /// The driver of the current context.
    static bool current();
};

}  // namespace engine
