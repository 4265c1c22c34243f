// The records the motion player is driven with: a play request, a request
// prepared with the root path measured in advance, the character type's
// set-up row and a link between two tracks.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

class HyMotion;

// {loop count (0 endless, n: stop after the n-th end), bank, motion number};
// all three 0 is empty and ignored.
struct MotionRequest {
    int32_t loopCount;
    int32_t bank;
    int32_t motion;

    bool IsEmpty() const { return loopCount == 0 && bank == 0 && motion == 0; }
};
static_assert(sizeof(MotionRequest) == 12);

struct MotionPlayParam {
    HyMotion* motion;
    int32_t loopCount;
    int32_t bank;
    int32_t number;
    QvVector4 startPosition;  // root node at the start frame, w 1
    QvVector4 endPosition;    // root node at the end frame, w 1
    float pathLength;         // 0.1 plus the horizontal root travel
    int32_t startHeading;
    int32_t endHeading;
    int32_t totalHeading;  // sum of the frame-to-frame heading changes

    // Both positions' w 1.0, every other word 0.
    void Init();
};

// A model or motion named by bank and item number.
struct MotionItemRef {
    int32_t bank;
    int32_t item;
};

// The character type's row, 39 words.
struct MotionSetupRecord {
    MotionItemRef parts[3];
    int32_t rootNode;
    int32_t headingNode;         // heading measured per frame
    int32_t headingCounterNode;  // counter-rotated by the heading
    int32_t variantFirst;        // nodes [first, end) switched between parts
    int32_t variantEnd;
    MotionItemRef shadowCaster;
    MotionItemRef secondExtra;
    MotionItemRef sharedSkeleton;  // skeleton of the common motion bank
    const int32_t* nodeMap;        // shared-skeleton node per node; 46: none
    int32_t nodeMapCount;
    int32_t faceNode;  // -1: no face objects
    MotionItemRef faces[3];
    MotionItemRef morphTargets[3];
    int32_t materialMotionFlag;
    MotionItemRef materialMotions[3];
};

// {destination track, source track}.
struct MotionLink {
    int32_t destination;
    int32_t source;
};

namespace MotionBank {
constexpr int32_t kCommon = 160;   // "ch2_zpall", authored on the shared skeleton
constexpr int32_t kNoCounterpart = 46;
}  // namespace MotionBank
