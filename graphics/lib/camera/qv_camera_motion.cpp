// Camera motion: channel rules and the evaluation into a camera record.
#include "graphics/lib/camera/qv_camera_motion.h"

#include <cstring>

#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_internal.h"
#include "graphics/lib/motion/qv_motion_key.h"

namespace {

// Three component bits make up a full vector in each group. The masks below collect the first,
// second and third bit of the groups: 0x40000, 0x400000 and 0x2000000 add up to 0x2440000 for x.
constexpr uint32_t kCompleteGroups[3] = {0x1C0000, 0x1C00000, 0xE000000};
constexpr uint32_t kComponentX = 0x2440000, kComponentY = 0x4880000, kComponentZ = 0x9100000;

uint32_t CameraKeyType(const QvMotionChannel* c) { return c->type & QV_KEY_TYPE_MASK; }

// The working values of one evaluation.
struct CameraValues {
    QvAngle fov;
    float aspect, nearDist, farDist;
    QvVector eye;
    QvVector target;
    // Twist, up and up point have separate places here, though they share bytes in the record, so
    // a channel meant for another camera kind cannot disturb the value in use.
    QvAngle twist;
    QvVector up;       // kind 0x17F
    QvVector upPoint;  // kind 0x27F
    QvAngle angles[3];
    // Input for the rotation channels; it is not written back to the output record.
    int32_t order;
};

// The three eye bits must match a case exactly; this is stricter than qvCameraChannelVec, which
// lets a partial group drive its first component.
void EyeChannel(const QvMotionChannel* c, float x, QvVector* eye) {
    const void* keys = qvChannelKeys(c);
    switch (c->kind & QV_CAM_CHANNEL_EYE) {
        case 0x100: qvSampleFloatKeys(keys, c->keyCount, CameraKeyType(c), x, &eye->x); break;
        case 0x200: qvSampleFloatKeys(keys, c->keyCount, CameraKeyType(c), x, &eye->y); break;
        case 0x400: qvSampleFloatKeys(keys, c->keyCount, CameraKeyType(c), x, &eye->z); break;
        case 0x700: qvSampleVecKeys(keys, c->keyCount, CameraKeyType(c), x, eye); break;
        default: break;  // two of the three bits: no rule
    }
}

// The first matching group decides, so one channel drives one kind of value even if its word has
// bits of several. Values the camera kind does not use may be sampled too; they are dropped when
// the record is written.
void Apply(const QvMotionChannel* c, float x, CameraValues* v) {
    const uint32_t k = c->kind;
    if (k & QV_CAM_CHANNEL_EYE) {
        EyeChannel(c, x, &v->eye);
    } else if (k & QV_CAM_CHANNEL_ANGLES) {
        qvCameraChannelAngles(c, x, v->order, v->angles);
    } else if (k & QV_CAM_CHANNEL_TARGET) {
        qvCameraChannelVec(c, x, &v->target);
    } else if (k & QV_CAM_CHANNEL_FOV) {
        qvCameraChannelInt(c, x, &v->fov);
    } else if (k & QV_CAM_CHANNEL_TWIST) {
        qvCameraChannelInt(c, x, &v->twist);
    } else if (k & QV_CAM_CHANNEL_UP_POINT) {
        qvCameraChannelVec(c, x, &v->upPoint);
    } else if (k & QV_CAM_CHANNEL_UP) {
        qvCameraChannelVec(c, x, &v->up);
    } else if (k & QV_CAM_CHANNEL_NEAR) {
        qvCameraChannelFloat(c, x, &v->nearDist);
    } else if (k & QV_CAM_CHANNEL_FAR) {
        qvCameraChannelFloat(c, x, &v->farDist);
    } else if (k & QV_CAM_CHANNEL_ASPECT) {
        qvCameraChannelFloat(c, x, &v->aspect);
    }
}

}  // namespace

// Samples one angle or all three into the caller's array. Angles that no rule writes keep their
// incoming values, so the caller must fill the array beforehand.
void qvCameraChannelAngles(const QvMotionChannel* c, float x, int32_t order, QvAngle angles[3]) {
    const void* keys = qvChannelKeys(c);
    const bool isShort = (c->kind & QV_CHANNEL_FORMAT_MASK) == QV_CHANNEL_FORMAT_SHORT;
    switch (c->kind & QV_CAM_CHANNEL_ANGLES) {
        case QV_CHANNEL_ROTATE_X:
            qvSampleAngleKeys(keys, c->keyCount, CameraKeyType(c), isShort, x, &angles[0]);
            break;
        case QV_CHANNEL_ROTATE_Y:
            qvSampleAngleKeys(keys, c->keyCount, CameraKeyType(c), isShort, x, &angles[1]);
            break;
        case QV_CHANNEL_ROTATE_Z:
            qvSampleAngleKeys(keys, c->keyCount, CameraKeyType(c), isShort, x, &angles[2]);
            break;
        case QV_CHANNEL_ROTATE: {
            QvNodeChannelState st{};
            // The current angles go in as the starting state.
            st.angles = {angles[0], angles[1], angles[2]};
            // Results other than 1 are not taken as angles, and the caller's values then stay.
            if (qvSampleAngle3Keys(keys, c->keyCount, CameraKeyType(c), isShort, uint32_t(order), x,
                                   &st) == 1) {
                angles[0] = st.angles.x;
                angles[1] = st.angles.y;
                angles[2] = st.angles.z;
            }
            break;
        }
        default:
            break;  // quaternion channels and other combinations give no angles
    }
}

// Exactly one of the two format bits must be set; with none or both the output is left alone.
void qvCameraChannelInt(const QvMotionChannel* c, float x, QvAngle* out) {
    switch (c->kind & (QV_CAM_CHANNEL_INT_WORDS | QV_CAM_CHANNEL_INT_SHORTS)) {
        case QV_CAM_CHANNEL_INT_WORDS:
            qvSampleAngleKeys(qvChannelKeys(c), c->keyCount, CameraKeyType(c), false, x, out);
            break;
        case QV_CAM_CHANNEL_INT_SHORTS:
            qvSampleAngleKeys(qvChannelKeys(c), c->keyCount, CameraKeyType(c), true, x, out);
            break;
        default:
            break;
    }
}

void qvCameraChannelVec(const QvMotionChannel* c, float x, QvVector* out) {
    const uint32_t k = c->kind;
    const void* keys = qvChannelKeys(c);
    // Full groups are tested before single components, because a full group also contains the x
    // bit and would otherwise be sampled as a lone float.
    for (uint32_t group : kCompleteGroups) {
        if ((k & group) == group) {
            qvSampleVecKeys(keys, c->keyCount, CameraKeyType(c), x, out);
            return;
        }
    }
    // With two bits of a group set, the first of x, y, z wins: 0xC0000 drives x alone.
    float* component = (k & kComponentX)   ? &out->x
                       : (k & kComponentY) ? &out->y
                       : (k & kComponentZ) ? &out->z
                                           : nullptr;
    if (component != nullptr) qvSampleFloatKeys(keys, c->keyCount, CameraKeyType(c), x, component);
}

void qvCameraChannelFloat(const QvMotionChannel* c, float x, float* out) {
    qvSampleFloatKeys(qvChannelKeys(c), c->keyCount, CameraKeyType(c), x, out);
}

// Loads the source into working values, lets the active channels overwrite them and then writes
// the result. The frame must already be mapped by the motion's range, as qvCameraMotionApply does.
// The output's kind, its first word and the rotation order are not written, so they must be in
// place before the call.
void qvCameraMotionSample(QvCamera* out, const QvCamera* source, const QvMotion* motion,
                          float frame) {
    if (out == nullptr || out->data == nullptr || source == nullptr || source->data == nullptr ||
        motion == nullptr) {
        return;
    }
    const QvCameraData* s = source->data;
    const uint32_t kind = source->kind;
    // Values without an active channel keep what the source gives them below; when two channels
    // drive the same value, the later one wins.
    CameraValues v{};
    v.fov = s->fov;
    v.aspect = s->aspect;
    v.nearDist = s->nearDist;
    v.farDist = s->farDist;
    v.eye = s->eye;
    if (kind == QV_CAMERA_TWIST || kind == QV_CAMERA_UP_VECTOR || kind == QV_CAMERA_UP_POINT) {
        v.target = s->aim.target;
        if (kind == QV_CAMERA_TWIST) v.twist = s->aim.twist;
        if (kind == QV_CAMERA_UP_VECTOR) v.up = s->aim.up;
        if (kind == QV_CAMERA_UP_POINT) v.upPoint = s->aim.upPoint;
    } else if (kind == QV_CAMERA_EULER) {
        std::memcpy(v.angles, s->euler.angles, sizeof v.angles);
        v.order = s->euler.order;
    }

    const QvMotionChannel* channels = qvMotionChannels(motion);
    for (int32_t i = 0; channels != nullptr && i < motion->channelCount; ++i) {
        float x;
        if (qvChannelKeyFrame(&channels[i], frame, &x)) Apply(&channels[i], x, &v);
    }

    // Writing starts after the last read of the source, so output and source may share one data
    // record.
    QvCameraData* d = out->data;
    d->eye = v.eye;
    d->fov = v.fov;
    d->nearDist = v.nearDist;
    d->farDist = v.farDist;
    d->aspect = v.aspect;
    // The source's kind selects the union member, and the output record must have the same layout.
    // An unknown kind gets the common fields above and nothing more.
    switch (kind) {
        case QV_CAMERA_TWIST:
            d->aim.target = v.target;
            d->aim.twist = v.twist;
            break;
        case QV_CAMERA_UP_VECTOR:
            d->aim.target = v.target;
            d->aim.up = v.up;
            break;
        case QV_CAMERA_UP_POINT:
            d->aim.target = v.target;
            d->aim.upPoint = v.upPoint;
            break;
        case QV_CAMERA_EULER:
            std::memcpy(d->euler.angles, v.angles, sizeof v.angles);
            break;
        default:
            break;
    }
}

// Leaves a full copy of the source camera even when the motion is null, is not a camera motion or
// is inactive at the frame, so the caller can use the output in those cases too.
void qvCameraMotionApply(QvCameraRecord* out, const QvCamera* source, const QvMotion* motion,
                         float frame) {
    if (out == nullptr || source == nullptr || source->data == nullptr) return;
    out->camera.kind = source->kind;
    // The camera points into its own record, so a QvCameraRecord copied by value would still refer
    // to the area of the first one.
    out->camera.data = &out->area;
    // memmove allows the source data to be this very area. For the 48-byte kinds the last 8 bytes
    // of the area are not written.
    std::memmove(&out->area, source->data, size_t(qvCameraDataSize(source->kind)));
    if (motion == nullptr || !(motion->flags & QV_MOTION_CAMERA)) return;
    float f;
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) return;
    qvCameraMotionSample(&out->camera, source, motion, f);
}
