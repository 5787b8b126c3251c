#version 100
// Fragment stage of the painter. The brush texture is only a mask; the colour comes from the
// target texture at the same place, tinted by the brush's vertex colour.
#ifdef GL_ES
precision highp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
// Top-left corner of the stamp's footprint in target pixels, y running down.
uniform vec2 v_texCoord_target;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform bool v_solid_brush;

void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    // Strictly greater: with a threshold of 0 every texel that is not fully clear passes.
    if (brush.a <= f_alpha_value_brush) {
        discard;
    }
    vec2 targetCoord = (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target;
    vec4 target = texture2D(s_texture_target, targetCoord);
    // Greater or equal, unlike the brush test.
    if (target.a < f_alpha_value_target) {
        discard;
    }
    vec4 color = target * v_fragmentColor;
    if (v_solid_brush) {
        gl_FragColor = color;
    } else {
        gl_FragColor = vec4(color.rgb, color.a * length(v_texCoord) / 2.0);
    }
}
