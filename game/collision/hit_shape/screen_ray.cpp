// The ray through a screen pixel.
#include "game/collision/hit_shape/screen_ray.h"

#include <cstdint>

#include "framework/app/screen_mode.h"
#include "game/collision/geometry/vec4_ops.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/camera/hy_camera.h"

namespace Camera {

int ScreenRay(QvVector4* point, QvVector4* direction, float sx, float sy, const HyScreen*,
              HyCamera* camera) {
    const float f = qvViewGetScreenFactor();
    // Half the vertical view angle; its tangent sets how far the viewing plane lies from the eye.
    const float tau = qvTan(camera->GetFovy() >> 1);
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    const uint32_t w = uint32_t(width), h = uint32_t(height);
    // A width of 1920 gives 1440, whatever the real height is.
    const uint32_t virtualHeight = uint32_t(0.75 * double(w));
    // Screen y grows downwards and view y upwards, hence the negated divisor. At 1920 x 1080 the
    // centre pixel gives x = y = 0, and the top edge gives y = 1080 / 1440 * f = 0.75 f.
    const QvVector4 view = {
        (sx / (0.5f * float(w)) - 1.0f) * (float(w) / float(virtualHeight)) * f,
        (sy / -(0.5f * float(h)) + 1.0f) * (float(h) / float(virtualHeight)) * f, -f / tau, 1.0f};
    QvMatrix toWorld;
    qvMtxInverse(&toWorld, camera->GetViewMatrixPtr());
    qvMtxTransformPoint(point, &toWorld, &view);
    *direction = Vec4Ops::Normalise(Vec4Ops::Sub(*point, *camera->GetPositionPtr()));
    // Set after normalising, so it does not affect the unit length of x, y and z.
    direction->w = 1.0f;
    return 1;
}

}  // namespace Camera
