#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "engine/render/cpu_rasteriser.h"

using namespace engine;

// Only the software rasterisers count: waiting for a pass or flushing part of a frame on a GPU
// stalls its pipeline or splits its tiles.
TEST(CpuRasteriser, OnlyTheSoftwareRasterisersRunOnTheCpu) {
    const std::pair<std::string_view, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"Adreno (TM) 640", false},
        {"Mali-G78", false},
        {"Apple GPU", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (const auto& [renderer, cpu] : cases) EXPECT_EQ(CpuRasteriser::named(renderer), cpu) << renderer;
}
