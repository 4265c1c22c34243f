// Which side of the screen a character's head and its base lie on.
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/camera/hy_camera.h"

// Compares two points by their x in a camera's view space, so the answer follows the camera's turn
// and not the world axes. A missing camera or base gimmick gives false, as does equal x.
bool CZp::IsLeftInView(HyCamera* camera, const QvVector4& a, const QvVector4& b) {
    if (camera == nullptr) return false;
    QvMatrix view;
    camera->GetViewMatrix(&view);
    QvVector4 va, vb;
    qvMtxTransformPoint(&va, &view, &a);
    qvMtxTransformPoint(&vb, &view, &b);
    return va.x < vb.x;
}

bool CZp::IsHeadLeftOfBase() const {
    const CGimBase* base = GetBaseGimmick();
    if (base == nullptr) return false;
    QvVector4 head;
    QvMatrix part;
    GetPartMatrix(&part, 2);
    // Elements 12 to 14 are the matrix's translation, taken as a point with w 1.
    head = {part.m[12], part.m[13], part.m[14], 1.0f};
    return IsLeftInView(GetPlayerCamera(m_param.charaSlot), head, *base->GetBasePos());
}
