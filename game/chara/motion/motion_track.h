// One of the motion player's eight tracks: the motion playing on it, its
// frame and loops, the pose sampled every frame (retargeted for the common
// motion bank), the root travel and heading taken from the pose, and how the
// track is combined into another.
#pragma once

#include <cstdint>

#include "game/chara/motion/motion_types.h"
#include "graphics/lib/math/qv_vector.h"

class HyModel;
class HyMotion;
struct HyPose;
struct QvPose;

struct MotionTrack {
    // Blend modes: how this track is combined into another.
    static constexpr int32_t kBlendNone = 0;
    static constexpr int32_t kInterpolate = 1;
    static constexpr int32_t kAdd = 2;
    static constexpr int32_t kReplace = 3;

    HyModel* model;   // part 0's skeleton; null: the track is not set up
    HyMotion* motion;  // null: empty
    int32_t started;
    float speed;
    float frame;
    int32_t loopsDone;
    int32_t wrapped;
    MotionPlayParam param;
    HyPose* pose;
    HyPose* referencePose;  // the motion at its start frame
    HyModel* sharedModel;
    HyPose* sharedPose;
    const int32_t* nodeMap;
    int32_t nodeMapCount;
    int32_t blendMode;
    float blendWeight;
    int32_t* nodeMask;  // per node, nonzero: takes part in blending
    int32_t* written;   // per node, this frame
    int32_t nodeCount;
    int32_t rootMode;  // 0 keep, 1 no horizontal root travel, 2 none at all
    int32_t rootNode;
    QvVector4 previousRoot;
    QvVector4 root;
    QvVector4 rootDisplacement;
    float rootHeight;
    int32_t headingCounterNode;
    int32_t headingNode;
    int32_t previousHeading;
    int32_t heading;
    int32_t headingDelta;

    // Motion, frame, speed, loops, flags, vectors and headings 0; the play
    // parameters to their defaults.
    void Clear();
    float GetEndFrame() const;

    // One node of the motion of the bank at the frame (through the node map
    // for the common bank; the base pose where the map has no counterpart).
    void SampleNode(QvPose* out, int32_t node, const HyMotion* motion, int32_t bank,
                    float frame) const;
    // The whole pose of the motion of the bank at the frame.
    void SamplePose(HyPose* out, const HyMotion* motion, int32_t bank, float frame);

    // Starts the parameters at the frame.
    void Start(const MotionPlayParam& p, float at);
    // The frame's advance by step (frame step x speed scale).
    void Advance(float step);

    // Combines this track into the destination by this track's blend mode
    // (or the one given), on the nodes this track wrote.
    void CombineInto(MotionTrack* destination) const;
    void CombineInto(MotionTrack* destination, int32_t mode) const;

private:
    void TakeRoot();
    void TakeHeading();
};
