// The ray-target unit's camera helpers.
#include "framework/app/screen_mode.h"
#include "game/collision/hit_shape/screen_ray.h"
#include "game/collision/ray_target/ray_target.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"

namespace CRayTargetMgr {

int ScreenRay(QvVector4* point, QvVector4* direction, float sx, float sy, const HyScreen* screen,
              HyCamera* camera) {
    return Camera::ScreenRay(point, direction, sx, sy, screen, camera);
}

// The inverse of the gun's ray: both axes span the virtual height of 0.75
// times the width, so the pixel a point lands on shoots back through it.
int WorldToScreen(float* x, float* y, const QvVector4* point, const void*, HyCamera* camera) {
    QvVector4 v;
    qvMtxTransformPoint(&v, camera->GetViewMatrixPtr(), point);
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    const uint32_t w = uint32_t(width), h = uint32_t(height);
    const float tau = qvTan(camera->GetFovy() >> 1);
    const float l = -0.5f * float(uint32_t(0.75 * double(w))) / tau;
    *x = float(w >> 1) + v.x * l / v.z;
    *y = float(h >> 1) + l * -v.y / v.z;
    return (*x >= 0.0f && *x <= float(w) && *y >= 0.0f && *y <= float(h)) ? 1 : 0;
}

}  // namespace CRayTargetMgr
