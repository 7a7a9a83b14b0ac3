// The mesh shaders' fragment half, after the version line: MeshShading's defines pick the
// build.
precision highp float;
precision highp int;
#ifdef VERTEX_LIT
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
#else
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vCoarse;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowFar;
uniform float uDetail;
uniform float uFadeEnd;
uniform float uRipple;
uniform float uTime;
out vec4 fragColor;
#include "shade.glsl"
#ifdef DETAIL
#include "noise.glsl"
#endif
// The share of the sun reaching this point: 0 behind a caster, 1 in the open; the compare's
// linear filter softens the edge over 2x2 texels; faded out towards the cascade's far end, where
// the distance fog is taking over. Only batches that reach into the cascade have it.
float sunlight(float dist) {
#ifdef SHADOWED
    if (dist >= uShadowFar) return 1.0;
    return mix(texture(uShadowMap, vShadow), 1.0, smoothstep(uShadowFar * 0.75, uShadowFar, dist));
#else
    return 1.0;
#endif
}
void main() {
    vec4 base = vColor * uColor;
    vec3 n = normalize(vNormal);
    float dist = distance(vWorld, uCameraPos);
#ifdef DETAIL
    // Coarse clumps plus fine grain; steep faces take streaks along the slope instead. The
    // grain and the streaks are gone by uFadeEnd, where the vertex-lit build takes over.
    float near = 1.0 - clamp(dist / uFadeEnd, 0.0, 1.0);
    float rock = smoothstep(0.75, 0.55, n.y) * smoothstep(0.0, 0.3, near);
    // One noise a pixel: the grain fades out as the slope steepens, then the streaks fade in.
    bool steep = rock > 0.5;
    float v = noise(steep ? vec2(vWorld.y * 3.0, (vWorld.x + vWorld.z) * 0.4) : vWorld.xz * 4.5 + vWorld.y);
    float g = vCoarse * 0.5 + 0.25;
    g = steep ? mix(g, v, rock * 2.0 - 1.0) : g + (v - 0.5) * 0.9 * near * (1.0 - rock * 2.0);
    base.rgb *= 1.0 + uDetail * (g - 0.5) * (0.6 + 0.4 * near);
#endif
#ifdef RIPPLE
    vec2 w = vWorld.xz;
    vec2 slope = vec2(cos(w.x * 1.7 + uTime * 1.9) + 0.5 * cos((w.x + w.y) * 3.1 + uTime * 2.7),
                      cos(w.y * 1.3 - uTime * 1.5) + 0.5 * cos((w.y - w.x) * 2.6 - uTime * 2.2));
    n = normalize(n + vec3(slope.x, 0.0, slope.y) * uRipple);
#endif
    fragColor = vec4(shade(base.rgb, n, vWorld, dist, sunlight(dist)), base.a);
}
#endif
