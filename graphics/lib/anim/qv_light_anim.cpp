// Light motions applied to a copy of a light's data.
#include "graphics/lib/anim/qv_light_anim.h"

#include <cstring>

#include "framework/core/debug.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_internal.h"
#include "graphics/lib/view/qv_light_slots.h"

namespace {

// Byte offsets of the type-specific fields (-1: absent).
struct Layout {
    // -1 makes Get and Put skip the field, so a light type without it keeps whatever bytes it has.
    int distances = -1, target = -1, order = -1, angles = -1, cone = -1, extra = -1;
};

Layout LayoutOf(uint32_t type) {
    Layout l;
    switch (type) {
        case QV_LIGHTTYPE_POINT: l.distances = 36; break;
        // The fields lie end to end: target in bytes 36 to 47, cone in 48 to 55, distances in 56
        // to 63.
        case QV_LIGHTTYPE_SPOT: l.target = 36, l.cone = 48, l.distances = 56; break;
        case QV_LIGHTTYPE_SPOT_ROT: l.order = 36, l.angles = 40, l.cone = 52, l.distances = 60; break;
        case QV_LIGHTTYPE_PARALLEL_TARGET: l.target = 36, l.extra = 48; break;
        case QV_LIGHTTYPE_PARALLEL_ROT: l.order = 36, l.angles = 40, l.extra = 52; break;
        default: break;
    }
    return l;
}

struct Values {
    QvVector colour;
    float intensity;
    QvVector position;
    float distances[2];
    QvVector target;
    int32_t order;
    QvAngle angles[3];
    QvAngle cone[2];
    float extra[4];
};

template <class T>
void Get(T* out, const uint8_t* data, int at, size_t bytes = sizeof(T)) {
    // T deduces to the whole array for members such as distances, so its two floats copy as 8
    // bytes; memcpy also works at offsets that are not aligned for T.
    if (at >= 0) std::memcpy(out, data + at, bytes);
}
template <class T>
void Put(uint8_t* data, int at, const T* value, size_t bytes = sizeof(T)) {
    if (at >= 0) std::memcpy(data + at, value, bytes);
}

uint32_t KeyType(const QvMotionChannel* c) { return c->type & QV_KEY_TYPE_MASK; }

void Float(const QvMotionChannel* c, float x, float* out) {
    qvSampleFloatKeys(qvChannelKeys(c), c->keyCount, KeyType(c), x, out);
}

// One component (by the group's three bits) or the whole triple.
void Vector(const QvMotionChannel* c, float x, uint32_t group, uint32_t firstBit, QvVector* v) {
    // The three components use neighbouring bits: with first bit 0x100, a kind with 0x200 drives y
    // and leaves x and z alone. Two bits of a group together match no branch and change nothing.
    const uint32_t bits = c->kind & group;
    if (bits == group) {
        qvSampleVecKeys(qvChannelKeys(c), c->keyCount, KeyType(c), x, v);
    } else if (bits == firstBit) {
        Float(c, x, &v->x);
    } else if (bits == firstBit << 1) {
        Float(c, x, &v->y);
    } else if (bits == firstBit << 2) {
        Float(c, x, &v->z);
    }
}

void Apply(const QvMotionChannel* c, float x, bool furtherValues, Values* v) {
    const uint32_t k = c->kind;
    // The chain stops at the first match, so a channel drives one quantity even if its kind
    // carries bits of several.
    if (k & QV_LIGHT_CHANNEL_COLOUR) {
        Vector(c, x, QV_LIGHT_CHANNEL_COLOUR, 0x200000, &v->colour);
    } else if (k & QV_LIGHT_CHANNEL_INTENSITY) {
        Float(c, x, &v->intensity);
    } else if (k & QV_LIGHT_CHANNEL_POSITION) {
        Vector(c, x, QV_LIGHT_CHANNEL_POSITION, 0x100, &v->position);
    } else if (k & QV_LIGHT_CHANNEL_INNER) {
        // Parallel lights have no distances field, so this and the outer channel go to extra[2]
        // and extra[3], which their layout does write back.
        Float(c, x, furtherValues ? &v->extra[2] : &v->distances[0]);
    } else if (k & QV_LIGHT_CHANNEL_OUTER) {
        Float(c, x, furtherValues ? &v->extra[3] : &v->distances[1]);
    } else if (k & QV_LIGHT_CHANNEL_TARGET) {
        Vector(c, x, QV_LIGHT_CHANNEL_TARGET, 0x40000, &v->target);
    } else if (k & QV_LIGHT_CHANNEL_CONE_INNER) {
        qvCameraChannelInt(c, x, &v->cone[0]);
    } else if (k & QV_LIGHT_CHANNEL_CONE_OUTER) {
        qvCameraChannelInt(c, x, &v->cone[1]);
    } else if (k & QV_LIGHT_CHANNEL_ANGLES) {
        qvCameraChannelAngles(c, x, v->order, v->angles);
    } else if (k & QV_LIGHT_CHANNEL_EXTRA1) {
        Float(c, x, &v->extra[0]);
    } else if (k & QV_LIGHT_CHANNEL_EXTRA2) {
        Float(c, x, &v->extra[1]);
    }
}

}  // namespace

// Gives the bytes an output block needs, the entry plus the data of the light's type. 0 reports a
// source without data or with fewer bytes than its type needs; source itself must not be null.
uint32_t qvLightAnimSize(const QvLightEntry* source, uint32_t dataBytes) {
    const uint32_t need = uint32_t(qvLightDataSize(source->type));
    if (qvLightEntryData(source) == nullptr || dataBytes < need) {
        PlErrorPrintf("qvLightAnimSize: light data of %u bytes, type %#x needs %u", dataBytes,
                      source->type, need);
        return 0;
    }
    return uint32_t(sizeof(QvLightEntry)) + need;
}

// Copies the light into out, reads its fields into Values, lets the motion's channels overwrite
// some of them and writes them back, so what no channel drives keeps the source's value. The
// caller must supply a block of qvLightAnimSize bytes, as the room is not checked here.
void qvLightAnimApply(QvLightAnimBlock* out, const QvLightEntry* source, const QvMotion* motion,
                      float frame) {
    const uint8_t* src = qvLightEntryData(source);
    if (out == nullptr || src == nullptr) return;
    const uint32_t type = source->type;
    out->entry.type = type;
    // Points the entry at the bytes inside the block, so a reader of out sees the animated data
    // and not the source's.
    PlAddrWordSet(&out->entry.data, out->bytes);
    uint8_t* d = out->bytes;
    std::memmove(d, src, size_t(qvLightDataSize(type)));
    float f;
    // The plain copy is already complete, so a missing motion, one of another kind or a frame that
    // doesn't map leaves the unanimated light in out.
    if (motion == nullptr || !(motion->flags & QV_MOTION_LIGHT) ||
        !qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) {
        return;
    }

    const Layout l = LayoutOf(type);
    Values v{};
    Get(&v.colour, d, 4);
    Get(&v.intensity, d, 20);
    Get(&v.position, d, 24);
    Get(&v.distances, d, l.distances);
    Get(&v.target, d, l.target);
    Get(&v.order, d, l.order);
    Get(&v.angles, d, l.angles);
    Get(&v.cone, d, l.cone);
    Get(&v.extra, d, l.extra);

    const bool further = type == QV_LIGHTTYPE_PARALLEL_TARGET || type == QV_LIGHTTYPE_PARALLEL_ROT;
    const QvMotionChannel* channels = qvMotionChannels(motion);
    for (int32_t i = 0; channels != nullptr && i < motion->channelCount; ++i) {
        float x;
        // A channel that yields no key position for this frame is skipped, leaving the copied
        // value.
        if (qvChannelKeyFrame(&channels[i], f, &x)) Apply(&channels[i], x, further, &v);
    }

    Put(d, 4, &v.colour);
    Put(d, 20, &v.intensity);
    Put(d, 24, &v.position);
    Put(d, l.distances, &v.distances);
    Put(d, l.target, &v.target);
    // The rotation order is read for the angle sampler but not put back: no channel changes it and
    // the copy already holds it.
    Put(d, l.angles, &v.angles);
    Put(d, l.cone, &v.cone);
    Put(d, l.extra, &v.extra);
}
