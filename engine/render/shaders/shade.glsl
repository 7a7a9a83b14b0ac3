// The light of one point: wrapped sun (times `sun`, the share of it the shadows leave),
// hemisphere ambient, an optional highlight, then fog. Shared by the pixel-lit builds (fragment)
// and the vertex-lit one (vertex).
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform float uUnlit;
uniform float uFogged;
vec3 shade(vec3 base, vec3 n, vec3 world, float dist, float sun) {
    float ndl = dot(n, uSunDir);
    // Wrapped diffuse keeps the shadow side from going flat black: a soft outdoor look.
    float diffuse = max(ndl, 0.0) * 0.8 + clamp((ndl + 0.4) / 1.4, 0.0, 1.0) * 0.2;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient + uSunColor * (diffuse * sun));
#ifdef SPECULAR
    vec3 h = normalize(normalize(uCameraPos - world) + uSunDir);
    lit += uSunColor * pow(max(dot(n, h), 0.0), 24.0) * (uSpecular * sun);
#endif
    vec3 c = mix(lit, base, uUnlit) + uEmission;
    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(c, uFogColor.rgb, f * uFogColor.a * uFogged);
}
