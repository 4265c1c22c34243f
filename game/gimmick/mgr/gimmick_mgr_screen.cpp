// The gimmick manager's on-screen test with the camera of render pass 4.
#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

int GimMgrIsPointOnScreen(const QvVector4* point) {
    if (GimMgrGet() == nullptr || point == nullptr) return 0;
    const HyDrawContext* context = RenderPassMgr_Get(4);
    HyCamera* camera = context != nullptr ? context->GetCamera() : nullptr;
    if (camera == nullptr) return 0;
    QvVector4 view;
    qvMtxTransformPoint(&view, camera->GetViewMatrixPtr(), point);
    if (view.z > 0.0f) return 0;
    const float fovy = float(camera->GetFovy());
    // Angles go to whole 16-bit units before the tangent.
    const float y = view.y / (-view.z * qvTan(QvAngle(0.5f * fovy)));
    if (!(y >= -1.0f && y <= 1.0f)) return 0;
    const float x = view.x / (-view.z * qvTan(QvAngle(fovy * camera->GetAspect() * 0.5f)));
    return x >= -1.0f && x <= 1.0f ? 1 : 0;
}
