/*
 * Answers culling questions about a matrix by its translation alone, m[12] to m[14], using the
 * current view or its camera. Any scale in the matrix is ignored, so the radius must already
 * include it.
 */
#include "effects/base/view/lck_view_cull.h"

#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"

int32_t LckIsOutsideView(const LckMatrix* m, float radius) {
    LckView* view = LckGetCurrentView();
    if (view == nullptr || m == nullptr) return 0;
    const LckVec3 centre = {m->m[12], m->m[13], m->m[14], 1.0f};
    return view->IsSphereVisible(&centre, radius, nullptr, nullptr) != 0 ? 0 : 1;
}

float LckCameraDistanceSq(const LckMatrix* m) {
    const LckCamera* camera = LckCurrentCamera();
    if (camera == nullptr || m == nullptr) return 0.0f;
    LckVec3 eye;
    camera->GetEye(&eye);
    const float dx = m->m[12] - eye.x, dy = m->m[13] - eye.y, dz = m->m[14] - eye.z;
    // No root is taken, so compare with squared limits: an offset of (3, 4, 0) gives 25.
    return dx * dx + dy * dy + dz * dz;
}
