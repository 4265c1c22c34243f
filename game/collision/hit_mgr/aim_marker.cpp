// The debug aim marker: two ellipses facing along the shot's ray.
#include "game/collision/angle/game_angle.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/hit_shape/screen_ray.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/shape/hy_shape.h"

namespace {

// The direction taken as the marker's unturned facing; the rotation below is measured from it.
const QvVector4 kForward = {0.0f, 0.0f, -1.0f, 1.0f};

}  // namespace

// Puts the marker at the point ScreenRay gives for (x, y) and turns it to the ray's direction.
// Nothing is drawn without a current context that has a camera.
void CHitMgr::DrawAimMarker(float x, float y) {
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (context == nullptr || context->GetCamera() == nullptr) return;
    QvVector4 point, direction;
    Camera::ScreenRay(&point, &direction, x, y, context->GetScreen(), context->GetCamera());
    QvQuaternion rotation;
    Math::RotationBetween(&rotation, &kForward, &direction);

    QvMatrix* top = context->PushMatrix();
    // A failed push leaves nothing to pop, so this return must skip PopMatrix.
    if (top == nullptr) return;
    QvMatrix placed, turn, m;
    const QvVector at = {point.x, point.y, point.z};
    qvMtxTranslate(&placed, top, &at);
    qvQuatToMatrix(&turn, &rotation);
    // Factor order matters: the turn is multiplied onto the finished translation, and swapping the
    // two gives a different placement.
    qvMtxMultiply(&m, &placed, &turn);
    context->LoadMatrix(m.m);
    const HyEllipseRecord outer = {0.4f, 0.4f, 0x80808080u, 0.0f, 0.0f, 0u, 24};
    const HyEllipseRecord inner = {0.1f, 0.1f, 0x80a0a0a0u, 0.0f, 0.0f, 0u, 24};
    HyDrawEllipse(&outer, 0);
    HyDrawEllipse(&inner, 0);
    context->PopMatrix();
}
