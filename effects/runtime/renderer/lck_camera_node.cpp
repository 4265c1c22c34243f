/*
 * Drives the current view's camera from a camera record and an optional motion. Setting a resource
 * copies the record into the node's own memory and applies every part; each update then evaluates
 * the motion at the current frame, stores the result in that record and applies only the parts the
 * motion animates. Eye and target go through the node matrix on the way. Nothing reaches the
 * camera when there is no current view or when the record is not a look-at form.
 */
#include "effects/runtime/renderer/lck_camera_node.h"

#include <cmath>
#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/util/lck_output.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion.h"

namespace {

constexpr float kCameraTargetDistance = 100.0f;

bool IsLookAtFormat(uint32_t format) {
    return format == QV_CAMERA_TWIST || format == QV_CAMERA_UP_VECTOR || format == QV_CAMERA_UP_POINT;
}

// Eye and target of the body through the node matrix: the camera frame at
// the body's eye turned to face its target, the target 100 ahead.
void CameraEyeTarget(const LckMatrix* node, const QvCameraData* body, LckVec3* eye, LckVec3* target) {
    const QvVector p = body->eye;
    const QvVector q = body->aim.target;
    // The difference runs from target to eye, so the turned frame's z axis points away from the
    // target. With an identity node, an eye at (0, 0, 10) and a target at the origin, both angles
    // are 0, the axis is (0, 0, 1) and the new target is (0, 0, -90).
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    const int32_t yaw = LckAtan2_16(dx, dz);
    const int32_t pitch = -LckAtan2_16(dy, std::sqrt(dx * dx + dz * dz));
    LckMatrix m;
    LckMtxTranslateXyz(&m, p.x, p.y, p.z, node);
    LckMtxRotateXyz(&m, pitch, yaw, 0, nullptr);
    *eye = {m.m[12], m.m[13], m.m[14], 1.0f};
    float ax = m.m[8], ay = m.m[9], az = m.m[10];
    const float length = std::sqrt(ax * ax + ay * ay + az * az);
    // Scale in the node matrix would stretch the axis, so it is normalised to keep the distance at
    // 100. A zero axis is left alone to avoid dividing by zero, and the target then equals the
    // eye.
    if (length > 0.0f) ax /= length, ay /= length, az /= length;
    *target = {eye->x - kCameraTargetDistance * ax, eye->y - kCameraTargetDistance * ay,
               eye->z - kCameraTargetDistance * az, 1.0f};
}

// Sets the given parts of the current camera from a look-at record.
void SetCameraParts(const LckMatrix* node, const QvCameraRecord* record, uint32_t parts) {
    const uint32_t format = record->camera.kind;
    if (!IsLookAtFormat(format)) return;
    LckView* view = LckGetCurrentView();
    LckCamera* camera = view != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr) return;
    const QvCameraData* body = &record->area;
    LckVec3 eye, target;
    CameraEyeTarget(node, body, &eye, &target);
    if (parts & LCK_CAMERA_EYE) camera->SetEye(&eye);
    if (parts & LCK_CAMERA_TARGET) camera->SetTarget(&target);
    if (parts & LCK_CAMERA_VIEW_ANGLE) camera->viewAngle = body->fov;
    if (parts & LCK_CAMERA_NEAR) camera->nearDist = body->nearDist;
    if (parts & LCK_CAMERA_FAR) camera->farDist = body->farDist;
    if (parts & LCK_CAMERA_ASPECT) camera->aspect = body->aspect;
    // These four are written straight into the camera's fields, so the change is reported by hand,
    // once for any number of them.
    if (parts & (LCK_CAMERA_VIEW_ANGLE | LCK_CAMERA_NEAR | LCK_CAMERA_FAR | LCK_CAMERA_ASPECT)) {
        camera->MarkChanged();
    }
    // Only the part that belongs to the record's own form can set the up vector: a twist bit has
    // no effect on an up-vector record.
    const uint32_t upPart = format == QV_CAMERA_TWIST       ? LCK_CAMERA_TWIST
                            : format == QV_CAMERA_UP_POINT ? LCK_CAMERA_UP_POINT
                                                           : LCK_CAMERA_UP;
    if (parts & upPart) {
        // The library's full form: the twist turned into an up vector, the
        // up point into the direction from the eye.
        QvCameraData full{};
        qvCameraToLookAt(&full, &record->camera);
        camera->SetUp(full.aim.up.x, full.aim.up.y, full.aim.up.z);
    }
}

}  // namespace

// Each channel adds the part of the first table row sharing a bit with its kind, so the row order
// decides for a kind with several bits. An eye channel and a field-of-view channel together give
// 0x1 | 0x8 = 0x9.
uint32_t LckCameraMotionParts(const QvMotion* motion) {
    static constexpr struct {
        uint32_t kinds, part;
    } kTests[] = {
        {QV_CAM_CHANNEL_EYE, LCK_CAMERA_EYE},         {QV_CAM_CHANNEL_ANGLES, LCK_CAMERA_ANGLES},
        {QV_CAM_CHANNEL_TARGET, LCK_CAMERA_TARGET},   {QV_CAM_CHANNEL_FOV, LCK_CAMERA_VIEW_ANGLE},
        {QV_CAM_CHANNEL_TWIST, LCK_CAMERA_TWIST},     {QV_CAM_CHANNEL_UP_POINT, LCK_CAMERA_UP_POINT},
        {QV_CAM_CHANNEL_UP, LCK_CAMERA_UP},           {QV_CAM_CHANNEL_NEAR, LCK_CAMERA_NEAR},
        {QV_CAM_CHANNEL_FAR, LCK_CAMERA_FAR},         {QV_CAM_CHANNEL_ASPECT, LCK_CAMERA_ASPECT},
    };
    const QvMotionChannel* channels = motion != nullptr ? qvMotionChannels(motion) : nullptr;
    uint32_t parts = 0;
    for (int32_t i = 0; channels != nullptr && i < motion->channelCount; ++i) {
        for (const auto& t : kTests) {
            if (channels[i].kind & t.kinds) {
                parts |= t.part;
                break;
            }
        }
    }
    return parts;
}

LckCameraNode::LckCameraNode() { m_tag = PlMakeTag("SBCM"); }

LckCameraNode::~LckCameraNode() {
    // Only the record belongs to the node. The motion is a borrowed pointer taken from the
    // resource and must stay valid while the node is updated.
    if (record != nullptr) LckHeapFree(record, 0);
}

int32_t LckCameraNode::SetResource(LckElement* resource) {
    if (resource == nullptr || resource->GetTag() != PlMakeTag("QXMC")) return 1;
    const auto* r = static_cast<const LckCameraResource*>(resource);
    motion = r->motion;
    // A resource without a camera still replaces the motion, which then plays on the record kept
    // from before.
    if (r->camera == nullptr) return 1;
    uint32_t format = 0;
    const uint8_t* body = r->Body(&format);
    if (body == nullptr) {
        LckWarn("[Lck][Err]camera node: camera record outside its resource.\n");
        return 1;
    }
    // Allocated once and reused by later resources.
    if (record == nullptr) record = static_cast<QvCameraRecord*>(LckHeapAlloc(sizeof(QvCameraRecord), 0));
    if (record == nullptr) return 1;
    // Forms differ in size, so clearing the area keeps remains of a longer earlier body out of the
    // fields the new one does not fill.
    std::memset(&record->area, 0, sizeof record->area);
    record->camera.kind = format;
    // The record points into itself, so it must not be copied whole to another address without
    // setting this pointer again.
    record->camera.data = &record->area;
    std::memcpy(&record->area, body, size_t(qvCameraDataSize(format)));
    SetCameraParts(&matrix, record, LCK_CAMERA_ALL);
    return 1;
}

void LckCameraNode::Update() {
    if (motion == nullptr || record == nullptr) return;
    // Evaluated into a separate record because the node's own record is the input.
    QvCameraRecord sample;
    qvCameraMotionApply(&sample, &record->camera, motion, frame);
    // Only the kind and the body are taken over. Copying the whole sample would replace the data
    // pointer, which must keep pointing at the node's own area.
    record->camera.kind = sample.camera.kind;
    std::memcpy(&record->area, &sample.area, size_t(qvCameraDataSize(sample.camera.kind)));
    // Parts without a channel are left out, so values set on the camera from elsewhere survive the
    // update.
    SetCameraParts(&matrix, record, LckCameraMotionParts(motion));
}
