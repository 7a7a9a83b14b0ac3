#pragma once

// GLSL text more than one of the renderer's programs needs, so they all move alike. Adjacent
// string literals join at compile time: a shader built as R"(...)" ANTLER_GLSL_SWAY R"(...)"
// stays one constant string.

// The wind: each instance its own phase from where it stands; the base stays put, the top moves
// most. Needs `uniform float uTime, uSway;` declared before it.
#define ANTLER_GLSL_SWAY \
    "vec4 swayed(mat4 model, vec3 position) {\n" \
    "    vec4 world = model * vec4(position, 1.0);\n" \
    "    float phase = model[3].x * 0.37 + model[3].z * 0.23;\n" \
    "    float gust = sin(uTime * 1.3 + phase) + 0.4 * sin(uTime * 2.9 + phase * 1.7);\n" \
    "    world.xz += vec2(gust, gust * 0.6) * (uSway * max(position.y, 0.0));\n" \
    "    return world;\n" \
    "}\n"
