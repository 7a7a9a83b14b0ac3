// The wind: each instance its own phase from where it stands; the base stays put, the top moves
// most. Needs `uniform float uTime, uSway;` declared before it.
vec4 swayed(mat4 model, vec3 position) {
    vec4 world = model * vec4(position, 1.0);
    float phase = model[3].x * 0.37 + model[3].z * 0.23;
    float gust = sin(uTime * 1.3 + phase) + 0.4 * sin(uTime * 2.9 + phase * 1.7);
    world.xz += vec2(gust, gust * 0.6) * (uSway * max(position.y, 0.0));
    return world;
}
