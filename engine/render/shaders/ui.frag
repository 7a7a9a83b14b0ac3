// The UI's fragment shader after the version line, built once for each kind of painted vertex
// (SHAPE, TEXT or PICTURE defined): each run of the painter draws with the build of its kind.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in float vRadius;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
out vec4 fragColor;
void main() {
#if defined(PICTURE)
    fragColor = texture(uPictures, vUv) * vColor;
#elif defined(TEXT)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
#else
    vec2 q = abs(vShape.xy) - (vShape.zw - vec2(vRadius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
#endif
}
