// Motion data check: channel and key arrays against the data's range.
#include "graphics/lib/motion/qv_motion_check.h"

#include <initializer_list>

#include "framework/core/debug.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"

namespace {

// Checks that a motion's header, channel array and key arrays lie inside a byte range before
// samplers read them in place. qvMotionCheck goes from the outside in, because each step reads
// only what the previous one has bounded. The size of a key comes from one function per channel
// family, which answers 0 where nothing is read. The node function has to accept the same property
// and key type pairs as the channel scan, so a key type added to a sampler must be added here too,
// or its arrays go unmeasured.
constexpr uint32_t kCameraFlag = 0x2;
constexpr uint32_t kLightFlag = 0x4;
// Compared as a whole five-bit value rather than tested as a bit: flags 0x11 count as a node
// motion, not as a material one.
constexpr uint32_t kKindMask = 0x1F, kMaterialKind = 0x10;

// Float word keys by key type (linear, step, Bezier, Hermite).
uint32_t FloatKeys(uint32_t t) {
    switch (t) {
        case QV_KEY_LINEAR:
        case QV_KEY_STEP: return sizeof(QvMotionKeyWord);
        // The stride depends on the type: 24 bytes with the two handle offsets, against 8 for
        // linear and step. Too small a stride would let an array run past the range unnoticed.
        case QV_KEY_BEZIER: return sizeof(QvMotionKeyBezier);
        case QV_KEY_HERMITE: return sizeof(QvMotionKeyHermite);
        default: return 0;
    }
}
uint32_t TripleKeys(uint32_t t) {
    return t == QV_KEY_LINEAR || t == QV_KEY_STEP ? sizeof(QvMotionKeyTriple) : 0;
}
// One angle: 32-bit keys as float keys, short keys (linear, step, Hermite).
uint32_t AngleKeys(uint32_t t, bool isShort) {
    // Short angles have no Bezier layout, so that type gives 0 for them but 24 bytes for 32-bit
    // angles.
    if (!isShort) return FloatKeys(t);
    switch (t) {
        case QV_KEY_LINEAR:
        case QV_KEY_STEP: return sizeof(QvMotionKeyShort);
        case QV_KEY_HERMITE: return sizeof(QvMotionKeyHermiteShort);
        default: return 0;
    }
}
// All five types share one layout, since the rotation types also read Euler triples and convert
// them while sampling: 8 bytes short, 16 otherwise.
uint32_t AngleTripleKeys(uint32_t t, bool isShort) {
    switch (t) {
        case QV_KEY_LINEAR:
        case QV_KEY_STEP:
        case QV_KEY_ROT_NLERP:
        case QV_KEY_ROT_SLERP:
        case QV_KEY_ROT_SQUAD:
            return isShort ? sizeof(QvMotionKeyShort3) : sizeof(QvMotionKeyTriple);
        default: return 0;
    }
}
// The whole three-bit field has to equal 0x10; 0x14 or 0x18 selects the 32-bit layouts.
bool IsShort(uint32_t kind) { return (kind & QV_CHANNEL_FORMAT_MASK) == QV_CHANNEL_FORMAT_SHORT; }

// The vector rule of camera channels.
uint32_t CameraVectorKeys(uint32_t kind, uint32_t t) {
    // Complete groups come first, because their bits would also match the component masks below.
    // Kind 0x1C0000 gives a triple, while 0x40000 alone falls through to a single float.
    for (uint32_t group : {0x1C0000u, 0x1C00000u, 0xE000000u}) {
        if ((kind & group) == group) return TripleKeys(t);
    }
    // Each mask collects the bit of the same position from the three groups, so together they
    // cover all nine component bits.
    return (kind & (0x2440000u | 0x4880000u | 0x9100000u)) ? FloatKeys(t) : 0;
}
// Here 0x8 selects 32-bit and 0x10 short keys; neither or both set gives 0.
uint32_t CameraIntKeys(uint32_t kind, uint32_t t) {
    switch (kind & 0x18) {
        case 0x8: return AngleKeys(t, false);
        case 0x10: return AngleKeys(t, true);
        default: return 0;
    }
}

}  // namespace

uint32_t qvNodeChannelKeyBytes(uint32_t kind, uint32_t type) {
    const uint32_t t = type & QV_KEY_TYPE_MASK;
    switch (kind & ~0xFFu) {
        case QV_CHANNEL_TRANSLATE_X:
        case QV_CHANNEL_TRANSLATE_Y:
        case QV_CHANNEL_TRANSLATE_Z:
        case QV_CHANNEL_SCALE_X:
        case QV_CHANNEL_SCALE_Y:
        case QV_CHANNEL_SCALE_Z:
        case QV_CHANNEL_USER_FLOAT:
        // Morph weights are measured here although Evaluate ignores them, because qvMotionCheck
        // uses this function for morph motions as well.
        case QV_CHANNEL_MORPH_WEIGHT: return FloatKeys(t);
        case QV_CHANNEL_TRANSLATE:
        case QV_CHANNEL_SCALE: return TripleKeys(t);
        case QV_CHANNEL_ROTATE_X:
        case QV_CHANNEL_ROTATE_Y:
        case QV_CHANNEL_ROTATE_Z: return AngleKeys(t, IsShort(kind));
        case QV_CHANNEL_ROTATE: return AngleTripleKeys(t, IsShort(kind));
        case QV_CHANNEL_QUATERNION:
            return t == QV_KEY_STEP || t == QV_KEY_ROT_NLERP || t == QV_KEY_ROT_SLERP ||
                           t == QV_KEY_ROT_SQUAD
                       ? sizeof(QvMotionKeyQuat)
                       : 0;
        case QV_CHANNEL_USER_INT:
            return t == QV_KEY_LINEAR || t == QV_KEY_STEP || t == QV_KEY_EVENT
                       ? sizeof(QvMotionKeyWord)
                       : 0;
        case QV_CHANNEL_VISIBILITY: return t == QV_KEY_STEP ? sizeof(QvMotionKeyWord) : 0;
        default: return 0;
    }
}

uint32_t qvCameraChannelKeyBytes(uint32_t kind, uint32_t type) {
    const uint32_t t = type & QV_KEY_TYPE_MASK;
    if (kind & 0x700) {
        // One bit is a component and all three a triple; two bits, such as 0x300, give 0.
        switch (kind & 0x700) {
            case 0x100:
            case 0x200:
            case 0x400: return FloatKeys(t);
            case 0x700: return TripleKeys(t);
            default: return 0;
        }
    }
    if (kind & 0x7800) {
        switch (kind & 0x7800) {
            case QV_CHANNEL_ROTATE_X:
            case QV_CHANNEL_ROTATE_Y:
            case QV_CHANNEL_ROTATE_Z: return AngleKeys(t, IsShort(kind));
            case QV_CHANNEL_ROTATE: return AngleTripleKeys(t, IsShort(kind));
            default: return 0;
        }
    }
    // The order of these tests decides kinds with bits in several groups. Kind 0x240000 stops here
    // and is measured as a float component, never reaching the 0x200000 test.
    if (kind & 0x1C0000) return CameraVectorKeys(kind, t);
    if (kind & 0x10000000) return CameraIntKeys(kind, t);
    if (kind & 0x200000) return CameraIntKeys(kind, t);
    if (kind & (0x1C00000 | 0xE000000)) return CameraVectorKeys(kind, t);
    if (kind & (0x20000000 | 0x40000000 | 0x80000000)) return FloatKeys(t);
    return 0;
}

// A component of a three-bit group (one float) or the whole group (triples).
static uint32_t GroupKeys(uint32_t bits, uint32_t group, uint32_t first, uint32_t t) {
    if (bits == group) return TripleKeys(t);
    // Exactly one bit of the group must be set. For group 0x700 with first 0x100, the values
    // 0x100, 0x200 and 0x400 give float keys, and 0x300 gives 0.
    return bits == first || bits == first << 1 || bits == first << 2 ? FloatKeys(t) : 0;
}

uint32_t qvLightChannelKeyBytes(uint32_t kind, uint32_t type) {
    const uint32_t t = type & QV_KEY_TYPE_MASK;
    if (kind & 0xE00000) return GroupKeys(kind & 0xE00000, 0xE00000, 0x200000, t);
    if (kind & 0x2000000) return FloatKeys(t);
    if (kind & 0x700) return GroupKeys(kind & 0x700, 0x700, 0x100, t);
    if (kind & (0x4000000 | 0x8000000)) return FloatKeys(t);
    if (kind & 0x1C0000) return GroupKeys(kind & 0x1C0000, 0x1C0000, 0x40000, t);
    if (kind & (0x10000000 | 0x20000000)) return CameraIntKeys(kind, t);
    // Rotation follows the camera rule, so only the rotation and format bits are handed over. type
    // goes along unmasked because the callee masks it itself.
    if (kind & 0x7800) return qvCameraChannelKeyBytes(kind & (0x7800 | QV_CHANNEL_FORMAT_MASK), type);
    if (kind & (0x40000000 | 0x80000000)) return FloatKeys(t);
    return 0;
}

uint32_t qvMaterialChannelKeyBytes(uint32_t kind, uint32_t type) {
    const uint32_t t = type & QV_KEY_TYPE_MASK;
    // Matches the exact property: 0xE00 gives 16-byte triples and 0x1800000 gives 12-byte pairs,
    // while a partial group such as 0x600 gives 0.
    switch (kind & ~0xFFu) {
        case 0xE00:
        case 0xE000:
        case 0x1C0000: return TripleKeys(t);
        case 0x1800000:
            return t == QV_KEY_LINEAR || t == QV_KEY_STEP ? sizeof(QvMotionKeyPair) : 0;
        case 0x200000: return t == QV_KEY_STEP ? sizeof(QvMotionKeyWord) : 0;
        case 0x2000000:
            return t == QV_KEY_LINEAR || t == QV_KEY_STEP || t == QV_KEY_EVENT
                       ? sizeof(QvMotionKeyWord)
                       : 0;
        case 0x200: case 0x400: case 0x800: case 0x1000:
        case 0x2000: case 0x4000: case 0x8000: case 0x10000: case 0x20000:
        case 0x40000: case 0x80000: case 0x100000:
        case 0x400000: case 0x800000: case 0x1000000: return FloatKeys(t);
        default: return 0;
    }
}

int qvMotionCheck(const QvMotion* motion, const void* begin, const void* end, const char* who) {
    const uintptr_t lo = reinterpret_cast<uintptr_t>(begin);
    const uintptr_t hi = reinterpret_cast<uintptr_t>(end);
    auto inside = [&](const void* p, uint64_t bytes, uintptr_t align) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(p);
        // Compares bytes with the room left instead of forming at + bytes, which could wrap; at <=
        // hi is tested first so that hi - at cannot wrap either. With hi 0x1100 and at 0x10F0, 16
        // bytes remain and a 20-byte header is rejected.
        return p != nullptr && at >= lo && at <= hi && bytes <= hi - at && at % align == 0;
    };
    if (!inside(motion, sizeof(QvMotion), 4)) {
        PlErrorPrintf("%s: motion record outside the data", who);
        return 0;
    }
    // Has to precede the size calculation, where a negative count would turn into a huge unsigned
    // number.
    if (motion->channelCount < 0) {
        PlErrorPrintf("%s: negative channel count %d", who, int(motion->channelCount));
        return 0;
    }
    // With no channels the channel address is not looked at, so it may hold anything.
    if (motion->channelCount == 0) return 1;
    const QvMotionChannel* channels = qvMotionChannels(motion);
    // The product is formed in 64 bits, so a count near the 32-bit limit cannot wrap to a small
    // size and pass.
    if (!inside(channels, uint64_t(motion->channelCount) * sizeof(QvMotionChannel), 4)) {
        PlErrorPrintf("%s: %d channels outside the data", who, int(motion->channelCount));
        return 0;
    }
    const bool node = (motion->flags & (QV_MOTION_NODE | QV_MOTION_MORPH)) != 0;
    const bool camera = (motion->flags & kCameraFlag) != 0;
    const bool light = (motion->flags & kLightFlag) != 0;
    const bool material = (motion->flags & kKindMask) == kMaterialKind;
    for (int32_t i = 0; i < motion->channelCount; ++i) {
        const QvMotionChannel& c = channels[i];
        const void* keys = qvChannelKeys(&c);
        if (c.keyCount < 1 || keys == nullptr) continue;  // never sampled
        uint32_t bytes = 0;
        if (node) bytes = qvNodeChannelKeyBytes(c.kind, c.type);
        if (camera) {
            const uint32_t b = qvCameraChannelKeyBytes(c.kind, c.type);
            // The family flags can be set together, and then the largest key size counts, so the
            // array is long enough for each evaluation that may read it.
            if (b > bytes) bytes = b;
        }
        if (light) {
            const uint32_t b = qvLightChannelKeyBytes(c.kind, c.type);
            if (b > bytes) bytes = b;
        }
        if (material) {
            const uint32_t b = qvMaterialChannelKeyBytes(c.kind, c.type);
            if (b > bytes) bytes = b;
        }
        // No known sampler reads these keys, so their address is left unchecked and the channel
        // does not fail the motion.
        if (bytes == 0) continue;
        // Covers the whole array: 10 Bezier keys need 240 bytes between their address and the end
        // of the range.
        if (!inside(keys, uint64_t(c.keyCount) * bytes, bytes % 4 == 0 ? 4 : 2)) {
            PlErrorPrintf("%s: channel %d: %d keys of %u bytes outside the data", who, int(i),
                          int(c.keyCount), unsigned(bytes));
            return 0;
        }
    }
    return 1;
}
