// Process-wide settings of motion evaluation: the end tolerance and the user
// event callback.
#pragma once

#include <cstdint>

struct QvMotion;
struct QvObject;

// Record handed to the event callback when a user channel fires.
struct QvChannelEvent {
    int32_t node;  // node index of the channel
    float frame;   // frame after the motion's own mapping
    union {
        int32_t i;  // kind 0x40000
        float f;    // kind 0x80000
        uint32_t word;
    } value;
    const QvMotion* motion;
    int32_t channel;  // channel index in the motion
    uint32_t kind;
    uint32_t type;
    const QvObject* model;  // model of the evaluation in progress
};

using QvMotionEventCallback = void (*)(const QvChannelEvent* event);

// Range-test mode and event keys accept frames up to end + tolerance
// (1.0 frame at start).
void qvMotionSetEndTolerance(float tolerance);
float qvMotionGetEndTolerance();

// None at start; user channels are skipped while none is set.
void qvMotionSetEventCallback(QvMotionEventCallback callback);
QvMotionEventCallback qvMotionGetEventCallback();
