// The camera renderer node (kind 5, tag "SBCM"): sets the current view's
// camera from camera data, and every frame the parts its camera motion
// animates. Look-at cameras only (twist, up-vector and up-point forms).
#pragma once

#include <cstdint>

#include "effects/base/node/lck_node.h"

struct QvCameraRecord;
struct QvMotion;

// The camera parts a motion animates, by the first channel-kind test that
// matches.
enum : uint32_t {
    LCK_CAMERA_EYE = 0x1,
    LCK_CAMERA_ANGLES = 0x2,
    LCK_CAMERA_TARGET = 0x4,
    LCK_CAMERA_VIEW_ANGLE = 0x8,
    LCK_CAMERA_TWIST = 0x10,
    LCK_CAMERA_UP_POINT = 0x20,
    LCK_CAMERA_UP = 0x40,
    LCK_CAMERA_NEAR = 0x80,
    LCK_CAMERA_FAR = 0x100,
    LCK_CAMERA_ASPECT = 0x200,
    LCK_CAMERA_ALL = 0x3FF,
};

// The parts the motion's channels animate (0 for null).
uint32_t LckCameraMotionParts(const QvMotion* motion);

class LckCameraNode : public LckNode {
public:
    LckCameraNode();
    ~LckCameraNode() override;
    LckCameraNode(const LckCameraNode&) = delete;
    LckCameraNode& operator=(const LckCameraNode&) = delete;

    // A camera resource ("QXMC"): takes its motion and copies its record
    // (the body bytes of its format), then sets every part of the current
    // camera from it. A record or body reaching outside the resource is
    // refused with a warning (the previous record stays). 1.
    int32_t SetResource(LckElement* resource) override;
    // Evaluates the motion at frame into the record and sets the parts the
    // motion animates.
    void Update() override;
    void SetFrame(float f) override { frame = f; }
    void SetChannelFrame(int32_t, float f) override { frame = f; }

    float frame = 0.0f;
    const QvMotion* motion = nullptr;
    // Format word, body pointer (to its own area) and the body.
    QvCameraRecord* record = nullptr;
};
