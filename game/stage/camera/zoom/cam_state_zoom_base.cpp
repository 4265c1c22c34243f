// What both zoom views share: start, aim, fade-in, the narrowing move that
// keeps the aimed pixel, the sway and the target angle.
#include <algorithm>
#include <cmath>

#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "game/collision/hit_shape/screen_ray.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/zoom/zoom_views.h"
#include "game/stage/scene_fx/scene_effect_ctrl.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/objects/camera/hy_camera.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr float kMusicLevel = 0.8f;
constexpr float kSwayUnitsPerDegree = 182.04443f;
constexpr int kTurnPasses = 3;

float SinDegrees(float degrees) { return qvSin(QvAngle(degrees * kSwayUnitsPerDegree)); }

float Dot(const QvVector4& a, const QvVector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
QvVector4 Cross(const QvVector4& a, const QvVector4& b) {
    return CamVec::Make(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// v turned by the rotation that takes unit vector from onto unit vector to.
QvVector4 Rotate(const QvVector4& v, const QvVector4& from, const QvVector4& to) {
    const QvVector4 axis = Cross(from, to);
    const float s = CamVec::Length(axis), c = Dot(from, to);
    if (s <= 0.0f) return v;
    const QvVector4 k = CamVec::Scale(axis, 1.0f / s);
    const QvVector4 turned = CamVec::Add(CamVec::Scale(v, c), CamVec::Scale(Cross(k, v), s));
    return CamVec::Add(turned, CamVec::Scale(k, Dot(k, v) * (1.0f - c)));
}

void ScreenSize(float* width, float* height) {
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    *width = float(std::max(w, 1));
    *height = float(std::max(h, 1));
}

}  // namespace

TCamStateZoomBase::TCamStateZoomBase(TCamera* owner, int32_t kind) : TCameraState(owner, kind) {
    const int32_t slot = GetSlot();
    m_savedPlayer = GetTargetPlayer();
    if (TZoomCtrl::IsLocked(slot) != 0) SetTargetPlayer(TZoomCtrl::GetTargetChara(slot));
    m_primary = slot == 0 ? 1 : 0;
    if (m_primary != 0) SoundSetBgmVolume(kMusicLevel);
    if (HyCamera* camera = GetGameCamera()) {
        m_distance = CamVec::Distance(*camera->GetPositionPtr(), *camera->GetTargetPtr());
    }
}

TCamStateZoomBase::~TCamStateZoomBase() {
    TCameraHandle::SetFovy(TCamera::kStandardFovy);
    SetCameraFlags(~CAM_FLAG_NO_FOVY, 0);
    if (m_primary != 0) {
        SoundSetBgmVolume(kMusicLevel);
        if (m_timer > 0.0f) TSceneEffectCtrl::Stop(Blur());
    }
    SetTargetPlayer(m_savedPlayer);
}

TSceneEffectCtrl* TCamStateZoomBase::Blur() {
    return g_CtrlGenerate != nullptr ? g_CtrlGenerate->sceneEffect : nullptr;
}

void TCamStateZoomBase::StartBlur() const {
    float width, height;
    ScreenSize(&width, &height);
    TSceneEffectCtrl::StartDepthBlur(Blur());
    TSceneEffectCtrl::SetFocusPoint(Blur(), float(m_screenX) / width, 1.0f - float(m_screenY) / height);
    TSceneEffectCtrl::SetFocus(Blur(), 0.0f);
}

void TCamStateZoomBase::StartStep() {
    TCameraHandle::SetFovy(TCamera::kStandardFovy);
    SetCameraFlags(~0u, CAM_FLAG_NO_FOVY);
    if (m_primary != 0) SoundPlaySe(kStartCue);
    StartOnce();
}

void TCamStateZoomBase::AimUpdate() {
    const int32_t slot = GetSlot();
    HyCamera* camera = GetGameCamera();
    if (TZoomCtrl::IsLocked(slot) == 0 || camera == nullptr) return;
    const int32_t locked = TZoomCtrl::GetTargetChara(slot);
    QvVector4 p;
    GetDefaultTarget(&p, 0, 1, locked);
    // The default target is still taken for the last target the handle
    // keeps. A mission's view that looks at the scene's point keeps that
    // point in the window's middle: the zoom narrows onto the locked
    // character, not onto it (the rival off the middle left the narrowed view).
    if (TargetsTheScenePoint()) GetPlayerTarget(&p, 0, 1, locked);
    PointToWorld(&p);
    float x = 0.0f, y = 0.0f;
    if (ProjectToWindow(p, &x, &y)) m_screenX = int32_t(x);
}

bool TCamStateZoomBase::ProjectToWindow(const QvVector4& world, float* x, float* y) const {
    QvVector4 point = world;
    point.w = 1.0f;
    int32_t px = 0, py = 0;
    if (ProjectToScreen(&px, &py, GetGameCamera(), &point) == 0) return false;
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    *x = float(px);
    *y = float(py);
    return px >= 0 && px <= w && py >= 0 && py <= h;
}

bool TCamStateZoomBase::FadeIn(float q) {
    if (m_primary != 0) {
        float width, height;
        ScreenSize(&width, &height);
        TSceneEffectCtrl::SetFocusPoint(Blur(), float(m_screenX) / width, 1.0f - float(m_screenY) / height);
        TSceneEffectCtrl::SetFocus(Blur(), m_fadeTime > 0.0f ? std::min(m_elapsed / m_fadeTime, 1.0f) : 1.0f);
    }
    if (m_elapsed >= m_fadeTime) {
        if (m_primary != 0) {
            TSceneEffectCtrl::BeginFadeOut(Blur());
            SoundPlaySe(kHoldCue);
        }
        return true;
    }
    m_elapsed += q;
    return false;
}

bool TCamStateZoomBase::ZoomMove(float q) {
    HyCamera* camera = GetGameCamera();
    if (camera == nullptr) return true;
    // A zoom time not above 0 narrows at once.
    const float rate = m_zoomTime > 0.0f ? float(TCamera::kStandardFovy - m_targetAngle) / m_zoomTime : 0.0f;
    const float sx = float(m_screenX), sy = float(m_screenY);
    QvVector4 point, before, after;
    Camera::ScreenRay(&point, &before, sx, sy, GetGameScreen(), camera);
    m_timer = m_zoomTime > 0.0f ? m_timer - q : 0.0f;
    const int32_t angle = m_timer > 0.0f ? camera->GetFovy() - int32_t(rate * q) : m_targetAngle;
    camera->SetFovy(QvAngle(angle));
    // The view turns by the rotation that takes the narrowed ray back onto
    // the old one (to first order the target moves by the old ray less the
    // new one, both at the first distance), so the aimed point stays on its
    // pixel; the camera keeps its up vector, so a few passes take up what
    // that leaves.
    const QvVector4 eye = *camera->GetPositionPtr();
    for (int pass = 0; pass < kTurnPasses; ++pass) {
        Camera::ScreenRay(&point, &after, sx, sy, GetGameScreen(), camera);
        const QvVector4 view = CamVec::Sub(*camera->GetTargetPtr(), eye);
        camera->SetTarget(CamVec::AsVec(CamVec::Add(eye, Rotate(view, after, before))));
    }
    if (m_timer > 0.0f) return false;
    m_timer = m_swayTime;
    return true;
}

float TCamStateZoomBase::SwayAmplitude() const {
    if (m_swayTime <= 0.0f) return kSwayFloor;
    return std::max((1.0f - m_swayAngle / (3.0f * m_swayTime)) * kSwayStart, kSwayFloor);
}

bool TCamStateZoomBase::Sway(float q) {
    if (m_timer <= 0.0f) return true;
    const float a = SwayAmplitude();
    const float next = m_swayAngle + 3.0f * q;
    const float dx = 2.0f * a * (SinDegrees(2.0f * next) - SinDegrees(2.0f * m_swayAngle));
    const float dy = 2.0f * a * (SinDegrees(3.0f * next) - SinDegrees(3.0f * m_swayAngle));
    if (HyCamera* camera = GetGameCamera()) camera->MoveLocalXYZ(dx, dy, 0.0f);
    m_swayAngle = next;
    m_timer -= q;
    return false;
}

int32_t TCamStateZoomBase::TargetAngleFor(const QvVector4& world) const {
    const HyCamera* camera = GetGameCamera();
    if (camera == nullptr) return TCamera::kStandardFovy;
    const float d = CamVec::Distance(*camera->GetPositionPtr(), world);
    return d > 0.0f ? qvAtan(25.0f / d) : 0x4000;
}

void TCamStateZoomBase::TakeTimes(int32_t t) {
    const CZp* own = GetOwnChara();
    const float* times = own != nullptr ? own->GetZoomParams(t) : nullptr;
    m_fadeTime = times != nullptr ? times[1] : 0.0f;
    m_zoomTime = times != nullptr ? times[2] : 0.0f;
    m_swayTime = times != nullptr ? times[3] : 0.0f;
}
