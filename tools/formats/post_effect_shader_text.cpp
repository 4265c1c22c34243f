#include "tools/formats/post_effect_shader_text.h"

#include <string>

namespace {

// Every program draws a screen quad: position through the fixed matrices,
// texture coordinates of unit 0, the vertex colour.
constexpr char kVertex[] = R"glsl(
void main() {
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
)glsl";

// Rate 0 keeps the picture, 1 gives its luminance.
constexpr char kMonochrome[] = R"glsl(
uniform sampler2D OrigPic;
uniform float Rate;
void main() {
    vec3 c = texture2D(OrigPic, gl_TexCoord[0].st).rgb;
    float y = dot(c, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(mix(c, vec3(y), Rate), 1.0);
}
)glsl";

// The luminance tinted by (R, G, B), mixed in by Rate.
constexpr char kSepia[] = R"glsl(
uniform sampler2D OrigPic;
uniform float Rate;
uniform float R;
uniform float G;
uniform float B;
void main() {
    vec3 c = texture2D(OrigPic, gl_TexCoord[0].st).rgb;
    float y = dot(c, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(mix(c, clamp(y * vec3(R, G, B), 0.0, 1.0), Rate), 1.0);
}
)glsl";

// Channels at or above their threshold are inverted.
constexpr char kSolarization[] = R"glsl(
uniform sampler2D OrigPic;
uniform float ThresholdR;
uniform float ThresholdG;
uniform float ThresholdB;
void main() {
    vec3 c = texture2D(OrigPic, gl_TexCoord[0].st).rgb;
    vec3 over = step(vec3(ThresholdR, ThresholdG, ThresholdB), c);
    gl_FragColor = vec4(mix(c, vec3(1.0) - c, over), 1.0);
}
)glsl";

// Divs levels per channel, from 0 to 1.
constexpr char kPosterization[] = R"glsl(
uniform sampler2D OrigPic;
uniform float Divs;
void main() {
    vec3 c = texture2D(OrigPic, gl_TexCoord[0].st).rgb;
    float d = max(Divs, 1.0);
    vec3 level = min(floor(c * d), vec3(d - 1.0));
    gl_FragColor = vec4(level / max(d - 1.0, 1.0), 1.0);
}
)glsl";

// Eight taps on each side at 0.5 to 7.5 texels along PE_AXIS (WIDTH or
// HEIGHT apart): the half-texel offsets let the linear filter average two
// texels per tap. The alpha is the sum of the factors, so zero factors draw
// nothing.
constexpr char kGaussBody[] = R"glsl(
uniform sampler2D Texture0;
uniform float GaussFactor[8];
void main() {
    vec2 t = gl_TexCoord[0].st;
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int i = 0; i < 8; ++i) {
        vec2 d = (float(i) + 0.5) * PE_AXIS;
        sum += GaussFactor[i] * (texture2D(Texture0, t + d).rgb + texture2D(Texture0, t - d).rgb);
        weight += 2.0 * GaussFactor[i];
    }
    gl_FragColor = vec4(sum, weight);
}
)glsl";

const std::string kGaussH =
    std::string("uniform float WIDTH;\n#define PE_AXIS vec2(WIDTH, 0.0)\n") + kGaussBody;
const std::string kGaussV =
    std::string("uniform float HEIGHT;\n#define PE_AXIS vec2(0.0, HEIGHT)\n") + kGaussBody;

// Sharp between the focus depths, blurred towards the near and far limits.
constexpr char kDoF[] = R"glsl(
uniform sampler2D OrigPic;
uniform sampler2D OrigDepth;
uniform sampler2D BlurPic;
uniform float FocusDepthMin;
uniform float FocusDepthMax;
uniform float BlurRateNear;
uniform float BlurRateFar;
void main() {
    vec2 t = gl_TexCoord[0].st;
    float z = texture2D(OrigDepth, t).r;
    float nearBlur = clamp((FocusDepthMin - z) * BlurRateNear, 0.0, 1.0);
    float farBlur = clamp((z - FocusDepthMax) * BlurRateFar, 0.0, 1.0);
    vec3 c = mix(texture2D(OrigPic, t).rgb, texture2D(BlurPic, t).rgb, max(nearBlur, farBlur));
    gl_FragColor = vec4(c, 1.0);
}
)glsl";

// The magnitude of the four-neighbour Laplacian.
constexpr char kLaplacian[] = R"glsl(
uniform sampler2D OrigPic;
uniform float Width;
uniform float Height;
void main() {
    vec2 t = gl_TexCoord[0].st;
    vec3 c = 4.0 * texture2D(OrigPic, t).rgb;
    c -= texture2D(OrigPic, t + vec2(Width, 0.0)).rgb + texture2D(OrigPic, t - vec2(Width, 0.0)).rgb;
    c -= texture2D(OrigPic, t + vec2(0.0, Height)).rgb + texture2D(OrigPic, t - vec2(0.0, Height)).rgb;
    gl_FragColor = vec4(abs(c), 1.0);
}
)glsl";

// Edges where the depth steps by more than Threshold to the next pixel
// (Width x Height pixels) take the edge colour.
constexpr char kEdge[] = R"glsl(
uniform sampler2D Texture0;
uniform sampler2D GameDepth;
uniform sampler2D GameDepth2;
uniform float EdgeR;
uniform float EdgeG;
uniform float EdgeB;
uniform float Threshold;
uniform float Width;
uniform float Height;
void main() {
    vec2 t = gl_TexCoord[0].st;
    vec2 px = vec2(1.0 / max(Width, 1.0), 1.0 / max(Height, 1.0));
    float z = texture2D(GameDepth, t).r;
    float jump = abs(texture2D(GameDepth2, t + vec2(px.x, 0.0)).r - z) +
                 abs(texture2D(GameDepth2, t + vec2(0.0, px.y)).r - z);
    vec3 c = texture2D(Texture0, t).rgb;
    gl_FragColor = vec4(jump > Threshold ? vec3(EdgeR, EdgeG, EdgeB) : c, 1.0);
}
)glsl";

// Sharp inside radius R around (X, Y) (texture coordinates, x scaled by
// Aspect), blurred fully from R2 on; pixels whose depth lies more than
// 1 / Focus2 from Focus are blurred too; Flat 1 turns the blur off.
constexpr char kFocusBlur[] = R"glsl(
uniform sampler2D OrigPic;
uniform sampler2D OrigDepth;
uniform sampler2D BlurPic;
uniform float X;
uniform float Y;
uniform float R;
uniform float Focus;
uniform float R2;
uniform float Flat;
uniform float Focus2;
uniform float Aspect;
void main() {
    vec2 t = gl_TexCoord[0].st;
    float r = length((t - vec2(X, Y)) * vec2(Aspect, 1.0));
    float radial = clamp((r - R) / max(R2 - R, 0.00001), 0.0, 1.0);
    float z = texture2D(OrigDepth, t).r;
    float depth = clamp(abs(z - Focus) * Focus2, 0.0, 1.0);
    float b = max(radial, depth) * (1.0 - clamp(Flat, 0.0, 1.0));
    gl_FragColor = vec4(mix(texture2D(OrigPic, t).rgb, texture2D(BlurPic, t).rgb, b), 1.0);
}
)glsl";

// What lies above the threshold; (adjustS, adjustT) scale the coordinates.
constexpr char kBrightArea[] = R"glsl(
uniform sampler2D OrigPic;
uniform float SpecThreshold;
uniform float adjustS;
uniform float adjustT;
void main() {
    vec3 c = texture2D(OrigPic, gl_TexCoord[0].st * vec2(adjustS, adjustT)).rgb;
    gl_FragColor = vec4(max(c - vec3(SpecThreshold), vec3(0.0)), 1.0);
}
)glsl";

// The picture with the blurred bright areas added in the glare colour.
constexpr char kGlareCompose[] = R"glsl(
uniform sampler2D OrigPic;
uniform sampler2D Glare;
uniform float R;
uniform float G;
uniform float B;
void main() {
    vec2 t = gl_TexCoord[0].st;
    vec3 c = texture2D(OrigPic, t).rgb + texture2D(Glare, t).rgb * vec3(R, G, B);
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)glsl";

const PostEffectShaderText kTexts[POST_EFFECT_SHADER_COUNT] = {
    {"Monochrome", kVertex, kMonochrome},     {"Sepia", kVertex, kSepia},
    {"Solarization", kVertex, kSolarization}, {"Posterization", kVertex, kPosterization},
    {"GaussH", kVertex, kGaussH},             {"GaussV", kVertex, kGaussV},
    {"DoF", kVertex, kDoF},                   {"Laplacian", kVertex, kLaplacian},
    {"Test0", kVertex, kEdge},                {"Test1", kVertex, kFocusBlur},
    {"GetBrightArea", kVertex, kBrightArea},  {"GlareCompose", kVertex, kGlareCompose},
};

}  // namespace

const PostEffectShaderText* PostEffectShaderTexts() { return kTexts; }
