// Channel scan shared by the per-node motion evaluations.
#pragma once

#include <cstdint>

#include "graphics/lib/motion/qv_motion.h"

// What the channels of one node wrote.
struct QvNodeChannelState {
    QvVector translation;
    QvVector scale;
    QvAngleVector angles;
    QvQuaternion quat;
    bool translationSampled;
    bool scaleSampled;
    int32_t rotation;  // ORed: 1 angles written, 2 quaternion written
    int32_t hidden;    // visibility value (matrix evaluation only)
};

enum class QvChannelScan {
    kMatrix,  // visibility channels, clamp substitution at the active end
    kPose,
};

// Scans the channels of node index from cursor at the mapped frame, writing
// into state, and answers the index of the first channel of a later node,
// or cursor when the list ran out. Channels with no keys are skipped.
int32_t qvMotionScanNode(QvNodeChannelState* state, const QvNodeRecord* node, int32_t index,
                         const QvMotion* motion, int32_t cursor, float frame, QvChannelScan mode);

// Key sampling by key type, shared by the channel scan and the camera,
// light and material channels. Each answers false / 0 for a key
// type it has no sampler for, writing nothing.
// Float word keys: linear, step, Bezier, Hermite.
bool qvSampleFloatKeys(const void* keys, int32_t n, uint32_t type, float x, float* out);
// Float triple keys: linear, step.
bool qvSampleVecKeys(const void* keys, int32_t n, uint32_t type, float x, QvVector* out);
// One angle from 32-bit keys (linear, step, Bezier, Hermite) or short keys
// (linear, step, Hermite; sign-extended). Answers 1 (also for short keys of
// another type, which write nothing), or 0.
int32_t qvSampleAngleKeys(const void* keys, int32_t n, uint32_t type, bool isShort, float x,
                          QvAngle* out);
// Angle triples: 1 with st->angles written (linear, step), 2 with st->quat
// written (rotation types, by the Euler order code), 0 otherwise.
int32_t qvSampleAngle3Keys(const void* keys, int32_t n, uint32_t type, bool isShort,
                           uint32_t order, float x, QvNodeChannelState* st);
// Quaternion keys: 2 with out written, else 0.
int32_t qvSampleQuatKeys(const void* keys, int32_t n, uint32_t type, float x, QvQuaternion* out);

// The key frame of a camera or light channel at a mapped motion frame: true
// when the frame lies in the channel's active frames, the channel has keys
// and its own play mode over its mapping range reports it active.
bool qvChannelKeyFrame(const QvMotionChannel* c, float frame, float* x);

// The model named in event records while an evaluation is in progress.
void qvMotionSetCurrentModel(const QvObject* model);
const QvObject* qvMotionCurrentModel();

// Pose of one node from a motion at a mapped frame, with what was sampled
// and the inverse of the node's rest quaternion.
struct QvNodePoseSample {
    QvPose pose;
    QvQuaternion restInverse;
    bool translationSampled;
    bool scaleSampled;
    int32_t rotation;  // as QvNodeChannelState::rotation
};

int32_t qvNodeSamplePose(QvNodePoseSample* out, const QvNodeRecord* node, int32_t index,
                           const QvMotion* motion, int32_t cursor, float frame);
