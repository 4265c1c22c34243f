// Node motions: motion and channel records (used in place in the motion
// data), frame mapping by play mode, per-node channel evaluation into a
// matrix or a pose, and the pose operations built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "framework/core/address_word.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/motion/qv_motion_settings.h"

struct QvObject;

// Motion flag word.
enum : uint32_t {
    QV_MOTION_NODE = 0x1,         // node motion present
    QV_MOTION_MORPH = 0x8,        // morph-weight motion
    QV_MOTION_RANGE_TEST = 0x40,  // active in [start, end + tolerance), frame unmapped
    QV_MOTION_PLAY_MASK = 0x1F0000,
    QV_MOTION_PLAY_ONCE = 0x10000,
    QV_MOTION_PLAY_CLAMP = 0x20000,
    QV_MOTION_PLAY_LOOP = 0x40000,
    QV_MOTION_PLAY_PINGPONG = 0x80000,
};

// Channel kind word: the property bits, and the value format in 0x1C.
enum : uint32_t {
    QV_CHANNEL_TRANSLATE_X = 0x100,
    QV_CHANNEL_TRANSLATE_Y = 0x200,
    QV_CHANNEL_TRANSLATE_Z = 0x400,
    QV_CHANNEL_TRANSLATE = 0x700,
    QV_CHANNEL_ROTATE_X = 0x800,
    QV_CHANNEL_ROTATE_Y = 0x1000,
    QV_CHANNEL_ROTATE_Z = 0x2000,
    QV_CHANNEL_ROTATE = 0x3800,
    QV_CHANNEL_QUATERNION = 0x4000,
    QV_CHANNEL_SCALE_X = 0x8000,
    QV_CHANNEL_SCALE_Y = 0x10000,
    QV_CHANNEL_SCALE_Z = 0x20000,
    QV_CHANNEL_SCALE = 0x38000,
    QV_CHANNEL_USER_INT = 0x40000,
    QV_CHANNEL_USER_FLOAT = 0x80000,
    QV_CHANNEL_VISIBILITY = 0x100000,
    QV_CHANNEL_MORPH_WEIGHT = 0x1000000,

    QV_CHANNEL_FORMAT_MASK = 0x1C,
    QV_CHANNEL_FORMAT_SHORT = 0x10,  // 16-bit key layouts
};

// Channel type word: the key type, and the channel's own play mode.
enum : uint32_t {
    QV_KEY_TYPE_MASK = 0xE77,
    QV_KEY_LINEAR = 2,
    QV_KEY_STEP = 4,
    QV_KEY_BEZIER = 16,
    QV_KEY_HERMITE = 32,
    QV_KEY_EVENT = 64,
    QV_KEY_ROT_NLERP = 512,
    QV_KEY_ROT_SLERP = 1024,
    QV_KEY_ROT_SQUAD = 2048,
    QV_CHANNEL_PLAY_MASK = 0x40 | 0x1F0000,
};

// 20-byte header; the channel reference is a relocated address word.
struct QvMotion {
    uint32_t flags;
    float start;
    float end;
    int32_t channelCount;
    uint32_t channels;  // -> QvMotionChannel[channelCount]
};

static_assert(sizeof(QvMotion) == 20 && std::is_standard_layout_v<QvMotion>);

// 40 bytes, contiguous, sorted by ascending node index.
struct QvMotionChannel {
    uint32_t kind;  // 0: skipped
    uint32_t type;
    int32_t node;  // morph target index for weight channels
    float activeStart;
    float activeEnd;
    float mapStart;
    float mapEnd;
    int32_t keyCount;
    uint32_t reserved;
    uint32_t keys;  // -> key array
};

static_assert(sizeof(QvMotionChannel) == 40 && std::is_standard_layout_v<QvMotionChannel>);
static_assert(offsetof(QvMotionChannel, keyCount) == 28 && offsetof(QvMotionChannel, keys) == 36);

inline const QvMotionChannel* qvMotionChannels(const QvMotion* motion) {
    return PlAddrWordGet<const QvMotionChannel>(&motion->channels);
}
inline const void* qvChannelKeys(const QvMotionChannel* channel) {
    return PlAddrWordTarget(&channel->keys);
}

// Maps frame into [start, end] by the play mode in flags; writes the mapped
// frame and answers 1 when the motion (or channel) is active there, else 0.
int qvMotionMapFrame(float* out, uint32_t flags, float start, float end, float frame);

// Multiplies node's local transform from the motion onto m (the parent's
// matrix, or identity for chain members). frame is already mapped by the
// motion; channels are scanned from cursor. Writes the node's visibility
// value to *hidden when hidden is not null. Answers the cursor for the next
// node.
int32_t qvNodeCalcMatrixEx(QvMatrix* m, uint32_t* hidden, const QvMatrix* base,
                           const QvNodeRecord* node, int32_t index, const QvMotion* motion,
                           int32_t cursor, float frame);

// One pose per node; nothing without bit 0, the rest pose when inactive.
void qvMotionApply(QvPose* poses, const QvObject* model, const QvMotion* motion, float frame);
void qvMotionSampleNodePose(QvPose* pose, const QvObject* model, int32_t index,
                            const QvMotion* motion, float frame);
// Per pose: translation and scale a + (b - a) * t, rotation slerp(a, b, t).
void qvMotionBlend(QvPose* out, const QvPose* a, const QvPose* b, int32_t count, float t);

// Layer modes: 0 replace, 1 additive translation, 2 relative.
void qvMotionLayerPoses(QvPose* out, const QvPose* in, const QvObject* model,
                        const QvMotion* motion, float frame, int32_t mode);
void qvMotionLayerNodePose(QvPose* out, const QvPose* in, const QvObject* model, int32_t index,
                           const QvMotion* motion, float frame, int32_t mode);

// One weight per morph target (the count is the first word of the target
// set); gated by bit 3 of the motion.
void qvMorphMotionSample(float* weights, const void* targetSet, const QvMotion* motion,
                         float frame);

// ORs 1 into hidden[node] for every visibility channel that is nonzero.
// count bounds the hidden array (the node count of the model).
void qvMotionSampleVisibility(uint32_t* hidden, int32_t count, const QvMotion* motion, float frame);

// dst[i] = a[i] * wa + b[i] * wb for i below *count (nothing below 1).
void qvBlendFloats(float* dst, const float* a, float wa, const float* b, float wb,
                   const int32_t* count);
