// Value noise for the shaders that need it: smooth, no texture fetch. The four corners' hashes
// come from integer multiplies and exclusive ors that share their products (a software
// rasteriser pays for every operation: this is a quarter of a float hash's work). Needs highp
// ints, which fragment shaders must ask for.
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    uvec2 k = uvec2(ivec2(i)) * uvec2(1597334673u, 3812015801u);
    uvec2 k1 = k + uvec2(1597334673u, 3812015801u);
    uvec4 n = (uvec4(k.x, k1.x, k.x, k1.x) ^ uvec4(k.y, k.y, k1.y, k1.y)) * 1597334673u;
    vec4 h = vec4(ivec4(n >> 8u)) * (1.0 / 16777216.0);
    return mix(mix(h.x, h.y, u.x), mix(h.z, h.w, u.x), u.y);
}
