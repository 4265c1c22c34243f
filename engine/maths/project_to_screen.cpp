/*
 * Carries a world point through the view matrix, then does the perspective divide by hand instead
 * of using a projection matrix. Both outputs are zeroed first, so a refused point leaves 0, 0.
 */
#include "engine/maths/project_to_screen.h"

#include "framework/app/screen_mode.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

constexpr float kNearestDepth = -0.01f;

// Inside the 32-bit range (and a number).
bool FitsInt32(float value) { return double(value) >= -2147483648.0 && double(value) < 2147483648.0; }

}  // namespace

int ProjectToScreen(int32_t* outX, int32_t* outY, HyCamera* camera, const QvVector4* point) {
    *outX = 0;
    *outY = 0;
    const QvMatrix* view = camera != nullptr ? camera->GetViewMatrixPtr() : nullptr;
    if (view == nullptr) return 0;
    int32_t width = 0;
    int32_t height = 0;
    ScreenModeGetSize(&width, &height);
    const int32_t m = int32_t(0.75f * float(width));
    QvVector4 v;
    qvMtxTransformPoint(&v, view, point);
    // Points in view have negative z here. Writing the test negated also turns away a z that is
    // not a number.
    if (!(v.z < kNearestDepth)) return 0;
    const float t = qvTan(camera->GetFovy() / 2);
    const float x = 0.5f * (float(width) - float(m) * v.x / (t * v.z));
    const float y = 0.5f * (float(height) + float(m) * v.y / (t * v.z));
    if (!FitsInt32(x) || !FitsInt32(y)) return 0;
    *outX = int32_t(x);
    *outY = int32_t(y);
    return 1;
}
