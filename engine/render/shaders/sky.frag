#version 300 es
precision highp float;
precision highp int;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec4 uFogBand;
uniform float uTime;
out vec4 fragColor;
#include "noise.glsl"
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    // A softer gradient: the horizon's haze climbs a little before the blue takes over.
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.7, pow(dir.y, 0.8)))
                          : mix(uHorizon, uBottom, min(-dir.y * 5.0, 1.0));
    c = mix(c, uFogBand.rgb, uFogBand.a * (1.0 - smoothstep(0.0, 0.08, dir.y)));
    float s = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * (pow(s, 400.0) * 0.9 + pow(s, 10.0) * 0.15);
    if (dir.y > 0.0) {
        // Clouds on a flat layer overhead, drifting slowly; thinned towards the horizon.
        // (Shifted so the first level's start opens under a cloud or two, clear low ahead.)
        vec2 p = dir.xz / (dir.y + 0.15) * 1.2 + vec2(5.0 + uTime * 0.01, 5.0 + uTime * 0.004);
        float d = noise(p) * 0.65 + noise(p * 2.7 + 3.1) * 0.35;
        float cover = smoothstep(0.56, 0.85, d) * smoothstep(0.0, 0.25, dir.y);
        vec3 cloud = mix(uHorizon * 0.82 + vec3(0.12), vec3(1.0), smoothstep(0.55, 0.95, d));
        c = mix(c, cloud, cover * 0.85);
    }
    fragColor = vec4(c, 1.0);
}
