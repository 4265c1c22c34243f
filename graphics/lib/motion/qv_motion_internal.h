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

int32_t qvMotionSampleNode(QvNodePoseSample* out, const QvNodeRecord* node, int32_t index,
                           const QvMotion* motion, int32_t cursor, float frame);
