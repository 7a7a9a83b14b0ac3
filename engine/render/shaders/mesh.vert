// The mesh shaders' vertex half, after the version line: MeshShading's defines pick the build.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uTime;
uniform float uSway;
uniform float uDetail;
#ifdef VERTEX_LIT
out vec4 vColor;
#include "shade.glsl"
#else
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vCoarse;
out vec3 vShadow;
#endif
#ifdef DETAIL
#include "noise.glsl"
#endif
#include "sway.glsl"
void main() {
    vec4 world = swayed(aModel, aPosition);
    // The ground's coarse clumps are metres wide: once a vertex is enough for them.
#ifdef DETAIL
    float coarse = noise(world.xz * 0.35);
#else
    float coarse = 0.5;
#endif
#ifdef VERTEX_LIT
    // Far off the fine grain has faded: what is left of the detail is the clumps' shade.
    vec4 base = aColor * uColor;
    base.rgb *= 1.0 + uDetail * (coarse - 0.5) * 0.3;
    vec3 n = normalize(mat3(aModel) * aNormal);
    vColor = vec4(shade(base.rgb, n, world.xyz, distance(world.xyz, uCameraPos), 1.0), base.a);
#else
    vWorld = world.xyz;
#ifdef SHADOWED
    // The light's projection is flat: shadow-map coordinates interpolate exactly.
    vShadow = (uShadowMatrix * world).xyz;
#endif
    vNormal = mat3(aModel) * aNormal;
    vColor = aColor;
    vCoarse = coarse;
#endif
    gl_Position = uViewProj * world;
}
