// Pose operations on motions: sample a whole pose or one node, blend two
// pose arrays, lay a motion over a pose array.
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_internal.h"

namespace {

// Samples node motions into poses, blends pose arrays and layers a motion over existing poses. The
// motion functions share one path: reject non-node motions, map the frame by play mode, set the
// current model, then call qvNodeSamplePose per node. When the mapping reports no frame to play,
// the sampling functions write the rest pose and the layering ones pass the input through.
// LayerNode holds the rules for combining a sample with an input pose.
bool IsNodeMotion(const QvMotion* motion) {
    return motion != nullptr && (motion->flags & QV_MOTION_NODE) != 0;
}

// t is not clamped, so values outside 0..1 extend the line.
QvVector Lerp(const QvVector& a, const QvVector& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// sampled + input - rest, per component.
QvVector Offset(const QvVector& sampled, const QvVector& input, const QvVector& rest) {
    // Adds the motion's departure from rest to the input: sampled 5, input 3 and rest 2 give 6.
    return {sampled.x + input.x - rest.x, sampled.y + input.y - rest.y,
            sampled.z + input.z - rest.z};
}

// input * sampled / rest, per component; a rest component of 0 keeps the
// input's.
float RelativeScale(float input, float sampled, float rest) {
    // Applies the sampled scale as a ratio to rest: input 2, sampled 3 and rest 1.5 give 4.
    return rest != 0.0f ? input * sampled / rest : input;
}

// Mode 0 replaces the pose, mode 1 replaces all but the translation, which is offset, and mode 2
// applies each sampled part relative to rest. Any other mode leaves out unwritten. out may be the
// same pose as in.
void LayerNode(QvPose* out, const QvPose* in, const QvNodePoseSample& s, const QvNodeRecord& node,
               int32_t mode) {
    const bool any = s.translationSampled || s.scaleSampled || s.rotation != 0;
    switch (mode) {
        // One sampled channel is enough to replace the whole pose; the parts not sampled then take
        // rest values, not the input's.
        case 0:
            *out = any ? s.pose : *in;
            break;
        case 1:
            if (!any) {
                *out = *in;
                break;
            }
            // If translation was not sampled it equals rest, and the offset gives back the
            // input's, up to rounding. Scale has no such step and falls back to rest.
            out->translation = Offset(s.pose.translation, in->translation, node.restTranslation);
            out->rotation = s.pose.rotation;
            out->scale = s.pose.scale;
            break;
        case 2: {
            // Working on a copy keeps the unsampled parts and leaves in intact while it is still
            // read.
            QvPose r = *in;
            if (s.translationSampled) {
                r.translation = Offset(s.pose.translation, in->translation, node.restTranslation);
            }
            if (s.rotation != 0) {
                QvQuaternion q;
                // Forms input * inverse(rest) * sampled, so a sample equal to the rest rotation
                // leaves the input's rotation unchanged.
                qvQuatMultiplyC(&q, &in->rotation, &s.restInverse);
                qvQuatMultiplyC(&r.rotation, &q, &s.pose.rotation);
            }
            if (s.scaleSampled) {
                const QvVector& rest = node.restScale;
                r.scale = {RelativeScale(in->scale.x, s.pose.scale.x, rest.x),
                           RelativeScale(in->scale.y, s.pose.scale.y, rest.y),
                           RelativeScale(in->scale.z, s.pose.scale.z, rest.z)};
            }
            *out = r;
            break;
        }
        default:
            break;
    }
}

}  // namespace

void qvMotionApply(QvPose* poses, const QvObject* model, const QvMotion* motion, float frame) {
    if (poses == nullptr || !IsNodeMotion(motion)) return;
    float f;
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) {
        qvPoseSetRest(poses, model);
        return;
    }
    const QvNodeSpan span = qvNodeSpanOf(model);
    qvMotionSetCurrentModel(model);
    int32_t cursor = 0;
    for (int32_t i = 0; i < span.count; ++i) {
        QvNodePoseSample s;
        // The cursor passes from node to node, so nodes must be visited in ascending order from 0.
        cursor = qvNodeSamplePose(&s, &span.nodes[i], i, motion, cursor, f);
        poses[i] = s.pose;
    }
}

// pose points at a single pose, not at an array to be indexed.
void qvMotionSampleNodePose(QvPose* pose, const QvObject* model, int32_t index,
                            const QvMotion* motion, float frame) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (pose == nullptr || !IsNodeMotion(motion) || index < 0 || index >= span.count) return;
    float f;
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) {
        qvPoseSetRestNode(pose, model, index);
        return;
    }
    qvMotionSetCurrentModel(model);
    QvNodePoseSample s;
    // With no earlier node to resume from, the scan starts at cursor 0, and the returned cursor is
    // not needed.
    qvNodeSamplePose(&s, &span.nodes[index], index, motion, 0, f);
    *pose = s.pose;
}

void qvMotionBlend(QvPose* out, const QvPose* a, const QvPose* b, int32_t count, float t) {
    if (out == nullptr || a == nullptr || b == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
        // The result is built aside so that out may be the same array as a or b. A count of 0 or
        // less does nothing.
        QvPose r;
        r.translation = Lerp(a[i].translation, b[i].translation, t);
        qvQuatSlerp(&r.rotation, &a[i].rotation, &b[i].rotation, t);
        r.scale = Lerp(a[i].scale, b[i].scale, t);
        out[i] = r;
    }
}

void qvMotionLayerPoses(QvPose* out, const QvPose* in, const QvObject* model,
                        const QvMotion* motion, float frame, int32_t mode) {
    if (out == nullptr || in == nullptr || !IsNodeMotion(motion)) return;
    const QvNodeSpan span = qvNodeSpanOf(model);
    float f;
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) {
        // In-place calls already hold the result.
        if (out != in) {
            for (int32_t i = 0; i < span.count; ++i) out[i] = in[i];
        }
        return;
    }
    qvMotionSetCurrentModel(model);
    int32_t cursor = 0;
    for (int32_t i = 0; i < span.count; ++i) {
        QvNodePoseSample s;
        cursor = qvNodeSamplePose(&s, &span.nodes[i], i, motion, cursor, f);
        // Each output depends only on the input at the same index, which is what permits out ==
        // in.
        LayerNode(&out[i], &in[i], s, span.nodes[i], mode);
    }
}

// Here in and out are single poses; index selects only the node whose channels and rest values are
// used.
void qvMotionLayerNodePose(QvPose* out, const QvPose* in, const QvObject* model, int32_t index,
                           const QvMotion* motion, float frame, int32_t mode) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (out == nullptr || in == nullptr || !IsNodeMotion(motion) || index < 0 ||
        index >= span.count) {
        return;
    }
    float f;
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) {
        if (out != in) *out = *in;
        return;
    }
    qvMotionSetCurrentModel(model);
    QvNodePoseSample s;
    qvNodeSamplePose(&s, &span.nodes[index], index, motion, 0, f);
    LayerNode(out, in, s, span.nodes[index], mode);
}

// The weights are used as given and need not add up to 1: 8 * 0.25 + 4 * 0.75 gives 5.
void qvBlendFloats(float* dst, const float* a, float wa, const float* b, float wb,
                   const int32_t* count) {
    if (dst == nullptr || a == nullptr || b == nullptr || count == nullptr) return;
    for (int32_t i = 0; i < *count; ++i) dst[i] = a[i] * wa + b[i] * wb;
}
