// Kind 3: the quick zoom's view, driven by the own character's pose (1
// stepping out, 2 holding, 3 stepping back).
#include <cmath>

#include "framework/app/screen_mode.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/zoom/zoom_views.h"
#include "game/stage/scene_fx/scene_effect_ctrl.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

// Runs the quick zoom as a phase machine stepped by Update and steered by the own character's
// pose. The eye first follows its default place for the first step, then Aim fixes the aim point,
// times, target angle and screen pixel that the later phases read. Pose 2 starts the blur and
// leads through fade-in, narrowing and sway, while pose 3 ends the view from phase 2 on. After
// EndZoom the eye goes on following at the standard view angle.
constexpr float kFirstStep = 10.0f;
constexpr float kAheadDistance = 150.0f;

// Where the line from g to p enters the box of half-size (hw, hh) around p,
// the edges tried in turn; false when it crosses none.
bool EnterBox(float gx, float gy, float px, float py, float hw, float hh, float* x, float* y) {
    // Since p is the box's centre, a line that starts outside crosses the outline just once, so
    // the order in which the edges are tried does not matter. A start inside the box gives false.
    const float dx = px - gx, dy = py - gy;
    for (float side : {-1.0f, 1.0f}) {
        const float ex = px + side * hw;
        // A vertical line never meets the side edges, and this also keeps the division from a zero
        // dx.
        if (dx != 0.0f) {
            const float t = (ex - gx) / dx, cy = gy + t * dy;
            if (t >= 0.0f && t <= 1.0f && std::fabs(cy - py) <= hh) {
                *x = ex;
                *y = cy;
                return true;
            }
        }
        const float ey = py + side * hh;
        if (dy != 0.0f) {
            const float t = (ey - gy) / dy, cx = gx + t * dx;
            if (t >= 0.0f && t <= 1.0f && std::fabs(cx - px) <= hw) {
                *x = cx;
                *y = ey;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TCamStateQuickZoom::TCamStateQuickZoom(TCamera* owner) : TCamStateZoomBase(owner, 3) {}

void TCamStateQuickZoom::EyeFollow() {
    const CZp* own = GetOwnChara();
    QvVector4 e, current, eye;
    GetDefaultEye(&e, 2);
    // A positive reach moves the eye toward the saved target, a negative one away from it: 10 in
    // during pose 2, 28 back otherwise, also without an own character.
    const float reach = own != nullptr && own->GetPoseKind() == 2 ? 10.0f : -28.0f;
    e = CamVec::Add(e, CamVec::Scale(CamVec::Normalize(CamVec::Sub(m_savedTarget, e)), reach));
    GetEye(&current);
    StepToward(&eye, &current, &e, 0.25f);
    ApplyEyeTarget(&eye, &m_savedTarget, 0);
}

void TCamStateQuickZoom::Aim() {
    QvVector4 eye, target;
    GetDefaultEye(&eye, 2);
    GetDefaultTarget(&target, 0, 1, 3);
    m_zoomType = ZoomRangeLevel(&eye, &target);
    TakeTimes(m_zoomType);
    // Must follow TakeTimes, which loads m_zoomTime; ZoomMove counts this timer down.
    m_timer = m_zoomTime;

    const CZp* looked = GetPlayerChara(GetTargetPlayer());
    const QvVector4 origin = CamVec::Make(0, 0, 0);
    // Stays the aim when there is no looked-at character.
    m_aim = CamVec::Make(0, 1000000.0f, 0);
    if (looked != nullptr) looked->LocalToWorld(&m_aim, &origin);
    m_targetAngle = TargetAngleFor(m_aim);

    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    const float width = float(w), height = float(h);
    HyCamera* camera = GetGameCamera();
    float px = 0.0f, py = 0.0f;
    const bool visible = ProjectToWindow(m_aim, &px, &py);
    if (!visible) {
        if (camera != nullptr) {
            const QvVector4 e = *camera->GetPositionPtr();
            const QvVector4 line = CamVec::Normalize(CamVec::Sub(*camera->GetTargetPtr(), e));
            m_aim = CamVec::Add(e, CamVec::Scale(line, kAheadDistance));
        }
        // The aim has moved, so the angle is taken again: at 150 from the eye it is atan(25 /
        // 150), about 9.5 degrees.
        m_targetAngle = TargetAngleFor(m_aim);
        m_screenX = int32_t(width / 2.0f);
        m_screenY = int32_t(height / 2.0f);
        return;
    }
    int32_t gx = 0, gy = 0;
    if (const CZp* own = GetOwnChara()) own->GetRouteState(&gx, &gy);
    float x = px, y = py;
    // A route point near the character on both axes aims at the character's own pixel; a farther
    // one aims at the edge of a box half as large. In a 1280 by 720 window, route point (100, 360)
    // and character (640, 360) are 540 apart, over the limit of 80, so the aim becomes (600, 360).
    if (std::fabs(float(gx) - px) >= width / 16.0f || std::fabs(float(gy) - py) >= height / 8.0f) {
        if (!EnterBox(float(gx), float(gy), px, py, width / 32.0f, height / 16.0f, &x, &y)) {
            x = width / 2.0f;
            y = height / 2.0f;
        }
    }
    m_screenX = int32_t(x);
    m_screenY = int32_t(y);
}

void TCamStateQuickZoom::EndZoom() {
    TCameraHandle::SetFovy(TCamera::kStandardFovy);
    SetCameraFlags(~CAM_FLAG_NO_FOVY, 0);
    // Update has no case for phase 6, so only EyeFollow runs from here on.
    m_zoomPhase = 6;
}

void TCamStateQuickZoom::Update() {
    const float q = FrameStep();
    const CZp* own = GetOwnChara();
    const int32_t pose = own != nullptr ? own->GetPoseKind() : 0;
    const int32_t phase = m_zoomPhase;
    switch (phase) {
        case 0:
            StartStep();
            m_timer = kFirstStep;
            m_zoomPhase = 1;
            [[fallthrough]];
        case 1:
            // Refreshed only during the first step; later phases keep looking at this held point.
            GetTarget(&m_savedTarget);
            EyeFollow();
            if (m_timer <= 0.0f) {
                Aim();
                m_zoomPhase = 2;
            }
            m_timer -= q;
            break;
        case 2:
            EyeFollow();
            if (pose == 2) {
                if (m_primary != 0) StartBlur();
                // Makes FadeIn complete on its first call, so phase 3 lasts one frame.
                m_elapsed = m_fadeTime;
                m_zoomPhase = 3;
            } else if (pose == 3) {
                EndZoom();
            }
            break;
        case 3:
            EyeFollow();
            if (FadeIn(q)) m_zoomPhase = 4;
            break;
        case 4:
            // No EyeFollow here or in the sway: it would put back the saved target and undo the
            // turn that keeps the aimed pixel.
            if (ZoomMove(q)) m_zoomPhase = 5;
            break;
        case 5:
            if (Sway(q) && pose == 3) EndZoom();
            break;
        default:
            EyeFollow();
            break;
    }
    // Tests the phase the frame began with, so the blur is also stopped when phase 5 has just
    // ended the zoom.
    if (phase >= 3 && phase <= 5 && pose == 3) {
        if (m_primary != 0) TSceneEffectCtrl::Stop(Blur());
        EndZoom();
    }
}
