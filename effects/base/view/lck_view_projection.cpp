// The view's screen mappings: the sphere test of the culling and the world
// point to pixel projection.
#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_view.h"

int32_t LckView::IsSphereVisible(const LckVec3* centre, float radius, float* outX, float* outY) {
    if (m_camera == nullptr) return 0;
    const float w = float(screenWidth), h = float(screenHeight);
    // The half angle in whole angle units, as the data was tuned with.
    const float k = h / (2.0f * LckTan16(m_camera->viewAngle / 2));
    LckVec3 p = {};
    LckVecTransform(&p, m_camera->ViewMatrix(), centre);
    const float d = p.z - radius;
    if (d == 0.0f) return 0;
    const float s = -1.0f / d;
    const float y0 = (p.y - radius) * (-k * s) + h / 2.0f;
    const float y1 = (p.y + radius) * (-k * s) + h / 2.0f;
    if (y0 < 0.0f || y1 > h) return 0;
    const float x0 = (p.x + radius) * (k * s) + w / 2.0f;
    const float x1 = (p.x - radius) * (k * s) + w / 2.0f;
    if (x0 < 0.0f || x1 > w) return 0;
    if (outX != nullptr) *outX = w / 2.0f + p.x * k * s;
    if (outY != nullptr) *outY = h / 2.0f - p.y * k * s;
    return 1;
}

int32_t LckWorldToScreen(const LckVec3* point, float* outX, float* outY) {
    LckView* view = LckGetCurrentView();
    if (view == nullptr || point == nullptr) return 0;
    LckVec3 e = *point;
    const LckMatrix* m = view->GetMatrix();
    if (m != nullptr) LckVecTransform(&e, m, point);
    // The full projection, divided by its w: the clip depth is no distance
    // under the library's projection (its near plane maps to -1).
    const float* p = view->projection.m;
    const float cx = p[0] * e.x + p[4] * e.y + p[8] * e.z + p[12];
    const float cy = p[1] * e.x + p[5] * e.y + p[9] * e.z + p[13];
    const float cw = p[3] * e.x + p[7] * e.y + p[11] * e.z + p[15];
    if (cw == 0.0f) return 0;
    const float w2 = float(view->screenWidth / 2), h2 = float(view->screenHeight / 2);
    if (outX != nullptr) *outX = cx / cw * w2 + w2;
    if (outY != nullptr) *outY = -(cy / cw) * h2 + h2;
    return 1;
}
