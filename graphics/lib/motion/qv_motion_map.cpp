// Frame mapping of motions and channels by play mode, and the process-wide
// motion settings.
#include <cmath>

#include "graphics/lib/motion/qv_motion.h"

namespace {

float gEndTolerance = 1.0f;
QvMotionEventCallback gEventCallback = nullptr;

// Whole number of spans from start to frame, rounded toward minus infinity
// the way the play modes count them (truncated, minus 1 below zero).
float SpanCount(float frame, float start, float span) {
    const float r = (frame - start) / span;
    float k = std::trunc(r);
    if (r < 0.0f) k -= 1.0f;
    return k;
}

}  // namespace

void qvMotionSetEndTolerance(float tolerance) { gEndTolerance = tolerance; }
float qvMotionGetEndTolerance() { return gEndTolerance; }
void qvMotionSetEventCallback(QvMotionEventCallback callback) { gEventCallback = callback; }
QvMotionEventCallback qvMotionGetEventCallback() { return gEventCallback; }

int qvMotionMapFrame(float* out, uint32_t flags, float start, float end, float frame) {
    *out = frame;
    if (flags & QV_MOTION_RANGE_TEST)
        return (start <= frame && frame < end + gEndTolerance) ? 1 : 0;
    const float span = end - start;
    switch (flags & QV_MOTION_PLAY_MASK) {
        case QV_MOTION_PLAY_ONCE:
            return (start <= frame && frame < end) ? 1 : 0;
        case QV_MOTION_PLAY_CLAMP:
            *out = frame < start ? start : (frame < end ? frame : end);
            return 1;
        case QV_MOTION_PLAY_LOOP:
            if (start <= frame && frame < end) return 1;
            // An empty range cannot be wrapped into: the start is the only frame.
            if (!(span > 0.0f)) {
                *out = start;
                return 1;
            }
            *out = frame - span * SpanCount(frame, start, span);
            return 1;
        case QV_MOTION_PLAY_PINGPONG: {
            if (!(span > 0.0f)) {
                *out = start;
                return 1;
            }
            const float k = SpanCount(frame, start, span);
            if (std::fmod(k, 2.0f) == 0.0f) {
                *out = frame - span * k;
            } else {
                *out = start - (frame - start) + span * (k + 1.0f);
            }
            return 1;
        }
        default:
            return 0;
    }
}
