/*
 * Supplies the shader pair that turns three separate Y, Cr and Cb textures into RGB, clamped and
 * then multiplied by the vertex colour.
 */
#include "tools/formats/yuv_compose_shader_text.h"

#include "tools/formats/post_effect_shader_text.h"

namespace {

// Y in 16..235 and Cb, Cr in 16..240 around 128.
constexpr std::string_view kYuvComposeFragment =
    "uniform sampler2D YTexture;\n"
    "uniform sampler2D CrTexture;\n"
    "uniform sampler2D CbTexture;\n"
    "void main() {\n"
    "    vec2 uv = gl_TexCoord[0].st;\n"
    "    float y = 1.1643836 * (texture2D(YTexture, uv).r - 0.0627451);\n"
    "    float cb = texture2D(CbTexture, uv).r - 0.5019608;\n"
    "    float cr = texture2D(CrTexture, uv).r - 0.5019608;\n"
    "    vec3 rgb = vec3(y + 1.5960268 * cr, y - 0.3917623 * cb - 0.8129676 * cr, y + 2.0172321 * cb);\n"
    "    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0) * gl_Color;\n"
    "}\n";

}  // namespace

// The post-effect programs' screen-quad vertex shader.
std::string_view YuvComposeVertexText() { return PostEffectShaderTexts()[0].vertex; }
// The view points at a string literal, so it stays valid for the whole run. In the shader,
// luminance byte 16 gives 0 and 235 gives 1.1643836 * (0.9215686 - 0.0627451), about 1.
std::string_view YuvComposeFragmentText() { return kYuvComposeFragment; }
