// Channel scan: finds the channels of one node, maps the frame into each
// channel's range and samples its keys into the node's channel state.
#include "graphics/lib/motion/qv_motion_internal.h"
#include "graphics/lib/motion/qv_motion_key.h"

namespace {

// Turns the keys of one node's channels into a QvNodeChannelState. qvMotionScanNode walks the
// node-sorted channel array from a cursor, passes over channels that are empty, inactive or of
// kind 0, maps the motion frame into the channel's key range and hands it to Evaluate, which picks
// a sampler by property and key type. Results are written over the state the caller prepared, so a
// component without a channel keeps its earlier value and the sampled flags tell what was written.
// User channels go to the event callback instead, with gCurrentModel in the record, so the model
// has to be set before the scan.
const QvObject* gCurrentModel = nullptr;

// The cast is unchecked. Key has to match the channel's format and key type, because the stride of
// the whole array follows from it: 8 bytes for QvMotionKeyWord, 24 for QvMotionKeyBezier.
template <class Key>
const Key* KeysAs(const void* keys) {
    return static_cast<const Key*>(keys);
}

}  // namespace

// type must arrive masked with QV_KEY_TYPE_MASK, since the switch compares the whole value and a
// leftover play mode bit would end in default. With n below 1 the answer is still true although
// the sampler writes nothing, so callers filter empty channels first.
bool qvSampleFloatKeys(const void* keys, int32_t n, uint32_t type, float x, float* out) {
    switch (type) {
        case QV_KEY_LINEAR:
            qvKeyLinearFloat(KeysAs<QvMotionKeyWord>(keys), n, x, out);
            return true;
        // Step copies the key's word as it is, so the integer sampler delivers the float's bits
        // unchanged.
        case QV_KEY_STEP:
            qvKeyStepInt(KeysAs<QvMotionKeyWord>(keys), n, x, out);
            return true;
        case QV_KEY_BEZIER:
            qvKeyBezierFloat(KeysAs<QvMotionKeyBezier>(keys), n, x, out);
            return true;
        case QV_KEY_HERMITE:
            qvKeyHermiteFloat(KeysAs<QvMotionKeyHermite>(keys), n, x, out);
            return true;
        default:
            return false;
    }
}

bool qvSampleVecKeys(const void* keys, int32_t n, uint32_t type, float x, QvVector* out) {
    switch (type) {
        case QV_KEY_LINEAR:
            // The sampler fills three floats starting at x, which relies on x, y and z being
            // adjacent in QvVector.
            qvKeyLinearVec(KeysAs<QvMotionKeyTriple>(keys), n, x, &out->x);
            return true;
        case QV_KEY_STEP:
            qvKeyStepVec(KeysAs<QvMotionKeyTriple>(keys), n, x, out);
            return true;
        default:
            return false;
    }
}

int32_t qvSampleAngleKeys(const void* keys, int32_t n, uint32_t type, bool isShort, float x,
                    QvAngle* out) {
    if (isShort) {
        // v has no initial value and the samplers leave it alone for n below 1, so n must be at
        // least 1 here; qvMotionScanNode ensures that.
        int16_t v;
        switch (type) {
            case QV_KEY_LINEAR:
                qvKeyLinearShort(KeysAs<QvMotionKeyShort>(keys), n, x, &v);
                break;
            case QV_KEY_STEP:
                qvKeyStepShort(KeysAs<QvMotionKeyShort>(keys), n, x, &v);
                break;
            case QV_KEY_HERMITE:
                qvKeyHermiteShort(KeysAs<QvMotionKeyHermiteShort>(keys), n, x, &v);
                break;
            default:
                return 1;
        }
        *out = v;
        return 1;
    }
    switch (type) {
        case QV_KEY_LINEAR:
            qvKeyLinearInt(KeysAs<QvMotionKeyWord>(keys), n, x, out);
            return 1;
        case QV_KEY_STEP:
            qvKeyStepInt2(KeysAs<QvMotionKeyWord>(keys), n, x, out);
            return 1;
        case QV_KEY_BEZIER:
            qvKeyBezierInt(KeysAs<QvMotionKeyBezier>(keys), n, x, out);
            return 1;
        case QV_KEY_HERMITE:
            qvKeyHermiteInt(KeysAs<QvMotionKeyHermite>(keys), n, x, out);
            return 1;
        default:
            return 0;
    }
}

// The answer is a bit for QvNodeChannelState::rotation and names the field that was filled, so
// angles and quat must not be read without it.
int32_t qvSampleAngle3Keys(const void* keys, int32_t n, uint32_t type, bool isShort, uint32_t order,
                     float x, QvNodeChannelState* st) {
    if (isShort) {
        const auto* k = KeysAs<QvMotionKeyShort3>(keys);
        int16_t v[3];
        switch (type) {
            case QV_KEY_LINEAR:
                qvKeyLinearShort3(k, n, x, v);
                break;
            case QV_KEY_STEP:
                qvKeyStepShort3(k, n, x, v);
                break;
            // The rotation types read the same Euler keys but convert them with order and
            // interpolate as quaternions; angles stay as they were.
            case QV_KEY_ROT_NLERP:
                qvKeyRotShort(k, n, x, &st->quat, order);
                return 2;
            case QV_KEY_ROT_SLERP:
                qvKeyRotSlerpShort(k, n, x, &st->quat, order);
                return 2;
            case QV_KEY_ROT_SQUAD:
                qvKeyRotSquadShort(k, n, x, &st->quat, order);
                return 2;
            default:
                return 0;
        }
        // Widening keeps the sign: a short of 0xC000 becomes -16384, not 49152.
        st->angles = {v[0], v[1], v[2]};
        return 1;
    }
    const auto* k = KeysAs<QvMotionKeyTriple>(keys);
    int32_t v[3];
    switch (type) {
        case QV_KEY_LINEAR:
            qvKeyLinearInt3(k, n, x, v);
            break;
        case QV_KEY_STEP:
            qvKeyStepInt3(k, n, x, v);
            break;
        case QV_KEY_ROT_NLERP:
            qvKeyRotNlerpInt(k, n, x, &st->quat, order);
            return 2;
        case QV_KEY_ROT_SLERP:
            qvKeyRotSlerpInt(k, n, x, &st->quat, order);
            return 2;
        case QV_KEY_ROT_SQUAD:
            qvKeyRotSquadInt(k, n, x, &st->quat, order);
            return 2;
        default:
            return 0;
    }
    st->angles = {v[0], v[1], v[2]};
    return 1;
}

// Plain linear has no sampler here; quaternion keys interpolate through one of the three rotation
// types, and all samplers share the 20-byte key.
int32_t qvSampleQuatKeys(const void* keys, int32_t n, uint32_t type, float x, QvQuaternion* out) {
    const auto* k = KeysAs<QvMotionKeyQuat>(keys);
    switch (type) {
        case QV_KEY_STEP:
            qvKeyQuatStep(k, n, x, out);
            return 2;
        case QV_KEY_ROT_NLERP:
            qvKeyQuatNlerp(k, n, x, out);
            return 2;
        case QV_KEY_ROT_SLERP:
            qvKeyQuatSlerp(k, n, x, out);
            return 2;
        case QV_KEY_ROT_SQUAD:
            qvKeyQuatSquad(k, n, x, out);
            return 2;
        default:
            return 0;
    }
}

namespace {

// User channels call the event callback at once with the sampled word.
void FireUser(const QvMotionChannel& ch, int32_t channelIndex, int32_t node, const QvMotion* motion,
              float motionFrame, float x) {
    const QvMotionEventCallback callback = qvMotionGetEventCallback();
    if (callback == nullptr) return;
    const void* keys = qvChannelKeys(&ch);
    const uint32_t type = ch.type & QV_KEY_TYPE_MASK;
    // The record carries the motion's frame, while the keys are sampled at x, the channel's own
    // mapped frame. The two differ when the channel loops or is offset.
    QvChannelEvent ev{node, motionFrame, {}, motion, channelIndex, ch.kind, ch.type, gCurrentModel};
    if ((ch.kind & ~0xFFu) == QV_CHANNEL_USER_INT) {
        switch (type) {
            case QV_KEY_LINEAR:
                qvKeyLinearUnsigned(KeysAs<QvMotionKeyWord>(keys), ch.keyCount, x, &ev.value.word);
                break;
            case QV_KEY_STEP:
                // Passes the whole union because the step sampler copies a raw word without
                // interpreting it.
                qvKeyStepInt(KeysAs<QvMotionKeyWord>(keys), ch.keyCount, x, &ev.value);
                break;
            case QV_KEY_EVENT:
                // An answer of 0 means x is past the key's frame plus the end tolerance, and no
                // callback goes out. A lone key on frame 10 is therefore silent at frame 12 unless
                // the tolerance is at least 2.
                if (!qvKeyEvent(KeysAs<QvMotionKeyWord>(keys), ch.keyCount, x, &ev.value.i)) return;
                break;
            default:
                return;
        }
    } else if (!qvSampleFloatKeys(keys, ch.keyCount, type, x, &ev.value.f)) {
        return;
    }
    callback(&ev);
}

void Evaluate(QvNodeChannelState* st, const QvNodeRecord* node, const QvMotionChannel& ch,
              int32_t channelIndex, int32_t index, const QvMotion* motion, float motionFrame,
              float x, QvChannelScan mode) {
    const void* keys = qvChannelKeys(&ch);
    const int32_t n = ch.keyCount;
    const uint32_t type = ch.type & QV_KEY_TYPE_MASK;
    const bool isShort = (ch.kind & QV_CHANNEL_FORMAT_MASK) == QV_CHANNEL_FORMAT_SHORT;
    const uint32_t order = node->flags & QV_NODE_ORDER_MASK;
    // Clearing the low byte removes the format bits before the exact comparison: kind 0x810 gives
    // property 0x800 (rotate X) with isShort true. A mix such as 0x300 matches no case and is
    // ignored.
    const uint32_t property = ch.kind & ~0xFFu;
    switch (property) {
        case QV_CHANNEL_TRANSLATE_X:
        case QV_CHANNEL_TRANSLATE_Y:
        case QV_CHANNEL_TRANSLATE_Z: {
            float* t = &st->translation.x + (property == QV_CHANNEL_TRANSLATE_X   ? 0
                                             : property == QV_CHANNEL_TRANSLATE_Y ? 1
                                                                                  : 2);
            // One flag covers the whole vector. A lone X channel sets it while y and z still hold
            // the caller's values, so those must be filled in before the scan.
            if (qvSampleFloatKeys(keys, n, type, x, t)) st->translationSampled = true;
            break;
        }
        case QV_CHANNEL_TRANSLATE:
            if (qvSampleVecKeys(keys, n, type, x, &st->translation)) st->translationSampled = true;
            break;
        case QV_CHANNEL_SCALE_X:
        case QV_CHANNEL_SCALE_Y:
        case QV_CHANNEL_SCALE_Z: {
            float* s = &st->scale.x + (property == QV_CHANNEL_SCALE_X   ? 0
                                       : property == QV_CHANNEL_SCALE_Y ? 1
                                                                        : 2);
            if (qvSampleFloatKeys(keys, n, type, x, s)) st->scaleSampled = true;
            break;
        }
        case QV_CHANNEL_SCALE:
            if (qvSampleVecKeys(keys, n, type, x, &st->scale)) st->scaleSampled = true;
            break;
        case QV_CHANNEL_ROTATE_X:
            // ORed because several channels can meet on one node: angle and quaternion channels
            // together leave 3, and whoever reads the state has to choose.
            st->rotation |= qvSampleAngleKeys(keys, n, type, isShort, x, &st->angles.x);
            break;
        case QV_CHANNEL_ROTATE_Y:
            st->rotation |= qvSampleAngleKeys(keys, n, type, isShort, x, &st->angles.y);
            break;
        case QV_CHANNEL_ROTATE_Z:
            st->rotation |= qvSampleAngleKeys(keys, n, type, isShort, x, &st->angles.z);
            break;
        case QV_CHANNEL_ROTATE:
            st->rotation |= qvSampleAngle3Keys(keys, n, type, isShort, order, x, st);
            break;
        case QV_CHANNEL_QUATERNION:
            st->rotation |= qvSampleQuatKeys(keys, n, type, x, &st->quat);
            break;
        case QV_CHANNEL_USER_INT:
        case QV_CHANNEL_USER_FLOAT:
            FireUser(ch, channelIndex, index, motion, motionFrame, x);
            break;
        case QV_CHANNEL_VISIBILITY:
            // Pose scans leave hidden untouched. In a matrix scan the value is assigned, not ORed,
            // so a later visibility channel of the node replaces an earlier one.
            if (mode == QvChannelScan::kMatrix) {
                int32_t v = 0;
                if (type == QV_KEY_STEP) qvKeyStepTrunc(KeysAs<QvMotionKeyWord>(keys), n, x, &v);
                st->hidden = v;
            }
            break;
        default:
            break;  // morph weights and unknown combinations
    }
}

}  // namespace

// Stores the bare pointer without taking ownership; the model has to outlive the scans that may
// fire events.
void qvMotionSetCurrentModel(const QvObject* model) { gCurrentModel = model; }
const QvObject* qvMotionCurrentModel() { return gCurrentModel; }

// Ascending node order lets the walk stop at the first later node and return its index as the next
// start. With channel nodes 0, 0, 2, 2, node 0 from cursor 0 answers 2, node 1 answers 2 at once,
// and node 2 runs to the end and answers 2 again. Nodes must be visited in ascending order, since
// channels before the cursor are not looked at.
int32_t qvMotionScanNode(QvNodeChannelState* st, const QvNodeRecord* node, int32_t index,
                         const QvMotion* motion, int32_t cursor, float frame, QvChannelScan mode) {
    const QvMotionChannel* channels = qvMotionChannels(motion);
    const int32_t count = motion->channelCount;
    if (channels == nullptr || count <= 0) return cursor;
    const bool clampMotion = (motion->flags & QV_MOTION_PLAY_MASK) == QV_MOTION_PLAY_CLAMP;
    for (int32_t c = cursor < 0 ? 0 : cursor; c < count; ++c) {
        const QvMotionChannel& ch = channels[c];
        if (ch.node > index) return c;
        // Channels of earlier nodes can still lie at the cursor, because a scan that runs off the
        // end gives its start back.
        if (ch.node != index || ch.kind == 0) continue;
        // Both ends are inclusive, and the negated form also rejects a NaN frame.
        if (!(ch.activeStart <= frame && frame <= ch.activeEnd)) continue;
        if (ch.keyCount < 1 || qvChannelKeys(&ch) == nullptr) continue;
        // A clamp motion holds its channels at their last active frame
        // instead of wrapping them by their own mode.
        const uint32_t mapFlags =
            (mode == QvChannelScan::kMatrix && clampMotion && frame == ch.activeEnd)
                ? uint32_t(QV_MOTION_PLAY_CLAMP)
                : ch.type;
        float x;
        // A 0 means the play mode reports the channel inactive at this frame, so the state keeps
        // what it held.
        if (!qvMotionMapFrame(&x, mapFlags, ch.mapStart, ch.mapEnd, frame)) continue;
        Evaluate(st, node, ch, c, index, motion, frame, x, mode);
    }
    return cursor;
}

// Applies the scan's tests in the same order but maps by the channel's own play mode, without the
// clamp substitution. The first two tests fail without touching *x.
bool qvChannelKeyFrame(const QvMotionChannel* c, float frame, float* x) {
    if (!(c->activeStart <= frame && frame <= c->activeEnd)) return false;
    if (c->keyCount < 1 || qvChannelKeys(c) == nullptr) return false;
    return qvMotionMapFrame(x, c->type, c->mapStart, c->mapEnd, frame) != 0;
}
