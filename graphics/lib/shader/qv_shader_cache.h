// The variant cache: per key, the GL programs of one standard-shader
// variant. Records 0..B-1 are built and sorted by key (binary search at draw
// time), B..R-1 pending in registration order, and R..R+F-1 failed: a
// variant whose build failed with no simpler built variant to serve it. A
// failed key stays registered (so it is not queued again) and is never found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/lib/shader/qv_shader_key.h"
#include "graphics/lib/shader/qv_shader_options.h"

enum : int32_t {
    QV_VARIANT_PENDING = 0,
    QV_VARIANT_GLSL = 1,
    QV_VARIANT_ARB = 2,
    QV_VARIANT_FAILED = 3,
};

// Uniform and sampler locations of a GLSL variant, in table order.
enum : int32_t {
    QV_LOC_NUM_PARALLEL,
    QV_LOC_NUM_POINT,
    QV_LOC_NUM_SPOT,
    QV_LOC_POINT_END,
    QV_LOC_POINT_SCALE,
    QV_LOC_SPOT_END,
    QV_LOC_SPOT_SCALE,
    QV_LOC_SPOT_ANGLE_SCALE,
    QV_LOC_BASE_ALPHA,
    QV_LOC_DECAL_ALPHA,
    QV_LOC_DECAL2_ALPHA,
    QV_LOC_DECAL3_ALPHA,
    QV_LOC_SHININESS_LEVEL,
    QV_LOC_DUAL_PARABOLOID_LEVEL,
    QV_LOC_ADD_LEVEL,
    QV_LOC_SHADOW_COLOR,
    QV_LOC_SHADOW2_COLOR,
    QV_LOC_USER1_PARAM,  // .. user 8: +7
    QV_LOC_TEX_NORMAL = QV_LOC_USER1_PARAM + 8,
    QV_LOC_TEX_BASE,
    QV_LOC_TEX_DECAL,
    QV_LOC_TEX_DECAL2,
    QV_LOC_TEX_DECAL3,
    QV_LOC_TEX_SPECULAR,
    QV_LOC_TEX_SHININESS,
    QV_LOC_TEX_DUAL_PARABOLOID,
    QV_LOC_TEX_ENV_MASK,
    QV_LOC_TEX_MODULATE,
    QV_LOC_TEX_ADD,
    QV_LOC_TEX_OPACITY,
    QV_LOC_TEX_USER1,  // .. user 8: +7
    QV_LOC_TEX_SHADOW = QV_LOC_TEX_USER1 + 8,
    QV_LOC_TEX_SHADOW2,
    QV_LOC_TEX_SAMPLER2D1,  // 2-D 1, 2-D 2, 3-D 1, 3-D 2, cube 1, cube 2
    QV_LOC_DUAL_PARABOLOID_MATRIX = QV_LOC_TEX_SAMPLER2D1 + 6,
    QV_LOC_USER_UNIFORM,
    QV_LOC_POSITION_MATRIX,
    QV_LOC_NORMAL_MATRIX,
    QV_LOC_COUNT
};
static_assert(QV_LOC_COUNT == 57);

// The uniform name of each location.
extern const char* const kQvShaderLocationNames[QV_LOC_COUNT];

struct QvShaderVariant {
    QvShaderKey key;
    int32_t kind;
    uint32_t program;          // GLSL program object
    uint32_t vertexProgram;    // ARB program names
    uint32_t fragmentProgram;
    int32_t locations[QV_LOC_COUNT];
};
static_assert(sizeof(QvShaderVariant) == 65 * 4);

// Argument of qvShaderAddProgram.
struct QvShaderPrograms {
    int32_t kind;  // QV_VARIANT_GLSL or QV_VARIANT_ARB
    uint32_t program;
    uint32_t vertexProgram;
    uint32_t fragmentProgram;
};

size_t qvShaderProgramRecordSize(int32_t capacity);
// Copies the profile, installs the memory (capacity keys then capacity
// records, caller-owned) and registers the six standard variants.
void qvShaderCacheBind(const QvShaderProfile* profile, void* memory, int32_t capacity);

// Index of the key's record (built, pending or failed), else a new pending
// record; -1 when the cache is full (nothing written).
int32_t qvShaderRegisterKey(const QvShaderKey& key);
int32_t qvShaderRegisterOptions(const QvShaderOptions* options);

// Built variants only; null when not built.
QvShaderVariant* qvShaderFindVariant(const QvShaderKey& key);
// Adds or replaces the programs of the options' variant, which becomes built.
// Answers its record index, or -1 when the cache is full (nothing written;
// the programs stay the caller's).
int32_t qvShaderAddProgram(const QvShaderPrograms* programs, const QvShaderOptions* options);
// Marks the first pending variant failed (out of the pending list).
void qvShaderMarkFirstPendingFailed();

// R - B; when positive, *options := the first pending variant's options.
int32_t qvShaderNextVariant(QvShaderOptions* options);
int32_t qvShaderRegisteredCount();
int32_t qvShaderPendingCount();
int32_t qvShaderBuiltCount();
int32_t qvShaderFailedCount();
int32_t qvShaderGetCounts(int32_t* built, int32_t* registered);
QvShaderOptions qvShaderVariantOptions(int32_t index);
QvShaderVariant* qvShaderVariantAt(int32_t index);
// The key array, pending keys copied into entries B..R-1.
const QvShaderKey* qvShaderKeyList();
// Forgets pending and failed variants and registers the standard ones again.
void qvShaderCacheRestart();
// Deletes every built variant's programs; they become pending again.
void qvShaderReleaseAll();

// Keys of the plain (all-zero options) and textured (base only) variants.
QvShaderKey qvShaderPlainKey();
QvShaderKey qvShaderTexturedKey();
