#include "app/device_probe.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/cpu_rasteriser.h"

// What the quality's start step goes by, of the device the window opened on (its GL context
// current). A browser hides its GL driver's name unless asked through the debug extension.
DeviceTraits DeviceProbe::traits() {
    DeviceTraits d;
#ifdef __EMSCRIPTEN__
// The page's script is reached through emscripten's macros, which spell its arguments $0, $1.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#pragma clang diagnostic ignored "-Wgnu-zero-variadic-macro-arguments"
    char renderer[256] = {};
    EM_ASM(
        {
            const info = GLctx.getExtension('WEBGL_debug_renderer_info');
            const name = String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
            stringToUTF8(name, $0, $1);
        },
        renderer, sizeof renderer);
    d.cpuRasteriser = engine::CpuRasteriser::named(renderer);
    d.cores = EM_ASM_INT({ return navigator.hardwareConcurrency || 0; });
    d.memoryGb = static_cast<float>(EM_ASM_DOUBLE({ return navigator.deviceMemory || 0; }));
    d.screenPixels = static_cast<long long>(EM_ASM_DOUBLE({
        const ratio = window.devicePixelRatio || 1;
        return screen.width * screen.height * ratio * ratio;
    }));
#pragma clang diagnostic pop
#else
    d.cpuRasteriser = engine::CpuRasteriser::current();
    d.cores = static_cast<int>(std::thread::hardware_concurrency());
    d.memoryGb = static_cast<float>(SDL_GetSystemRAM()) / 1024.0f;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) d.screenPixels = static_cast<long long>(mode.w) * mode.h;
#endif
    engine::Log::info(std::string("quality: a device like this starts at ") +
                      QualityCatalogue::step(QualityCatalogue::forDevice(d)).name.data() +
                      (d.cpuRasteriser ? " (its GL driver rasterises on the CPU)" : ""));
    return d;
}
