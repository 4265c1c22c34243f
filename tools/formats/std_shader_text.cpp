// The standard shader's two source texts ("qvstdshader.vert" and
// "qvstdshader.frag"), written into the sample data set's shader folder.
#include "tools/formats/std_shader_text.h"

namespace {
// The literal itself is the output, so the GLSL comments inside it are part of the text handed
// out. A texture role with a negative unit drops out, and units 0 to 7 get a gl_TexCoord set. With
// 2 parallel lights and 1 point light, point light 0 reads gl_LightSource[2] and spot light 0
// reads gl_LightSource[3], while the fall-off arrays count from 0 within each kind. A fall-off end
// of 10 with a scale of 0.25 gives full light up to distance 6, half at 8 and none from 10. Alpha
// is set last because the light sums would otherwise leak into it.
constexpr char kStdVertex[] = R"glsl(
// Standard shader, vertex stage (GLSL 1.10). The QVGLD_ definitions written
// in front of this text select the variant. Lights come from the fixed
// pipeline's light state: parallel lights first, then point, then spot.

uniform int qvgluNumParallelLight;
uniform int qvgluNumPointLight;
uniform int qvgluNumSpotLight;
uniform float qvgluPointLightFallOffEnd[4];
uniform float qvgluPointLightFallOffScale[4];
uniform float qvgluSpotLightFallOffEnd[4];
uniform float qvgluSpotLightFallOffScale[4];
uniform float qvgluSpotLightAngleScale[4];
#if QVGLD_PROF_MAX_USER_UNIFORM > 0
uniform vec4 qvgluUserUniform[QVGLD_PROF_MAX_USER_UNIFORM];
#endif
#if QVGLD_OPT_VERTEX_BLEND > 0
attribute vec4 qvglaMtxIdx;
attribute vec4 qvglaWeight;
uniform mat4 qvgluPositionMatrix[16];
uniform mat3 qvgluNormalMatrix[16];
#endif
#if QVGLD_OPT_TANGENT_SPACE
attribute vec3 qvglaTangent;
attribute vec3 qvglaBinormal;
varying vec3 qvvTangent;
varying vec3 qvvBinormal;
#endif
varying vec3 qvvEyePos;
varying vec3 qvvNormal;
#if QVGLD_OPT_TEX_SHADOW >= 0
varying vec4 qvvShadowCoord;
#endif
#if QVGLD_OPT_TEX_SHADOW2 >= 0
varying vec4 qvvShadow2Coord;
#endif

vec4 qvAccumDiffuse;
vec4 qvAccumSpecular;

// The light's reach from its record: full up to the near distance, falling
// linearly to nothing at the far distance and beyond.
float qvDistAtten(float end, float scale, float dist) {
    return clamp((end - dist) * scale, 0.0, 1.0);
}

void qvAddLight(int i, vec3 L, float atten, vec3 N, vec3 V) {
    float d = max(dot(N, L), 0.0);
    qvAccumDiffuse += atten * (gl_FrontLightProduct[i].ambient + d * gl_FrontLightProduct[i].diffuse);
#if QVGLD_OPT_SPECULAR
    if (d > 0.0) {
        float s = pow(max(dot(N, normalize(L + V)), 0.0), gl_FrontMaterial.shininess);
        qvAccumSpecular += atten * s * gl_FrontLightProduct[i].specular;
    }
#endif
}

// Per-vertex lights; the first NUM_FRAG_* parallel and point lights are left
// to the fragment stage.
vec4 qvLightVertex(vec3 N, vec3 P) {
    qvAccumDiffuse = vec4(0.0);
    qvAccumSpecular = vec4(0.0);
    vec3 V = normalize(-P);
    for (int i = QVGLD_OPT_NUM_FRAG_PARALLEL_LIGHT; i < 4; ++i) {
        if (i < qvgluNumParallelLight) {
            qvAddLight(i, normalize(gl_LightSource[i].position.xyz), 1.0, N, V);
        }
    }
    for (int i = QVGLD_OPT_NUM_FRAG_POINT_LIGHT; i < 4; ++i) {
        if (i < qvgluNumPointLight) {
            int n = qvgluNumParallelLight + i;
            vec3 L = gl_LightSource[n].position.xyz - P;
            float dist = length(L);
            qvAddLight(n, L / max(dist, 1e-6),
                       qvDistAtten(qvgluPointLightFallOffEnd[i], qvgluPointLightFallOffScale[i], dist),
                       N, V);
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (i < qvgluNumSpotLight) {
            int n = qvgluNumParallelLight + qvgluNumPointLight + i;
            vec3 L = gl_LightSource[n].position.xyz - P;
            float dist = length(L);
            L /= max(dist, 1e-6);
            float cosA = dot(-L, normalize(gl_LightSource[n].spotDirection));
            float cone = clamp((cosA - gl_LightSource[n].spotCosCutoff) * qvgluSpotLightAngleScale[i],
                               0.0, 1.0);
            qvAddLight(n, L,
                       cone * qvDistAtten(qvgluSpotLightFallOffEnd[i], qvgluSpotLightFallOffScale[i], dist),
                       N, V);
        }
    }
    // The light model's ambient colour (the light sets' ambient light) on
    // the material's ambient colour, whatever the profile says.
    vec4 colour = gl_FrontMaterial.emission + qvAccumDiffuse + gl_LightModel.ambient * gl_FrontMaterial.ambient;
#if QVGLD_PROF_VTX_SPECULAR
    gl_FrontSecondaryColor = qvAccumSpecular;
    gl_BackSecondaryColor = qvAccumSpecular;
#else
    colour += qvAccumSpecular;
#endif
    colour.a = gl_FrontMaterial.diffuse.a;
    return colour;
}

vec4 qvCoord(int source, vec3 N, vec3 P) {
    if (source == 0) return gl_MultiTexCoord0;
    if (source == 1) return gl_MultiTexCoord1;
    if (source == 2) return gl_MultiTexCoord2;
    if (source == 3) return gl_MultiTexCoord3;
    // Generated: sphere-map coordinates from the reflected eye vector.
    vec3 r = reflect(normalize(P), N);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    return vec4(r.x / m + 0.5, r.y / m + 0.5, 0.0, 1.0);
}

#define QV_COORD(unit, source) gl_TexCoord[unit] = gl_TextureMatrix[unit] * qvCoord(source, N, P)

void main() {
    vec4 position = gl_Vertex;
    vec3 normal = gl_Normal;
#if QVGLD_OPT_VERTEX_BLEND > 0
    position = vec4(0.0);
    normal = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        if (k < QVGLD_OPT_VERTEX_BLEND) {
            int m = int(qvglaMtxIdx[k]);
            float w = qvglaWeight[k];
            position += w * (qvgluPositionMatrix[m] * gl_Vertex);
            normal += w * (qvgluNormalMatrix[m] * gl_Normal);
        }
    }
#endif
    vec4 eye = gl_ModelViewMatrix * position;
    vec3 P = eye.xyz;
    vec3 N = gl_NormalMatrix * normal;
#if QVGLD_PROF_RESCALE_NORMAL
    N *= gl_NormalScale;
#endif
#if QVGLD_PROF_NORMALIZE_VTX_NORMAL || QVGLD_OPT_LIGHTING
    N = normalize(N);
#endif
    qvvEyePos = P;
    qvvNormal = N;
#if QVGLD_OPT_TANGENT_SPACE
    qvvTangent = normalize(gl_NormalMatrix * qvglaTangent);
#if QVGLD_PROF_CALC_VTX_BINORMAL
    qvvBinormal = cross(N, qvvTangent);
#else
    qvvBinormal = normalize(gl_NormalMatrix * qvglaBinormal);
#endif
#endif
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;

#if QVGLD_OPT_LIGHTING
    gl_FrontColor = qvLightVertex(N, P);
#if QVGLD_OPT_TWOSIDED_LIGHTING
    gl_BackColor = qvLightVertex(-N, P);
#else
    gl_BackColor = gl_FrontColor;
#endif
#else
    gl_FrontColor = gl_Color;
    gl_BackColor = gl_Color;
#endif
#if QVGLD_PROF_MAX_USER_UNIFORM > 0 && QVGLD_OPT_LIGHTING
    // User uniform 0 (the scene effects' third set): a highlight direction in
    // eye space and its sharpness; sharpness 0, the resting value, adds none.
    vec4 highlight = qvgluUserUniform[0];
    if (highlight.w > 0.0 && dot(highlight.xyz, highlight.xyz) > 0.0) {
        float h = 0.25 * pow(max(dot(N, normalize(highlight.xyz)), 0.0), highlight.w);
        gl_FrontColor.rgb += vec3(h);
        gl_BackColor.rgb += vec3(h);
    }
#endif

#if QVGLD_OPT_TEX_NORMAL >= 0 && QVGLD_OPT_TEX_NORMAL < 8
    QV_COORD(QVGLD_OPT_TEX_NORMAL, QVGLD_OPT_TEXCOORD_NORMAL);
#endif
#if QVGLD_OPT_TEX_BASE >= 0 && QVGLD_OPT_TEX_BASE < 8
    QV_COORD(QVGLD_OPT_TEX_BASE, QVGLD_OPT_TEXCOORD_BASE);
#endif
#if QVGLD_OPT_TEX_DECAL >= 0 && QVGLD_OPT_TEX_DECAL < 8
    QV_COORD(QVGLD_OPT_TEX_DECAL, QVGLD_OPT_TEXCOORD_DECAL);
#endif
#if QVGLD_OPT_TEX_DECAL2 >= 0 && QVGLD_OPT_TEX_DECAL2 < 8
    QV_COORD(QVGLD_OPT_TEX_DECAL2, QVGLD_OPT_TEXCOORD_DECAL2);
#endif
#if QVGLD_OPT_TEX_DECAL3 >= 0 && QVGLD_OPT_TEX_DECAL3 < 8
    QV_COORD(QVGLD_OPT_TEX_DECAL3, QVGLD_OPT_TEXCOORD_DECAL3);
#endif
#if QVGLD_OPT_TEX_SPECULAR >= 0 && QVGLD_OPT_TEX_SPECULAR < 8
    QV_COORD(QVGLD_OPT_TEX_SPECULAR, QVGLD_OPT_TEXCOORD_SPECULAR);
#endif
#if QVGLD_OPT_TEX_SHININESS >= 0 && QVGLD_OPT_TEX_SHININESS < 8
    QV_COORD(QVGLD_OPT_TEX_SHININESS, QVGLD_OPT_TEXCOORD_SHININESS);
#endif
#if QVGLD_OPT_TEX_ENVMASK >= 0 && QVGLD_OPT_TEX_ENVMASK < 8
    QV_COORD(QVGLD_OPT_TEX_ENVMASK, QVGLD_OPT_TEXCOORD_ENVMASK);
#endif
#if QVGLD_OPT_TEX_MODULATE >= 0 && QVGLD_OPT_TEX_MODULATE < 8
    QV_COORD(QVGLD_OPT_TEX_MODULATE, QVGLD_OPT_TEXCOORD_MODULATE);
#endif
#if QVGLD_OPT_TEX_ADD >= 0 && QVGLD_OPT_TEX_ADD < 8
    QV_COORD(QVGLD_OPT_TEX_ADD, QVGLD_OPT_TEXCOORD_ADD);
#endif
#if QVGLD_OPT_TEX_OPACITY >= 0 && QVGLD_OPT_TEX_OPACITY < 8
    QV_COORD(QVGLD_OPT_TEX_OPACITY, QVGLD_OPT_TEXCOORD_OPACITY);
#endif
#if QVGLD_OPT_TEX_USER1 >= 0 && QVGLD_OPT_TEX_USER1 < 8
    QV_COORD(QVGLD_OPT_TEX_USER1, QVGLD_OPT_TEXCOORD_USER1);
#endif
#if QVGLD_OPT_TEX_USER2 >= 0 && QVGLD_OPT_TEX_USER2 < 8
    QV_COORD(QVGLD_OPT_TEX_USER2, QVGLD_OPT_TEXCOORD_USER2);
#endif
    // Shadow coordinates: the shadow unit's texture matrix (units past the
    // coordinate sets have none: eye space).
#if QVGLD_OPT_TEX_SHADOW >= 0 && QVGLD_OPT_TEX_SHADOW < 8
    qvvShadowCoord = gl_TextureMatrix[QVGLD_OPT_TEX_SHADOW] * eye;
#elif QVGLD_OPT_TEX_SHADOW >= 0
    qvvShadowCoord = eye;
#endif
#if QVGLD_OPT_TEX_SHADOW2 >= 0 && QVGLD_OPT_TEX_SHADOW2 < 8
    qvvShadow2Coord = gl_TextureMatrix[QVGLD_OPT_TEX_SHADOW2] * eye;
#elif QVGLD_OPT_TEX_SHADOW2 >= 0
    qvvShadow2Coord = eye;
#endif

#if QVGLD_PROF_DISTANCE_FOG
    gl_FogFragCoord = length(P);
#else
    gl_FogFragCoord = -P.z;
#endif
}
)glsl";

// Emission and the light model's ambient arrive in gl_Color from the vertex stage, so this stage
// adds only the lights that stage skipped; spot lights stay per vertex. A normal map needs
// QVGLD_OPT_TANGENT_SPACE on, since the tangent varyings are declared only then. The order of the
// colour steps matters: decals cover the base, modulation tints both, and the environment and add
// maps come later so that modulation leaves them alone, while shadows darken them too. For the
// paraboloid lookup, r = (0, 0, 1) gives uv (0.25, 0.5) and r = (0, 0, -1) gives (0.75, 0.5). Fog
// factor 1 keeps the colour, 0 replaces it, and alpha is untouched.
constexpr char kStdFragment[] = R"glsl(
// Standard shader, fragment stage (GLSL 1.10). The QVGLD_ definitions written
// in front of this text select the variant; texture roles sit on the units
// the definitions name, with their coordinates in gl_TexCoord[unit].

uniform int qvgluNumParallelLight;
uniform int qvgluNumPointLight;
uniform float qvgluPointLightFallOffEnd[4];
uniform float qvgluPointLightFallOffScale[4];
uniform float qvgluTexBaseAlpha;
uniform float qvgluTexDecalAlpha;
uniform float qvgluTexDecal2Alpha;
uniform float qvgluTexDecal3Alpha;
uniform float qvgluTexShininessLevel;
uniform float qvgluTexDualParaboloidLevel;
uniform float qvgluTexAddLevel;
uniform vec3 qvgluTexShadowColor;
uniform vec3 qvgluTexShadow2Color;
uniform float qvgluTexUser1Param;
uniform float qvgluTexUser2Param;
uniform mat3 qvgluDualParaboloidMatrix;

uniform sampler2D qvgltexNormal;
uniform sampler2D qvgltexBase;
uniform sampler2D qvgltexDecal;
uniform sampler2D qvgltexDecal2;
uniform sampler2D qvgltexDecal3;
uniform sampler2D qvgltexSpecular;
uniform sampler2D qvgltexShininess;
uniform sampler2D qvgltexDualParaboloid;
uniform sampler2D qvgltexEnvMask;
uniform sampler2D qvgltexModulate;
uniform sampler2D qvgltexAdd;
uniform sampler2D qvgltexOpacity;
uniform sampler2D qvgltexUser1;
uniform sampler2D qvgltexUser2;
// Shadow maps are depth textures with comparison on: shadow samplers.
uniform sampler2DShadow qvgltexShadow;
uniform sampler2DShadow qvgltexShadow2;

#if QVGLD_OPT_TANGENT_SPACE
varying vec3 qvvTangent;
varying vec3 qvvBinormal;
#endif
varying vec3 qvvEyePos;
varying vec3 qvvNormal;
#if QVGLD_OPT_TEX_SHADOW >= 0
varying vec4 qvvShadowCoord;
#endif
#if QVGLD_OPT_TEX_SHADOW2 >= 0
varying vec4 qvvShadow2Coord;
#endif

#define QV_TEX(sampler, unit) texture2D(sampler, gl_TexCoord[unit].st)

float qvShininess() {
    float s = gl_FrontMaterial.shininess;
#if QVGLD_OPT_TEX_SHININESS >= 0 && QVGLD_OPT_TEX_SHININESS < 8
    s *= mix(1.0, QV_TEX(qvgltexShininess, QVGLD_OPT_TEX_SHININESS).r, qvgluTexShininessLevel);
#endif
    return max(s, 1.0);
}

vec3 qvSpecularScale() {
#if QVGLD_OPT_TEX_SPECULAR >= 0 && QVGLD_OPT_TEX_SPECULAR < 8
    return QV_TEX(qvgltexSpecular, QVGLD_OPT_TEX_SPECULAR).rgb;
#else
    return vec3(1.0);
#endif
}

// Shadow-map lookup: 1 lit, 0 in shadow, filtered between. The texture
// matrix leaves the light's depth as NDC z + 1 (0 to 2); the map holds
// window depth (0 to 1), so half of it is compared.
float qvShadowLit(sampler2DShadow map, vec4 coord) {
    vec3 c = coord.xyz / coord.w;
    if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0) return 1.0;
    return shadow2D(map, vec3(c.xy, 0.5 * c.z - 0.002)).r;
}

void main() {
    vec4 colour = gl_Color;
    vec3 N = normalize(qvvNormal);
#if QVGLD_OPT_TWOSIDED_LIGHTING
    if (!gl_FrontFacing) N = -N;
#endif
#if QVGLD_OPT_TEX_NORMAL >= 0 && QVGLD_OPT_TEX_NORMAL < 8
    vec4 nm = QV_TEX(qvgltexNormal, QVGLD_OPT_TEX_NORMAL);
#if QVGLD_OPT_NORMALMAP_AXLY
    // AXLY: x in alpha, y in green, z rebuilt.
    vec2 xy = vec2(nm.a, nm.g) * 2.0 - 1.0;
    vec3 tn = vec3(xy, sqrt(max(1.0 - dot(xy, xy), 0.0)));
#else
    vec3 tn = nm.rgb * 2.0 - 1.0;
#endif
    N = normalize(tn.x * normalize(qvvTangent) + tn.y * normalize(qvvBinormal) + tn.z * N);
#endif

#if QVGLD_OPT_LIGHTING && QVGLD_OPT_FRAG_LIGHTING
    {
        vec3 V = normalize(-qvvEyePos);
        float shininess = qvShininess();
        vec4 diffuse = vec4(0.0);
        vec4 specular = vec4(0.0);
        for (int i = 0; i < 4; ++i) {
            int n = i;
            float atten = 0.0;
            vec3 L = vec3(0.0, 0.0, 1.0);
            if (i < QVGLD_OPT_NUM_FRAG_PARALLEL_LIGHT && i < qvgluNumParallelLight) {
                L = normalize(gl_LightSource[n].position.xyz);
                atten = 1.0;
            }
            if (atten > 0.0) {
                float d = max(dot(N, L), 0.0);
                diffuse += atten * (gl_FrontLightProduct[n].ambient + d * gl_FrontLightProduct[n].diffuse);
                if (QVGLD_OPT_SPECULAR != 0 && d > 0.0) {
                    specular += atten * pow(max(dot(N, normalize(L + V)), 0.0), shininess) *
                                gl_FrontLightProduct[n].specular;
                }
            }
        }
        for (int i = 0; i < 4; ++i) {
            if (i < QVGLD_OPT_NUM_FRAG_POINT_LIGHT && i < qvgluNumPointLight) {
                int n = qvgluNumParallelLight + i;
                vec3 L = gl_LightSource[n].position.xyz - qvvEyePos;
                float dist = length(L);
                L /= max(dist, 1e-6);
                // The light's reach: full up to near, nothing from far on.
                float atten = clamp((qvgluPointLightFallOffEnd[i] - dist) * qvgluPointLightFallOffScale[i],
                                    0.0, 1.0);
                float d = max(dot(N, L), 0.0);
                diffuse += atten * (gl_FrontLightProduct[n].ambient + d * gl_FrontLightProduct[n].diffuse);
                if (QVGLD_OPT_SPECULAR != 0 && d > 0.0) {
                    specular += atten * pow(max(dot(N, normalize(L + V)), 0.0), shininess) *
                                gl_FrontLightProduct[n].specular;
                }
            }
        }
        colour.rgb += diffuse.rgb + specular.rgb * qvSpecularScale();
    }
#endif

#if QVGLD_OPT_TEX_BASE >= 0 && QVGLD_OPT_TEX_BASE < 8
    vec4 base = QV_TEX(qvgltexBase, QVGLD_OPT_TEX_BASE);
    colour.rgb *= base.rgb;
    colour.a *= mix(1.0, base.a, qvgluTexBaseAlpha);
#endif
#if QVGLD_OPT_TEX_DECAL >= 0 && QVGLD_OPT_TEX_DECAL < 8
    vec4 decal = QV_TEX(qvgltexDecal, QVGLD_OPT_TEX_DECAL);
    colour.rgb = mix(colour.rgb, decal.rgb, decal.a * qvgluTexDecalAlpha);
#endif
#if QVGLD_OPT_TEX_DECAL2 >= 0 && QVGLD_OPT_TEX_DECAL2 < 8
    vec4 decal2 = QV_TEX(qvgltexDecal2, QVGLD_OPT_TEX_DECAL2);
    colour.rgb = mix(colour.rgb, decal2.rgb, decal2.a * qvgluTexDecal2Alpha);
#endif
#if QVGLD_OPT_TEX_DECAL3 >= 0 && QVGLD_OPT_TEX_DECAL3 < 8
    vec4 decal3 = QV_TEX(qvgltexDecal3, QVGLD_OPT_TEX_DECAL3);
    colour.rgb = mix(colour.rgb, decal3.rgb, decal3.a * qvgluTexDecal3Alpha);
#endif
#if QVGLD_OPT_TEX_MODULATE >= 0 && QVGLD_OPT_TEX_MODULATE < 8
    colour *= QV_TEX(qvgltexModulate, QVGLD_OPT_TEX_MODULATE);
#endif
#if QVGLD_OPT_TEX_DUALPARABOLOID >= 0
    {
        // Both paraboloids side by side in one texture: front left, back right.
        vec3 r = qvgluDualParaboloidMatrix * reflect(normalize(qvvEyePos), N);
        float k = 1.0 / (1.0 + abs(r.z));
        vec2 uv = vec2((r.x * k * 0.5 + 0.5) * 0.5 + (r.z < 0.0 ? 0.5 : 0.0), r.y * k * 0.5 + 0.5);
        vec3 env = texture2D(qvgltexDualParaboloid, uv).rgb * qvgluTexDualParaboloidLevel;
#if QVGLD_OPT_TEX_ENVMASK >= 0 && QVGLD_OPT_TEX_ENVMASK < 8
        env *= QV_TEX(qvgltexEnvMask, QVGLD_OPT_TEX_ENVMASK).rgb;
#endif
        colour.rgb += env;
    }
#endif
#if QVGLD_OPT_TEX_ADD >= 0 && QVGLD_OPT_TEX_ADD < 8
    colour.rgb += QV_TEX(qvgltexAdd, QVGLD_OPT_TEX_ADD).rgb * qvgluTexAddLevel;
#endif
#if QVGLD_OPT_TEX_OPACITY >= 0 && QVGLD_OPT_TEX_OPACITY < 8
    colour.a *= QV_TEX(qvgltexOpacity, QVGLD_OPT_TEX_OPACITY).r;
#endif
#if QVGLD_OPT_TEX_USER1 >= 0 && QVGLD_OPT_TEX_USER1 < 8
    colour.rgb *= mix(vec3(1.0), QV_TEX(qvgltexUser1, QVGLD_OPT_TEX_USER1).rgb, qvgluTexUser1Param);
#endif
#if QVGLD_OPT_TEX_USER2 >= 0 && QVGLD_OPT_TEX_USER2 < 8
    colour.rgb *= mix(vec3(1.0), QV_TEX(qvgltexUser2, QVGLD_OPT_TEX_USER2).rgb, qvgluTexUser2Param);
#endif
#if QVGLD_OPT_TEX_SHADOW >= 0
    colour.rgb *= mix(qvgluTexShadowColor, vec3(1.0), qvShadowLit(qvgltexShadow, qvvShadowCoord));
#endif
#if QVGLD_OPT_TEX_SHADOW2 >= 0
    colour.rgb *= mix(qvgluTexShadow2Color, vec3(1.0), qvShadowLit(qvgltexShadow2, qvvShadow2Coord));
#endif
#if QVGLD_PROF_VTX_SPECULAR
    colour.rgb += gl_SecondaryColor.rgb;
#endif

#if QVGLD_PROF_FRAG_FOG
    float z = length(qvvEyePos);
#else
    float z = gl_FogFragCoord;
#endif
    float fog;
#if QVGLD_PROF_FOG_MODEL == 1
    fog = exp(-gl_Fog.density * z);
#elif QVGLD_PROF_FOG_MODEL == 2
    fog = exp(-gl_Fog.density * gl_Fog.density * z * z);
#else
    fog = (gl_Fog.end - z) * gl_Fog.scale;
#endif
    colour.rgb = mix(gl_Fog.color.rgb, colour.rgb, clamp(fog, 0.0, 1.0));
    gl_FragColor = colour;
}
)glsl";
}  // namespace

// The raw literal begins with the line break after its opening parenthesis. Adding 1 skips that
// break, and the length drops 2: the break and the terminating zero that sizeof counts. A literal
// holding a line break, "ab" and another line break has sizeof 5, and the view covers the 3
// characters from "a" to the last break. The text must therefore keep starting on a new line, or
// its first real character is lost. The view points into static storage, so it stays valid for the
// whole run and the caller frees nothing.
std::string_view StdShaderVertexText() { return std::string_view(kStdVertex + 1, sizeof kStdVertex - 2); }
// Both texts have to be built with the same QVGLD_ definitions. The tangent and shadow varyings
// are declared under the same conditions in each, so a mismatch can leave the fragment stage
// reading a varying that the vertex stage does not write. The QVGLD_OPT_NUM_FRAG_ counts also
// split the lights between the stages: with a point count of 1, the vertex loop starts at point
// light 1 and the fragment loop handles point light 0. Different counts would light some lights
// twice or not at all, and so would nonzero counts with QVGLD_OPT_FRAG_LIGHTING off, which leave
// those lights to neither stage.
std::string_view StdShaderFragmentText() {
    // sizeof gives the text length only because kStdFragment is an array; declared as a pointer,
    // it would yield the pointer's size and cut the view to a few characters.
    return std::string_view(kStdFragment + 1, sizeof kStdFragment - 2);
}
