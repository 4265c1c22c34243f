/*
 * Turns one variant's options and the shared profile into the preprocessor definitions that select
 * it. MakeLines builds a single ordered list of names and values, and the GLSL prelude, the
 * compiler command text and the argument vector each print that list, so the three forms agree.
 * Texture units and coordinate slots are numbered while the list is built, which makes the order
 * of its steps part of the result. The profile is file-wide state: set it before asking for text,
 * as text already written does not follow it.
 */
#include "graphics/lib/shader/qv_shader_options.h"

#include <cstdio>
#include <cstring>

#include "graphics/lib/shader/qv_shader_key.h"

namespace {

// The 1 is word 12, QV_PROF_HALF_FLOAT, so the initial state equals what qvShaderProfileInit
// writes. The initialiser goes by position, so reordering the profile words means moving the 1
// too.
QvShaderProfile g_profile = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}};

// One definition, not yet formatted. The strings are literals, so a line stays valid after the
// decoded options it was made from are gone. Only the prelude looks at spaced; the flag forms
// print plain numbers.
struct DefineLine {
    const char* prefix;
    const char* key;
    int32_t value;
    bool spaced;  // "% d": a blank before non-negative values
};

// Must equal the number of lines MakeLines writes, which does not check the bound: 16 profile, 7
// lighting, 3 normal map, 20 for the ten roles from base to opacity, 1 dual paraboloid, 16 user, 2
// shadow, 6 sampler and 3 closing lines. A new definition must raise it.
constexpr int kLineCount = 74;

// The 74 definition lines of one variant, in order.
int MakeLines(DefineLine* out, const QvShaderOptions* in) {
    // Values outside the fields' ranges are cut as the key cuts them.
    const QvShaderOptions o = qvShaderKeyDecode(qvShaderMakeKey(in));
    // Reading the decoded copy instead of the input gives two option sets with the same key the
    // same definitions.
    const int32_t* f = o.field;
    const int32_t* p = g_profile.words;
    int n = 0;
    auto prof = [&](const char* key, int32_t word, bool spaced) {
        out[n++] = {"QVGLD_PROF_", key, p[word], spaced};
    };
    auto opt = [&](const char* key, int32_t value, bool spaced) {
        out[n++] = {"QVGLD_OPT_", key, value, spaced};
    };
    prof("NORMALIZE_VTX_NORMAL", QV_PROF_NORMALIZE_VTX_NORMAL, false);
    prof("RESCALE_NORMAL", QV_PROF_RESCALE_NORMAL, false);
    prof("VTX_SPECULAR", QV_PROF_VTX_SPECULAR, false);
    prof("MAX_PARALLEL_LIGHT", QV_PROF_MAX_PARALLEL_LIGHT, true);
    prof("MAX_POINT_LIGHT", QV_PROF_MAX_POINT_LIGHT, true);
    prof("MAX_SPOT_LIGHT", QV_PROF_MAX_SPOT_LIGHT, true);
    prof("LIGHT_AMBIENT", QV_PROF_LIGHT_AMBIENT, false);
    prof("POINTLIGHT_DISTATTEN", QV_PROF_POINTLIGHT_DISTATTEN, true);
    prof("SPOTLIGHT_DISTATTEN", QV_PROF_SPOTLIGHT_DISTATTEN, true);
    prof("CALC_VTX_BINORMAL", QV_PROF_CALC_VTX_BINORMAL, false);
    prof("FOG_MODEL", QV_PROF_FOG_MODEL, true);
    prof("DISTANCE_FOG", QV_PROF_DISTANCE_FOG, false);
    prof("FRAG_FOG", QV_PROF_FRAG_FOG, false);
    prof("MAX_USER_UNIFORM", QV_PROF_MAX_USER_UNIFORM, false);
    prof("HALF_FLOAT", QV_PROF_HALF_FLOAT, false);
    prof("NO_SCALE_ENVELOPE", QV_PROF_NO_SCALE_ENVELOPE, false);

    opt("LIGHTING", f[QV_OPT_LIGHTING], false);
    opt("SPECULAR", f[QV_OPT_SPECULAR], false);
    opt("TWOSIDED_LIGHTING", f[QV_OPT_TWO_SIDED], false);
    // Derived switches without a field of their own: tangent space follows from a normal map,
    // fragment lighting from either light count. With 0 parallel and 2 point lights FRAG_LIGHTING
    // is 1.
    opt("TANGENT_SPACE", f[QV_OPT_NORMAL_MAP] != 0, false);
    opt("FRAG_LIGHTING", f[QV_OPT_FRAG_PARALLEL] >= 1 || f[QV_OPT_FRAG_POINT] >= 1, false);
    opt("NUM_FRAG_PARALLEL_LIGHT", f[QV_OPT_FRAG_PARALLEL], true);
    opt("NUM_FRAG_POINT_LIGHT", f[QV_OPT_FRAG_POINT], true);

    // The key holds eight coordinate slots; a role past them reads source 0.
    int32_t unit = 0, slot = 0;
    // Up to 19 roles can ask for a slot. Without the limit, slot 8 would read field 38, which is
    // QV_OPT_USER_PROFILE.
    auto nextCoord = [&]() {
        const int32_t s = slot++;
        return s < QV_OPT_USER_PROFILE - QV_OPT_COORD0 ? f[QV_OPT_COORD0 + s] : 0;
    };
    // A present role takes the next unit and the next slot; an absent one takes neither, so later
    // roles close up. Unit 0 is a real unit, hence -1 for an absent texture. With only base and
    // opacity on, base gets unit 0 and slot 0, opacity unit 1 and slot 1.
    auto role = [&](const char* tex, const char* coord, bool present) {
        if (present) {
            opt(tex, unit++, true);
            opt(coord, nextCoord(), true);
        } else {
            opt(tex, -1, true);
            opt(coord, 0, true);
        }
    };
    // Written out instead of going through role because the NORMALMAP_AXLY line stands between the
    // unit and the coordinate line. Coming first, a normal map always holds unit 0 and slot 0.
    const bool normal = f[QV_OPT_NORMAL_MAP] != 0;
    if (normal) {
        opt("TEX_NORMAL", unit++, true);
        opt("NORMALMAP_AXLY", f[QV_OPT_NORMAL_MAP] == 2, true);
        opt("TEXCOORD_NORMAL", nextCoord(), true);
    } else {
        opt("TEX_NORMAL", -1, true);
        opt("NORMALMAP_AXLY", 0, true);
        opt("TEXCOORD_NORMAL", 0, true);
    }
    role("TEX_BASE", "TEXCOORD_BASE", f[QV_OPT_BASE] != 0);
    // The field is a count, so the tests are cumulative: 2 turns on DECAL and DECAL2 and leaves
    // DECAL3 at -1.
    role("TEX_DECAL", "TEXCOORD_DECAL", f[QV_OPT_DECALS] >= 1);
    role("TEX_DECAL2", "TEXCOORD_DECAL2", f[QV_OPT_DECALS] >= 2);
    role("TEX_DECAL3", "TEXCOORD_DECAL3", f[QV_OPT_DECALS] >= 3);
    role("TEX_SPECULAR", "TEXCOORD_SPECULAR", f[QV_OPT_SPECULAR_TEX] != 0);
    role("TEX_SHININESS", "TEXCOORD_SHININESS", f[QV_OPT_SHININESS] != 0);
    // Takes a unit but no coordinate slot, so from here on the two counters can differ: with base,
    // dual paraboloid and environment mask on, the mask gets unit 2 but slot 1.
    opt("TEX_DUALPARABOLOID", f[QV_OPT_DUAL_PARABOLOID] ? unit++ : -1, true);
    role("TEX_ENVMASK", "TEXCOORD_ENVMASK", f[QV_OPT_ENV_MASK] != 0);
    role("TEX_MODULATE", "TEXCOORD_MODULATE", f[QV_OPT_MODULATE] != 0);
    role("TEX_ADD", "TEXCOORD_ADD", f[QV_OPT_ADD] != 0);
    role("TEX_OPACITY", "TEXCOORD_OPACITY", f[QV_OPT_OPACITY] != 0);
    static const char* const kUser[8][2] = {
        {"TEX_USER1", "TEXCOORD_USER1"}, {"TEX_USER2", "TEXCOORD_USER2"},
        {"TEX_USER3", "TEXCOORD_USER3"}, {"TEX_USER4", "TEXCOORD_USER4"},
        {"TEX_USER5", "TEXCOORD_USER5"}, {"TEX_USER6", "TEXCOORD_USER6"},
        {"TEX_USER7", "TEXCOORD_USER7"}, {"TEX_USER8", "TEXCOORD_USER8"}};
    for (int k = 0; k < 8; ++k) role(kUser[k][0], kUser[k][1], f[QV_OPT_USER1 + k] != 0);

    const int32_t shadows = f[QV_OPT_SHADOWS];
    // Shadow maps take one unit each, two at most, and no slot. With unit at 3, a count of 1 gives
    // 3 and -1 and moves unit to 4; a count of 2 gives 3 and 4 and moves it to 5.
    opt("TEX_SHADOW", shadows >= 1 ? unit : -1, true);
    opt("TEX_SHADOW2", shadows >= 2 ? unit + 1 : -1, true);
    unit += shadows >= 2 ? 2 : shadows;
    static const char* const kSamplers[6] = {"TEX_SAMPLER2D1",   "TEX_SAMPLER2D2",
                                             "TEX_SAMPLER3D1",   "TEX_SAMPLER3D2",
                                             "TEX_SAMPLERCUBE1", "TEX_SAMPLERCUBE2"};
    for (int k = 0; k < 6; ++k) opt(kSamplers[k], f[QV_OPT_SAMPLER2D1 + k] ? unit++ : -1, true);

    out[n++] = {"", "QVGLD_USER_PROFILE", f[QV_OPT_USER_PROFILE], true};
    out[n++] = {"", "QVGLD_USER_PROFILE_DRAWOBJ", f[QV_OPT_USER_PROFILE_DRAWOBJ], true};
    opt("VERTEX_BLEND", f[QV_OPT_VERTEX_BLEND], true);
    return n;
}

// snprintf into [at, end); false (nothing kept) when it does not fit.
template <class... Args>
bool Append(char*& at, char* end, const char* format, Args... args) {
    const int n = std::snprintf(at, size_t(end - at), format, args...);
    // snprintf answers the length the whole text needs without its terminator, so n equal to the
    // space left already means a cut. On failure the position has not moved and the partial text
    // is erased, so what came before stays a valid string.
    if (n < 0 || n >= end - at) {
        *at = '\0';
        return false;
    }
    at += n;
    return true;
}

constexpr char kCompilerName[] = "cgc";

// The flag form into [at, end); null when it does not fit.
char* DefineFlags(char* at, char* end, const QvShaderOptions* options) {
    DefineLine lines[kLineCount];
    const int n = MakeLines(lines, options);
    // Each flag ends in a blank, so the next flag or the source path can follow directly.
    if (!Append(at, end, "%s%s ", "-D", "QVGLD_PRECOMPILE_BY_CGC")) return nullptr;
    for (int i = 0; i < n; ++i) {
        if (!Append(at, end, "%s%s%s=%d ", "-D", lines[i].prefix, lines[i].key, lines[i].value)) {
            return nullptr;
        }
    }
    return at;
}

// Writes compiler and output, definitions, include directory and source in that order. A piece
// that does not fit empties the whole buffer, so a shortened command is never left behind.
int32_t Command(char* buffer, const QvShaderOptions* options, const char* output,
                const char* source, const char* includeDir, const char* compiler,
                const char* profile) {
    char* at = buffer;
    char* const end = buffer + kQvShaderCommandBytes;
    buffer[0] = '\0';
    char* defines = nullptr;
    if (Append(at, end, "%s -oglsl -profile %s -o %s ", compiler, profile, output)) {
        defines = DefineFlags(at, end, options);
    }
    bool ok = defines != nullptr;
    if (ok) {
        // DefineFlags advanced only its own copy of the position, so writing goes on from the end
        // it returned.
        at = defines;
        if (includeDir != nullptr && includeDir[0] != '\0') ok = Append(at, end, "-I%s ", includeDir);
        if (ok) ok = Append(at, end, "%s", source);
    }
    if (!ok) {
        buffer[0] = '\0';
        return -1;
    }
    return int32_t(at - buffer);
}

}  // namespace

void qvShaderProfileInit(QvShaderProfile* profile) {
    std::memset(profile, 0, sizeof *profile);
    profile->words[QV_PROF_HALF_FLOAT] = 1;
}

void qvShaderOptionsInit(QvShaderOptions* options) { std::memset(options, 0, sizeof *options); }

// Answers the live profile, not a copy: a later qvShaderProfileSet shows through a pointer kept
// from here.
const QvShaderProfile* qvShaderProfileCurrent() { return &g_profile; }
void qvShaderProfileSet(const QvShaderProfile* profile) { g_profile = *profile; }

char* qvShaderDefineText(char* buffer, const QvShaderOptions* options, int32_t form) {
    // Every nonzero form counts as the flag form.
    if (form != 0) return DefineFlags(buffer, buffer + kQvShaderCommandBytes, options);
    DefineLine lines[kLineCount];
    const int n = MakeLines(lines, options);
    char* at = buffer;
    // Definitions end before the prelude's last byte (the newline).
    char* const end = buffer + kQvShaderPreludeBytes - 1;
    *at = '\0';
    for (int i = 0; i < n; ++i) {
        const DefineLine& l = lines[i];
        // The blank in "% d" keeps a column for the sign: 3 prints as ( 3) and -1 as (-1), while
        // the other lines print (3). The parentheses keep a negative value together when a shader
        // uses the name in an expression.
        if (!Append(at, end, l.spaced ? "%s %s%s (% d)\n" : "%s %s%s (%d)\n", "#define", l.prefix,
                    l.key, l.value)) {
            break;  // not reachable with cut options; keeps the prelude size
        }
    }
    // Overwrites the terminator of the last Append, so the prelude is not a C string and its
    // length is the fixed size. The returned pointer still tells where the definitions stop.
    std::memset(at, ' ', size_t(end - at));
    *end = '\n';
    return at;
}

char* qvShaderDefinePrelude(char* buffer, const QvShaderOptions* options) {
    return qvShaderDefineText(buffer, options, 0);
}

// The four command functions differ only in the profile name, vp40 or fp40, and in whether the
// compiler is passed in or is kCompilerName.
int32_t qvShaderVertexCommand(char* buffer, const QvShaderOptions* options, const char* output,
                              const char* source, const char* includeDir, const char* compiler) {
    return Command(buffer, options, output, source, includeDir, compiler, "vp40");
}
int32_t qvShaderVertexCommand(char* buffer, const QvShaderOptions* options, const char* output,
                              const char* source, const char* includeDir) {
    return Command(buffer, options, output, source, includeDir, kCompilerName, "vp40");
}
int32_t qvShaderFragmentCommand(char* buffer, const QvShaderOptions* options, const char* output,
                                const char* source, const char* includeDir, const char* compiler) {
    return Command(buffer, options, output, source, includeDir, compiler, "fp40");
}
int32_t qvShaderFragmentCommand(char* buffer, const QvShaderOptions* options, const char* output,
                                const char* source, const char* includeDir) {
    return Command(buffer, options, output, source, includeDir, kCompilerName, "fp40");
}

// Holds the same flags in the same order as the text command, but each is an element of its own,
// so a path with spaces stays one argument and no buffer size limits the length.
std::vector<std::string> qvShaderCommandArgs(int32_t fragment, const QvShaderOptions* options,
                                             const char* output, const char* source,
                                             const char* includeDir, const char* compiler) {
    std::vector<std::string> argv = {compiler != nullptr ? compiler : kCompilerName,
                                     "-oglsl",
                                     "-profile",
                                     fragment ? "fp40" : "vp40",
                                     "-o",
                                     output,
                                     "-DQVGLD_PRECOMPILE_BY_CGC"};
    DefineLine lines[kLineCount];
    const int n = MakeLines(lines, options);
    for (int i = 0; i < n; ++i) {
        argv.push_back(std::string("-D") + lines[i].prefix + lines[i].key + "=" +
                       std::to_string(lines[i].value));
    }
    if (includeDir != nullptr && includeDir[0] != '\0') argv.push_back(std::string("-I") + includeDir);
    argv.push_back(source);
    return argv;
}
