// A motion track: sampling (with the common bank's retargeting), the frame
// advance with loops, root travel and heading, and the three blend rules.
#include "game/chara/motion/motion_track.h"

#include <cstring>

#include "game/collision/angle/game_angle.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/pose/hy_pose.h"

namespace {

// Turns a motion and a frame number into a pose that can be blended with other tracks. Start
// samples the root and heading nodes once, as the base for later differences, and fills the
// reference pose. Advance then moves the frame, samples the whole pose and lets TakeRoot and
// TakeHeading measure and edit it, so CombineInto sees the pose after those edits. Motions of the
// common bank are sampled on the shared skeleton and carried over node by node through the node
// map.
QvVector4 RootOf(const QvPose& pose) {
    return {pose.translation.x, pose.translation.y, pose.translation.z, 1.0f};
}

QvVector LerpVector(const QvVector& a, const QvVector& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// A node map entry that names a node of the shared skeleton, else -1.
int32_t MappedNode(const MotionTrack& t, int32_t node) {
    if (t.nodeMap == nullptr || node < 0 || node >= t.nodeMapCount || t.sharedModel == nullptr)
        return -1;
    const int32_t c = t.nodeMap[node];
    // The value 46 is refused even if the shared skeleton has a node with that index; the range
    // test then keeps the index inside the skeleton.
    if (c == MotionBank::kNoCounterpart || c < 0 || c >= t.sharedModel->GetNodeCount()) return -1;
    return c;
}

}  // namespace

// The models, pose buffers, node map, masks and blend settings are left alone, so a cleared track
// can be started again without new set-up.
void MotionTrack::Clear() {
    motion = nullptr;
    started = 0;
    speed = 0.0f;
    frame = 0.0f;
    loopsDone = 0;
    wrapped = 0;
    param.Init();
    previousRoot = root = rootDisplacement = QvVector4{0.0f, 0.0f, 0.0f, 0.0f};
    rootHeight = 0.0f;
    previousHeading = heading = headingDelta = 0;
}

float MotionTrack::GetEndFrame() const { return motion != nullptr ? motion->GetEndFrame() : 1.0f; }

void MotionTrack::SampleNode(QvPose* out, int32_t node, const HyMotion* m, int32_t bank,
                             float at) const {
    const HyModel* source = model;
    int32_t index = node;
    if (bank == MotionBank::kCommon) {
        index = MappedNode(*this, node);
        if (index < 0) {
            qvPoseSetRestNode(out, model->GetModelObject(), node);
            return;
        }
        source = sharedModel;
    }
    // The rest pose goes in first, so the node is filled even when there is no motion to sample.
    qvPoseSetRestNode(out, source->GetModelObject(), index);
    if (m != nullptr) qvMotionSampleNodePose(out, source->GetModelObject(), index, m->GetMotion(), at);
}

void MotionTrack::SamplePose(HyPose* out, const HyMotion* m, int32_t bank, float at) {
    const QvMotion* data = m != nullptr ? m->GetMotion() : nullptr;
    if (bank != MotionBank::kCommon) {
        out->SetFromModel(model);
        if (data != nullptr) out->SetFromMotion(model, data, at);
        return;
    }
    // Nodes without a counterpart are skipped in the copy below and keep this rest pose of the
    // track's own skeleton.
    out->SetFromModel(model);
    if (sharedPose == nullptr || data == nullptr) return;
    sharedPose->SetFromModel(sharedModel);
    sharedPose->SetFromMotion(sharedModel, data, at);
    // The smaller count bounds both arrays: 50 map entries on a 40-node track copy at most 40
    // nodes.
    const int32_t n = nodeMapCount < nodeCount ? nodeMapCount : nodeCount;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = MappedNode(*this, i);
        if (c >= 0) out->poses[i] = sharedPose->poses[c];
    }
}

void MotionTrack::Start(const MotionPlayParam& p, float at) {
    param = p;
    speed = 1.0f;
    motion = p.motion;
    frame = at;
    started = 1;
    loopsDone = 0;
    QvPose node;
    if (rootNode >= 0) {
        SampleNode(&node, rootNode, motion, p.bank, at);
        // Both roots start equal, so the first Advance measures its travel from here: root x 2.0
        // now and 2.5 then gives a displacement of 0.5, unless that step wraps.
        root = previousRoot = RootOf(node);
        rootHeight = node.translation.y;
    }
    rootDisplacement = {0.0f, 0.0f, 0.0f, 0.0f};
    if (headingNode >= 0) {
        SampleNode(&node, headingNode, motion, p.bank, at);
        heading = previousHeading = Math::QuatYaw(&node.rotation);
    }
    headingDelta = 0;
    // The reference is taken at the motion's start frame and not at the frame given, so kAdd
    // applies the difference from the motion's beginning wherever playback starts.
    SamplePose(referencePose, motion, p.bank, motion != nullptr ? motion->GetStartFrame() : 0.0f);
}

void MotionTrack::Advance(float step) {
    if (motion == nullptr || pose == nullptr) return;
    wrapped = 0;
    frame += step * speed;
    // A negative frame, as a negative speed can produce, is held at 0 and does not wrap to the
    // end.
    const float f = frame > 0.0f ? frame : 0.0f;
    const float end = motion->GetEndFrame();
    if (end > f) {
        frame = f;
    } else {
        ++loopsDone;
        // With a loop count of 3 the first two ends wrap and the third holds the end frame with
        // speed 0. A count of 0 wraps every time.
        if (param.loopCount == 0 || loopsDone < param.loopCount) {
            wrapped = 1;
            // The time past the end is carried over: end 30 and frame 30.5 continue at 0.5.
            frame = f - end;
        } else {
            frame = end;
            speed = 0.0f;
        }
    }
    SamplePose(pose, motion, param.bank, frame);
    TakeRoot();
    TakeHeading();
    // Cleared only after TakeHeading, which uses it to give the first frame a heading change of 0.
    started = 0;
}

void MotionTrack::TakeRoot() {
    if (rootNode < 0) return;
    QvPose& r = pose->poses[rootNode];
    if (wrapped) {
        // The jump back to the start is no real travel, so the base is moved and rootDisplacement
        // keeps the x and z of the frame before.
        root = previousRoot = RootOf(r);
    } else {
        previousRoot = root;
        root = RootOf(r);
        rootDisplacement = {root.x - previousRoot.x, root.y - previousRoot.y, root.z - previousRoot.z,
                            0.0f};
    }
    // The travel was read above, before the pose loses it here. Mode 1 leaves the height in the
    // pose and so clears it from rootHeight and the displacement; mode 2 moves the height to
    // rootHeight and clears the whole translation.
    if (rootMode == 1) {
        rootHeight = 0.0f;
        r.translation.x = 0.0f;
        r.translation.z = 0.0f;
        rootDisplacement.y = 0.0f;
    } else if (rootMode == 2) {
        rootHeight = r.translation.y;
        r.translation = {0.0f, 0.0f, 0.0f};
    }
}

void MotionTrack::TakeHeading() {
    if (headingNode < 0) return;
    const int32_t now = Math::QuatYaw(&pose->poses[headingNode].rotation);
    if (started || wrapped) {
        heading = previousHeading = now;
        headingDelta = 0;
    } else {
        previousHeading = heading;
        heading = now;
        headingDelta = Math::AngleDiff(previousHeading, heading);
    }
    if (headingCounterNode < 0) return;
    QvQuaternion counter;
    const QvVector axis = {-1.0f, 0.0f, 0.0f};
    // Negating both the axis and the angle cancels out, so this is a turn by +heading about +x.
    qvQuatFromAxisAngle(&counter, &axis, -heading);
    QvQuaternion& q = pose->poses[headingCounterNode].rotation;
    qvQuatMultiply(&q, &q, &counter);
}

void MotionTrack::CombineInto(MotionTrack* d) const { CombineInto(d, blendMode); }

void MotionTrack::CombineInto(MotionTrack* d, int32_t mode) const {
    if (mode == kBlendNone || d->pose == nullptr || pose == nullptr) return;
    const float w = blendWeight;
    // Root travel is mixed only if this track wrote the destination's root node; a mask without
    // that node leaves the destination's travel as it was.
    if (mode == kInterpolate && d->rootNode >= 0 && written[d->rootNode]) {
        d->rootHeight += (rootHeight - d->rootHeight) * w;
        d->rootDisplacement.x += (rootDisplacement.x - d->rootDisplacement.x) * w;
        d->rootDisplacement.y += (rootDisplacement.y - d->rootDisplacement.y) * w;
        d->rootDisplacement.z += (rootDisplacement.z - d->rootDisplacement.z) * w;
    }
    if (mode == kReplace) d->rootHeight = rootHeight;
    const QvQuaternion identity = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t i = 0; i < nodeCount; ++i) {
        if (!written[i]) continue;
        // Marking the node lets a later link from the destination pass it on.
        d->written[i] = 1;
        QvPose& to = d->pose->poses[i];
        const QvPose& from = pose->poses[i];
        switch (mode) {
            case kInterpolate:
                // Weight 0 keeps the destination and 1 takes the source: 10 towards 20 at 0.25
                // gives 12.5.
                to.translation = LerpVector(to.translation, from.translation, w);
                to.scale = LerpVector(to.scale, from.scale, w);
                qvQuatSlerpC(&to.rotation, &to.rotation, &from.rotation, w);
                break;
            case kAdd: {
                const QvPose& ref = referencePose->poses[i];
                // Only the change from the reference is added: y 12 against reference 10 at weight
                // 0.5 adds 1. Scale is not touched in this mode.
                to.translation.x += (from.translation.x - ref.translation.x) * w;
                to.translation.y += (from.translation.y - ref.translation.y) * w;
                to.translation.z += (from.translation.z - ref.translation.z) * w;
                QvQuaternion inverse, delta;
                qvQuatInverseC(&inverse, &ref.rotation);
                qvQuatMultiplyC(&delta, &from.rotation, &inverse);
                // Starting from the identity scales the rotation change by the weight, so weight 0
                // leaves the destination's rotation alone.
                qvQuatSlerpC(&delta, &identity, &delta, w);
                qvQuatMultiplyC(&to.rotation, &to.rotation, &delta);
                break;
            }
            case kReplace:
                to = from;
                break;
            default:
                break;
        }
    }
}
