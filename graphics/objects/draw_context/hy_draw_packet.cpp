/*
 * Measures a queued packet against the camera and runs its draw callback. Both measures read the
 * matrix pair the packet points to, the model matrix for the distance and the model-view matrix
 * for the depth, and give 0 while there is no pair.
 */
#include "graphics/objects/draw_context/hy_draw_packet.h"

#include <cmath>

#include "effects/base/view/lck_view.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_draw_record.h"

int32_t HyDrawPacket::SetResource(LckElement*) { return 0; }

float HyDrawPacket::GetCameraDistance(const LckCamera* camera) const {
    if (camera == nullptr || m_matrices == nullptr) return 0.0f;
    const float* m = m_matrices[0].m;
    LckVec3 eye;
    camera->GetEye(&eye);
    const float dx = m[12] - eye.x;
    const float dy = m[13] - eye.y;
    const float dz = m[14] - eye.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float HyDrawPacket::GetViewDepth(const LckCamera*) const {
    if (m_matrices == nullptr) return 0.0f;
    // Taken only after the null test, since it is m_matrices plus one.
    const QvMatrix* modelView = ModelViewMatrix();
    if (kind >= HY_PACKET_OBJECT && kind <= HY_PACKET_OBJECT_FAR) {
        const auto* record = static_cast<const HyDrawRecord*>(userData);
        const HyModel* model = record != nullptr ? record->block.model : nullptr;
        const QvObject* object = model != nullptr ? model->GetModelObject() : nullptr;
        if (object == nullptr) return 0.0f;
        const float* sphere = object->sphere;
        const QvVector centre = {sphere[0], sphere[1], sphere[2]};
        QvVector4 at;
        qvMtxTransformPoint(&at, modelView, &centre);
        // The viewer looks down negative z, so depth is minus z. A centre at z -10 with radius 2
        // gives 10 for kind 1, 8 for kind 2 and 12 for kind 3.
        const float offset = kind == HY_PACKET_OBJECT_NEAR  ? -sphere[3]
                             : kind == HY_PACKET_OBJECT_FAR ? sphere[3]
                                                            : 0.0f;
        return offset - at.z;
    }
    return -modelView->m[14];
}

void HyDrawPacket::Draw(int32_t pass) {
    if (callback != nullptr) callback(this, HyDrawContextGetExecuting(), pass);
}
