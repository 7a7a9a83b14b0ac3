#include "engine/render/cpu_rasteriser.h"

#include <array>

#include "engine/platform/gl_api.h"

namespace engine {

namespace {

// Names in GL_RENDERER of the software rasterisers: Mesa's and the one browsers fall back to.
constexpr std::array<std::string_view, 3> kCpuRasterisers{"llvmpipe", "softpipe", "SwiftShader"};

}  // namespace

bool CpuRasteriser::named(std::string_view glRenderer) {
    for (std::string_view name : kCpuRasterisers)
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

bool CpuRasteriser::current() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && named(renderer);
}

}  // namespace engine
