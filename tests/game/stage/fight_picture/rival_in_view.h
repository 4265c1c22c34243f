// A rival in view in the frame drawn now: his chest before player 0's eye
// inside the window's middle (tests/support/flat_view.h), nothing drawn more
// than a body's depth before it (the depth buffer). A view of the rival is
// no flat view, however plain the sky or wall behind him, whatever the trace
// names (it names none while the own fighter cannot shoot).
#pragma once

#include <GL/gl.h>

#include "effects/base/view/lck_view.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/support/flat_view.h"
#include "tests/support/scene_runner.h"

namespace RivalInView {

// A body's depth before the chest.
constexpr float kBodyDepth = 6.0f;

// The distance along the view of a depth-buffer value of the camera's frame.
inline double EyeDistance(const HyCamera* camera, double depth) {
    const double n = camera->GetNear(), f = camera->GetFar();
    return 2.0 * f * n / (f + n - (2.0 * depth - 1.0) * (f - n));
}

// Call before the frame ends (the back buffer holds its picture and depth).
inline bool RivalShowsInTheMiddle(int width, int height) {
    HyCamera* camera = GetPlayerCamera(0);
    const HyDrawContext* pass = RenderPassMgr_Get(RENDER_PASS_GAME);
    if (camera == nullptr || camera->GetViewMatrixPtr() == nullptr || pass == nullptr || pass->GetView() == nullptr)
        return false;
    for (int32_t slot = 1; slot < 3; ++slot) {
        const CZp* rival = SceneRunner::Fighter(slot);
        if (rival == nullptr) continue;
        QvMatrix part;
        rival->GetPartMatrix(&part, 0);
        const QvVector4 chest{part.m[12], part.m[13], part.m[14], 1.0f};
        QvVector4 v;
        qvMtxTransformPoint(&v, camera->GetViewMatrixPtr(), &chest);
        if (!(v.z < -camera->GetNear())) continue;
        const float* m = pass->GetView()->projection.m;
        const double cx = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
        const double cy = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
        const double cw = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        if (!(cw > 0.0)) continue;
        const double x = 0.5 * (cx / cw + 1.0) * width, y = 0.5 * (1.0 - cy / cw) * height;
        if (!FlatView::InMiddle(x, y, width, height)) continue;
        float d = 1.0f;
        glReadPixels(int(x), height - 1 - int(y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        if (EyeDistance(camera, d) > -v.z - kBodyDepth) return true;
    }
    return false;
}

}  // namespace RivalInView
