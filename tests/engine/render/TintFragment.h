#pragma once

// The standard sprite's fragment shader with a tint uniform (u_tint, multiplied in), for tests
// of programs with uniforms of their own.
namespace testsupport {

inline constexpr const char* kTintFragment = R"(#version 100
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() {
    gl_FragColor = u_tint * v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

}  // namespace testsupport
