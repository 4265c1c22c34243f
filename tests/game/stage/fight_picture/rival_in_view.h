// A rival in view in the frame drawn now: his chest before player 0's eye
// inside the window's middle (tests/support/flat_view.h), nothing drawn more
// than a body's depth before it (the game pass's depth). A view of the rival is
// no flat view, however plain the sky or wall behind him, whatever the trace
// names (it names none while the own fighter cannot shoot).
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "effects/base/view/lck_view.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/render_target/hy_target_texture.h"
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

// The depth of the frame drawn now as the "Game" pass left it: that pass
// draws into textures of its own (the window's depth buffer holds none of
// it), at the game size, which may be smaller than the window's.
class GameDepth {
public:
    // Call before the frame ends. False when the pass has no depth texture.
    bool Read(int windowWidth, int windowHeight) {
        m_winWidth = windowWidth;
        m_winHeight = windowHeight;
        RenderPassMgr_GetGameSize(&m_width, &m_height);
        const uint32_t name = HyTargetTextureName(RenderPassMgr_GetTexture2(RENDER_PASS_GAME));
        if (name == 0 || m_width <= 0 || m_height <= 0) return false;
        GLint bound = 0, width = 0, height = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        m_texWidth = width;
        m_depth.assign(size_t(width) * size_t(height), 1.0f);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (width > 0 && height > 0) glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, m_depth.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        if (width < m_width || height < m_height) m_depth.clear();
        return !m_depth.empty();
    }
    // The depth at window pixel (x, y), rows from the window's top.
    float At(double x, double y) const {
        if (m_depth.empty() || m_winWidth <= 0 || m_winHeight <= 0) return 1.0f;
        const int gx = std::clamp(int(x * m_width / m_winWidth), 0, m_width - 1);
        const int gy = std::clamp(int((m_winHeight - 1 - y) * m_height / m_winHeight), 0, m_height - 1);
        return m_depth[size_t(gy) * size_t(m_texWidth) + size_t(gx)];
    }

private:
    std::vector<float> m_depth;
    int m_width = 0, m_height = 0, m_texWidth = 0, m_winWidth = 0, m_winHeight = 0;
};

// A world point as drawn in the frame now (call before the frame ends: the
// back buffer holds its picture and depth): true when it stands before the
// eye where a target shows (the window's middle, or its middle columns below
// its half: FlatView::Shows) and nothing is drawn more than a body's depth
// before it at its pixel.
inline bool PointShowsInTheMiddle(const QvVector4& point, const GameDepth& depth, int width, int height) {
    HyCamera* camera = GetPlayerCamera(0);
    const HyDrawContext* pass = RenderPassMgr_Get(RENDER_PASS_GAME);
    if (camera == nullptr || camera->GetViewMatrixPtr() == nullptr || pass == nullptr || pass->GetView() == nullptr)
        return false;
    const QvVector4 at{point.x, point.y, point.z, 1.0f};
    QvVector4 v;
    qvMtxTransformPoint(&v, camera->GetViewMatrixPtr(), &at);
    if (!(v.z < -camera->GetNear())) return false;
    const float* m = pass->GetView()->projection.m;
    const double cx = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    const double cy = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    const double cw = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    if (!(cw > 0.0)) return false;
    const double x = 0.5 * (cx / cw + 1.0) * width, y = 0.5 * (1.0 - cy / cw) * height;
    if (!FlatView::Shows(x, y, width, height)) return false;
    return EyeDistance(camera, depth.At(x, y)) > -v.z - kBodyDepth;
}

// A rival's chest shows in the middle of the frame drawn now.
inline bool RivalShowsInTheMiddle(const GameDepth& depth, int width, int height) {
    for (int32_t slot = 1; slot < 3; ++slot) {
        const CZp* rival = SceneRunner::Fighter(slot);
        if (rival == nullptr) continue;
        QvMatrix part;
        rival->GetPartMatrix(&part, 0);
        if (PointShowsInTheMiddle({part.m[12], part.m[13], part.m[14], 1.0f}, depth, width, height)) return true;
    }
    return false;
}

inline bool RivalShowsInTheMiddle(int width, int height) {
    GameDepth depth;
    depth.Read(width, height);
    return RivalShowsInTheMiddle(depth, width, height);
}

}  // namespace RivalInView
