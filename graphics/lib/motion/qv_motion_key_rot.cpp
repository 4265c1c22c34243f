// Rotation samplers: Euler-angle keys and quaternion keys.
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/motion/qv_motion_key_search.h"

namespace {

// Samples rotation channels into quaternions by step, nlerp, slerp or squad. The public samplers
// choose a blend and pass through SampleShort, SampleInt or SampleQuat, which reject empty input,
// search for the key and wrap the array in a small adapter. The template Sample then works on any
// layout through the adapter's Frame and At, so the blending logic exists once. Euler keys are
// converted to quaternions before blending; the angles themselves are not interpolated.
// qvKeyQuatStep skips all this and copies the found key.
constexpr uint32_t kOrderYZX = 0x100;
constexpr uint32_t kOrderYXZ = 0x400;

// kSquad needs a key on either side of the segment; Sample uses slerp where one is absent.
enum class Blend { kNlerp, kSlerp, kSquad };

// The quaternion of key i of each layout.
struct ShortKeys {
    const QvMotionKeyShort3* keys;
    uint32_t order;
    float Frame(int32_t i) const { return float(keys[i].frame); }
    // Converts on every call, so a sample costs two Euler conversions for nlerp or slerp and four
    // for squad.
    QvQuaternion At(int32_t i) const {
        QvQuaternion q;
        qvEulerToQuat(&q, keys[i].value[0], keys[i].value[1], keys[i].value[2], order);
        return q;
    }
};
struct IntKeys {
    const QvMotionKeyTriple* keys;
    uint32_t order;
    float Frame(int32_t i) const { return keys[i].frame; }
    QvQuaternion At(int32_t i) const {
        QvQuaternion q;
        qvEulerToQuat(&q, keys[i].value.i[0], keys[i].value.i[1], keys[i].value.i[2], order);
        return q;
    }
};
// Carries no order, as its keys already hold quaternions.
struct QuatKeys {
    const QvMotionKeyQuat* keys;
    float Frame(int32_t i) const { return keys[i].frame; }
    QvQuaternion At(int32_t i) const { return keys[i].q; }
};

// Interpolates key k's segment; the last key, or a segment of length 0,
// gives key k's quaternion.
template <class Keys>
void Sample(const Keys& keys, int32_t count, int32_t k, float x, Blend blend, QvQuaternion* out) {
    // Read before the span test because both the early exit and the blends need it.
    const QvQuaternion q0 = keys.At(k);
    // A span of 0 stands for both cases that have nothing to blend, and keeps the division below
    // from dividing by 0.
    const float span = k < count - 1 ? keys.Frame(k + 1) - keys.Frame(k) : 0.0f;
    if (span == 0.0f) {
        *out = q0;
        return;
    }
    // Here u is the share of key k+1, the reverse of the linear samplers: frames 10 and 20 with x
    // = 12.5 give 0.25.
    const float u = (x - keys.Frame(k)) / span;
    const QvQuaternion q1 = keys.At(k + 1);
    if (blend == Blend::kNlerp) {
        qvQuatNlerpC(out, &q0, &q1, u);
    } else if (blend == Blend::kSquad && k >= 1 && k < count - 2) {
        // The test above keeps k - 1 and k + 2 inside the array: with 5 keys, segments 1 and 2 use
        // squad while 0 and 3 fall through to slerp.
        const QvQuaternion prev = keys.At(k - 1), next = keys.At(k + 2);
        QvQuaternion a, b;
        // Each control comes from a key and its two neighbours. This segment's b uses the same
        // three keys as the next segment's a, so both sides of a shared key agree on its control.
        qvQuatSquadControlC(&a, &prev, &q0, &q1);
        qvQuatSquadControlC(&b, &q0, &q1, &next);
        qvQuatSquadC(out, &q0, &a, &b, &q1, u);
    } else {
        qvQuatSlerpC(out, &q0, &q1, u);
    }
}

void SampleShort(const QvMotionKeyShort3* keys, int32_t count, float x, QvQuaternion* out,
                 uint32_t order, Blend blend) {
    // Must come before the search, which needs count >= 1; out stays unwritten.
    if (keys == nullptr || count <= 0) return;
    Sample(ShortKeys{keys, order}, count, qvKeySearchShort(keys, count, x), x, blend, out);
}

void SampleInt(const QvMotionKeyTriple* keys, int32_t count, float x, QvQuaternion* out,
               uint32_t order, Blend blend) {
    if (keys == nullptr || count <= 0) return;
    Sample(IntKeys{keys, order}, count, qvKeySearch(keys, count, x), x, blend, out);
}

void SampleQuat(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                Blend blend) {
    if (keys == nullptr || count <= 0) return;
    Sample(QuatKeys{keys}, count, qvKeySearch(keys, count, x), x, blend, out);
}

}  // namespace

// The order is compared as a whole value, so any other bit set selects the default conversion.
// Callers holding a flag word must mask it first, as qvNodeSamplePose does.
void qvEulerToQuat(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z, uint32_t order) {
    if (order == kOrderYZX) {
        qvQuatFromEulerYZXC(q, x, y, z);
    } else if (order == kOrderYXZ) {
        qvQuatFromEulerYXZC(q, x, y, z);
    } else {
        qvQuatFromEulerC(q, x, y, z);
    }
}

void qvKeyRotShort(const QvMotionKeyShort3* keys, int32_t count, float x, QvQuaternion* out,
                   uint32_t order) {
    SampleShort(keys, count, x, out, order, Blend::kNlerp);
}

void qvKeyRotNlerpInt(const QvMotionKeyTriple* keys, int32_t count, float x, QvQuaternion* out,
                      uint32_t order) {
    SampleInt(keys, count, x, out, order, Blend::kNlerp);
}

void qvKeyRotSlerpShort(const QvMotionKeyShort3* keys, int32_t count, float x,
                        QvQuaternion* out, uint32_t order) {
    SampleShort(keys, count, x, out, order, Blend::kSlerp);
}

void qvKeyRotSlerpInt(const QvMotionKeyTriple* keys, int32_t count, float x, QvQuaternion* out,
                      uint32_t order) {
    SampleInt(keys, count, x, out, order, Blend::kSlerp);
}

void qvKeyRotSquadShort(const QvMotionKeyShort3* keys, int32_t count, float x,
                        QvQuaternion* out, uint32_t order) {
    SampleShort(keys, count, x, out, order, Blend::kSquad);
}

void qvKeyRotSquadInt(const QvMotionKeyTriple* keys, int32_t count, float x, QvQuaternion* out,
                      uint32_t order) {
    SampleInt(keys, count, x, out, order, Blend::kSquad);
}

// The unnamed last parameter matches the trailing order of the Euler samplers; it is ignored
// because stored quaternions have no axis order.
void qvKeyQuatStep(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                   uint32_t) {
    if (keys == nullptr || count <= 0) return;
    *out = keys[qvKeySearch(keys, count, x)].q;
}

void qvKeyQuatNlerp(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                    uint32_t) {
    SampleQuat(keys, count, x, out, Blend::kNlerp);
}

void qvKeyQuatSlerp(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                    uint32_t) {
    SampleQuat(keys, count, x, out, Blend::kSlerp);
}

void qvKeyQuatSquad(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                    uint32_t) {
    SampleQuat(keys, count, x, out, Blend::kSquad);
}
