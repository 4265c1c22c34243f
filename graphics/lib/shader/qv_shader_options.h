// Standard-shader options and profile, and their preprocessor definitions:
// the 3000-byte prelude placed in front of each GLSL source text and the
// "-D" flags of the Cg compiler command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Profile words, shared by every variant of the cache.
enum : int32_t {
    QV_PROF_NORMALIZE_VTX_NORMAL,
    QV_PROF_RESCALE_NORMAL,
    QV_PROF_MAX_PARALLEL_LIGHT,
    QV_PROF_MAX_POINT_LIGHT,
    QV_PROF_MAX_SPOT_LIGHT,
    QV_PROF_LIGHT_AMBIENT,
    QV_PROF_POINTLIGHT_DISTATTEN,
    QV_PROF_SPOTLIGHT_DISTATTEN,
    QV_PROF_FOG_MODEL,
    QV_PROF_DISTANCE_FOG,
    QV_PROF_FRAG_FOG,
    QV_PROF_MAX_USER_UNIFORM,
    QV_PROF_HALF_FLOAT,
    QV_PROF_NO_SCALE_ENVELOPE,
    QV_PROF_VTX_SPECULAR,
    QV_PROF_CALC_VTX_BINORMAL,
    QV_PROF_WORDS
};

struct QvShaderProfile {
    int32_t words[QV_PROF_WORDS];
};

// Option fields of one variant.
enum : int32_t {
    QV_OPT_LIGHTING = 0,
    QV_OPT_SPECULAR = 1,
    QV_OPT_TWO_SIDED = 2,
    QV_OPT_FRAG_PARALLEL = 3,
    QV_OPT_FRAG_POINT = 4,
    QV_OPT_NORMAL_MAP = 5,  // 1 normal map, 2 AXLY encoding
    QV_OPT_BASE = 6,
    QV_OPT_DECALS = 7,
    QV_OPT_SPECULAR_TEX = 8,
    QV_OPT_SHININESS = 9,
    QV_OPT_DUAL_PARABOLOID = 10,
    QV_OPT_ENV_MASK = 11,
    QV_OPT_MODULATE = 12,
    QV_OPT_ADD = 13,
    QV_OPT_OPACITY = 14,
    QV_OPT_USER1 = 15,  // user textures 1..8: 15..22
    QV_OPT_SHADOWS = 23,
    QV_OPT_SAMPLER2D1 = 24,  // 2-D, 2-D, 3-D, 3-D, cube, cube: 24..29
    QV_OPT_COORD0 = 30,      // coordinate source of slot 0..7: 30..37
    QV_OPT_USER_PROFILE = 38,
    QV_OPT_USER_PROFILE_DRAWOBJ = 39,
    QV_OPT_VERTEX_BLEND = 40,
    QV_OPT_FIELDS = 41
};

struct QvShaderOptions {
    int32_t field[QV_OPT_FIELDS];
};

// Prelude size, and the size of the source buffer of a build.
inline constexpr size_t kQvShaderPreludeBytes = 3000;
// Cg command buffers the callers provide.
inline constexpr size_t kQvShaderCommandBytes = 4096;

void qvShaderProfileInit(QvShaderProfile* profile);
void qvShaderOptionsInit(QvShaderOptions* options);

// The library's copy of the profile (defaults until a cache is bound).
const QvShaderProfile* qvShaderProfileCurrent();
void qvShaderProfileSet(const QvShaderProfile* profile);

// Form 0: the prelude (exactly kQvShaderPreludeBytes written, spaces after
// the definitions and a newline last). Form 1: the flag form, zero-terminated;
// the buffer must hold kQvShaderCommandBytes. Options outside their ranges
// are first cut to their key fields' widths (as the key stores them). Answers
// the end of the definitions, or null for a flag form that does not fit.
char* qvShaderDefineText(char* buffer, const QvShaderOptions* options, int32_t form);
char* qvShaderDefinePrelude(char* buffer, const QvShaderOptions* options);

// The Cg command line as text (buffer of kQvShaderCommandBytes). Answers the
// length written, or -1 (buffer left empty) when the command does not fit.
// The text is for logs; run the argument-vector form below.
int32_t qvShaderVertexCommand(char* buffer, const QvShaderOptions* options, const char* output,
                              const char* source, const char* includeDir, const char* compiler);
int32_t qvShaderVertexCommand(char* buffer, const QvShaderOptions* options, const char* output,
                              const char* source, const char* includeDir);
int32_t qvShaderFragmentCommand(char* buffer, const QvShaderOptions* options, const char* output,
                                const char* source, const char* includeDir, const char* compiler);
int32_t qvShaderFragmentCommand(char* buffer, const QvShaderOptions* options, const char* output,
                                const char* source, const char* includeDir);

// The same commands as argument vectors for PlatformRunCommand
// (platform/command_runner.h); no shell is involved. fragment 0: "vp40",
// 1: "fp40". A null compiler is "cgc".
std::vector<std::string> qvShaderCommandArgs(int32_t fragment, const QvShaderOptions* options,
                                             const char* output, const char* source,
                                             const char* includeDir, const char* compiler);
