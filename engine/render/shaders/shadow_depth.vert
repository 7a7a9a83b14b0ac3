#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform float uTime;
uniform float uSway;
#include "sway.glsl"
void main() {
    gl_Position = uViewProj * swayed(aModel, aPosition);
}
