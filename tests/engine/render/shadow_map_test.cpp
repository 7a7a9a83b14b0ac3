#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "engine/render/shadow_map.h"

using namespace engine;

// The pass is waited for on the CPU rasterisers only: a wait on a GPU stalls its pipeline.
TEST(ShadowMap, WaitsForThePassOnlyOnRasterisersThatRunOnTheCpu) {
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
    for (const auto& [renderer, waits] : cases) EXPECT_EQ(ShadowMap::waitsForPass(renderer), waits) << renderer;
}
