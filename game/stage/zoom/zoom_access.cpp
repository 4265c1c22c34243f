// The zoom controllers' free accessors through the set-up task's zoom slots,
// the range level of a distance, and the players' camera modes and aims.
#include <cmath>

#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/zoom/zoom_ctrl.h"

// Static lookups for code that knows a player number but holds no controller pointer. The
// TZoomCtrl readers go through Of, which yields null for a player outside 0..2 or while no set-up
// task exists, and they then fall back to a neutral value. The camera mode and aim readers ask a
// per-player override table first and the player's camera task second, so a value set through the
// SetTest functions hides the real camera until it is withdrawn.
TZoomCtrl* TZoomCtrl::Of(int32_t player) {
    if (g_CtrlGenerate == nullptr || player < 0 || player > 2) return nullptr;
    return g_CtrlGenerate->zoomCtrls[player];
}

int32_t TZoomCtrl::GetRangeLevel(int32_t player) {
    const TZoomCtrl* z = Of(player);
    return z != nullptr ? z->m_rangeLevel : 0;
}

void TZoomCtrl::GetTargetPoint(int32_t player, QvVector4* out) {
    if (const TZoomCtrl* z = Of(player)) *out = z->m_targetPoint;
}

int32_t TZoomCtrl::IsZoomOn(int32_t player) {
    const TZoomCtrl* z = Of(player);
    return z != nullptr ? z->m_zoomOn : 0;
}

int32_t TZoomCtrl::IsZooming0() { return IsPlayerZoomActive(0); }

void* TZoomCtrl::GetTargetObject(int32_t player) {
    const TZoomCtrl* z = Of(player);
    return z != nullptr ? z->m_targetObject : nullptr;
}

// Returns the fix time still to run, not a magnification; GetRange0 gives the full fix time of the
// current range level to compare it with.
float TZoomCtrl::GetZoom0() {
    const TZoomCtrl* z = Of(0);
    return z != nullptr ? z->m_fixCountdown : 0.0f;
}

float TZoomCtrl::GetRange0() {
    const TZoomCtrl* z = Of(0);
    return z != nullptr ? z->m_fixTimes[z->m_rangeLevel] : 0.0f;
}

int32_t TZoomCtrl::IsLocked(int32_t player) {
    const TZoomCtrl* z = Of(player);
    return z != nullptr && z->m_targetType >= 1 && z->m_targetType <= 3 ? 1 : 0;
}

// Type minus one is the slot: type 2 gives slot 1. No target (0) and a gimmick (4) both give 3,
// one past the last slot, so check for 3 before indexing by the result.
int32_t TZoomCtrl::GetTargetChara(int32_t player) {
    const TZoomCtrl* z = Of(player);
    return z != nullptr && z->m_targetType >= 1 && z->m_targetType <= 3 ? z->m_targetType - 1 : 3;
}

int IsPlayerZoomActive(int32_t player) {
    const TZoomCtrl* z = TZoomCtrl::Of(player);
    return z != nullptr && z->GetHoldCounter() > 0.0f ? 1 : 0;
}

int32_t ZoomRangeLevel(const QvVector4* a, const QvVector4* b) {
    const float dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Both limits are strict: offsets of 105, 0 and 140 make exactly 175 and give level 1.
    return d < 175.0f ? 0 : (d < 250.0f ? 1 : 2);
}

namespace {

struct ZoomCameraOverride {
    // -1 lets the camera task answer; 0 is a mode that can be forced, so it can't serve as the
    // unset mark.
    int32_t mode = -1;
    bool aimSet = false;
    int32_t aimAnswer = 0;
    QvVector4 aim{0, 0, 0, 1.0f};
};
ZoomCameraOverride g_zoomCameraOverride[3];

ZoomCameraOverride* ZoomOverrideOf(int32_t player) {
    return player >= 0 && player < 3 ? &g_zoomCameraOverride[player] : nullptr;
}

}  // namespace

void SetTestPlayerCameraMode(int32_t player, int32_t mode) {
    if (ZoomCameraOverride* o = ZoomOverrideOf(player)) o->mode = mode;
}

void SetTestPlayerCameraAim(int32_t player, int32_t answer, const QvVector4& point) {
    if (ZoomCameraOverride* o = ZoomOverrideOf(player)) {
        o->aimSet = true;
        o->aimAnswer = answer;
        o->aim = point;
    }
}

void ClearTestPlayerCameraAim(int32_t player) {
    if (ZoomCameraOverride* o = ZoomOverrideOf(player)) o->aimSet = false;
}

int32_t GetPlayerCameraMode(int32_t player) {
    const ZoomCameraOverride* o = ZoomOverrideOf(player);
    if (o != nullptr && o->mode >= 0) return o->mode;
    const TCamera* camera = GetCameraTask(player);
    return camera != nullptr ? camera->GetMode() : 0;
}

int GetPlayer0CameraMode() { return GetPlayerCameraMode(0); }

int32_t GetPlayerCameraAim(int32_t player, QvVector4* out) {
    const ZoomCameraOverride* o = ZoomOverrideOf(player);
    if (o != nullptr && o->aimSet) {
        // A zero answer leaves out unwritten, so callers must test the result before using the
        // point.
        if (o->aimAnswer != 0) *out = o->aim;
        return o->aimAnswer;
    }
    const TCamera* camera = GetCameraTask(player);
    return camera != nullptr ? camera->GetZoomAim(out) : 0;
}
