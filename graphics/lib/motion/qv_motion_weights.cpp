// Whole-motion samplers that are not node transforms: morph weights and
// visibility words.
#include <cstring>

#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"

namespace {

// The channel's key frame at the motion's mapped frame, or false when the
// channel is not active there.
bool ChannelFrame(const QvMotionChannel& ch, uint32_t mapFlags, float frame, float* x) {
    // Both ends of the active range count. The test is negated so that a NaN frame, which fails
    // both comparisons, is rejected too.
    if (!(ch.activeStart <= frame && frame <= ch.activeEnd)) return false;
    if (ch.keyCount < 1 || qvChannelKeys(&ch) == nullptr) return false;
    return qvMotionMapFrame(x, mapFlags, ch.mapStart, ch.mapEnd, frame) != 0;
}

}  // namespace

// Fills one weight per target, so weights needs room for the count read from targetSet. A null
// argument or a motion without the morph flag leaves the array untouched, while a morph motion
// that is not active at frame still zeroes it.
void qvMorphMotionSample(float* weights, const void* targetSet, const QvMotion* motion,
                         float frame) {
    if (weights == nullptr || targetSet == nullptr || motion == nullptr) return;
    if (!(motion->flags & QV_MOTION_MORPH)) return;
    int32_t targets;
    // The target count is the first four bytes of the set; memcpy reads it without relying on the
    // pointer's alignment.
    std::memcpy(&targets, targetSet, sizeof targets);
    float f;
    const int active = qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame);
    for (int32_t i = 0; i < targets; ++i) weights[i] = 0.0f;
    if (!active) return;
    const QvMotionChannel* channels = qvMotionChannels(motion);
    if (channels == nullptr) return;
    for (int32_t c = 0; c < motion->channelCount; ++c) {
        const QvMotionChannel& ch = channels[c];
        if ((ch.kind & ~0xFFu) != QV_CHANNEL_MORPH_WEIGHT) continue;
        if (ch.node < 0 || ch.node >= targets) continue;  // no such target
        float x;
        // The frame is mapped a second time here: f has been through the motion's mapping, and the
        // channel applies its own type and key range. An inactive channel leaves the weight as it
        // is.
        if (!ChannelFrame(ch, ch.type, f, &x)) continue;
        const void* keys = qvChannelKeys(&ch);
        float* w = &weights[ch.node];
        switch (ch.type & QV_KEY_TYPE_MASK) {
            case QV_KEY_LINEAR:
                qvKeyLinearFloat(static_cast<const QvMotionKeyWord*>(keys), ch.keyCount, x, w);
                break;
            case QV_KEY_STEP:
                qvKeyStepInt(static_cast<const QvMotionKeyWord*>(keys), ch.keyCount, x, w);
                break;
            case QV_KEY_BEZIER:
                qvKeyBezierFloat(static_cast<const QvMotionKeyBezier*>(keys), ch.keyCount, x, w);
                break;
            case QV_KEY_HERMITE:
                qvKeyHermiteFloat(static_cast<const QvMotionKeyHermite*>(keys), ch.keyCount, x, w);
                break;
            default:
                break;
        }
    }
}

// Sets bit 0 for nodes whose step key is nonzero and clears nothing, so the caller has to reset
// the words beforehand. Several channels or motions can add to one array.
void qvMotionSampleVisibility(uint32_t* hidden, int32_t count, const QvMotion* motion,
                              float frame) {
    if (hidden == nullptr || motion == nullptr || !(motion->flags & QV_MOTION_NODE)) return;
    float f;
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) return;
    const QvMotionChannel* channels = qvMotionChannels(motion);
    if (channels == nullptr) return;
    const bool clampMotion = (motion->flags & QV_MOTION_PLAY_MASK) == QV_MOTION_PLAY_CLAMP;
    for (int32_t c = 0; c < motion->channelCount; ++c) {
        const QvMotionChannel& ch = channels[c];
        if ((ch.kind & ~0xFFu) != QV_CHANNEL_VISIBILITY) continue;
        if (ch.node < 0 || ch.node >= count) continue;
        // On the exact last frame of a channel, a clamping motion overrides the channel's own
        // mapping: with activeEnd 30, f = 30 maps with clamp, f = 29 with ch.type.
        const uint32_t mapFlags =
            (clampMotion && f == ch.activeEnd) ? uint32_t(QV_MOTION_PLAY_CLAMP) : ch.type;
        float x;
        if (!ChannelFrame(ch, mapFlags, f, &x)) continue;
        if ((ch.type & QV_KEY_TYPE_MASK) != QV_KEY_STEP) continue;  // only step keys hide
        int32_t v = 0;
        qvKeyStepTrunc(static_cast<const QvMotionKeyWord*>(qvChannelKeys(&ch)), ch.keyCount, x, &v);
        if (v != 0) hidden[ch.node] |= 1u;
    }
}
