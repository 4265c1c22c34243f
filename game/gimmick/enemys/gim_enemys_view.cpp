// The enemy crowd's presentation: the camera's look point, the direction
// markers of the mission display, one drawing call for every member on
// screen and the warning markers of members about to fire.
#include "engine/maths/project_to_screen.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/geometry/pl_geom.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/mission/tc_spr_set.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Shows the squad and steers the camera towards it. PublishLookPoint passes the scene the nearest
// member's position and a smoothed copy of it. Draw handles the direction markers before
// DrawSquad, so they go by the visible count of an earlier drawing. DrawSquad packs the members on
// screen into arrays for one model call, then draws the markers that MarkerLookOf derives from the
// shot timers.
constexpr float kLookSide = 50.0f, kLookNear = 5.0f, kLookDrumSide = 10.0f;
constexpr float kLookHeight = 10.0f;
constexpr float kLookGlide = 0.1f;
constexpr float kMarkerWindow = 90.0f, kMarkerNear = 50.0f;
constexpr float kScreenMargin = 0.1f;
constexpr int32_t kViewSceneRunning = 2;
constexpr int32_t kLightSet = 1;

QvVector4 PlayerPosition(const CZp* player) {
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 at{};
    player->LocalToWorld(&at, &origin);
    return at;
}

}  // namespace

void CGimEnemys::PublishLookPoint() {
    const CZp* player = CCharaMgr::GetPlayerChara(0);
    if (player == nullptr) return;
    const QvVector4 p = PlayerPosition(player);
    // Members count within 50 units of the player along z. On a base gimmick one side shrinks, to
    // 10 at a drum or 5 in cover, and the fallback point moves to the open side. With cover side 1
    // and the player at z 100, the window is 95 to 150 and the fallback 150.
    float low = p.z - kLookSide, high = p.z + kLookSide, fallbackZ = p.z;
    if (player->IsBaseAction()) {
        const CGimBase* base = player->GetBaseGimmick();
        if (base != nullptr && base->GetType() == GIM_TYPE_DRUM) {
            high = p.z + kLookDrumSide;
            fallbackZ = p.z - kLookSide;
        } else if (player->GetCoverSide() == 1) {
            low = p.z - kLookNear;
            fallbackZ = p.z + kLookSide;
        } else {
            high = p.z + kLookNear;
            fallbackZ = p.z - kLookSide;
        }
    }
    const SCrowdMember* best = nullptr;
    float bestDistance = 0.0f;
    for (const SCrowdMember& m : m_members) {
        if (m.active == 0) continue;
        const QvVector4 at{m.bodyMatrix.m[12], m.bodyMatrix.m[13], m.bodyMatrix.m[14], 1.0f};
        if (!(at.z > low && at.z < high)) continue;
        const float d = PlGeom::Distance(&at, &p);
        if (best == nullptr || d < bestDistance) {
            best = &m;
            bestDistance = d;
        }
    }
    QvVector4 point{p.x - kLookSide, 0.0f, fallbackZ, 1.0f};
    // A distance above 0 implies that a member was found, so best is not null here.
    if (bestDistance > 0.0f) point = {best->bodyMatrix.m[12], best->bodyMatrix.m[13], best->bodyMatrix.m[14], 1.0f};
    point.y = kLookHeight;
    SceneSetLookPos(&point.x);
    // The first call has no earlier point to glide from, so it takes the new one unchanged.
    if (m_lookFirst != 0) {
        m_lookFirst = 0;
    } else {
        const QvVector from{m_lookPoint.x, m_lookPoint.y, m_lookPoint.z}, to{point.x, point.y, point.z};
        QvVector glided;
        // A tenth of the gap is closed per call: a target 100 away is approached by 10, then by 9
        // if it stays put.
        qvVecLerp(&glided, &from, &to, kLookGlide);
        point = {glided.x, glided.y, glided.z, 1.0f};
    }
    SceneSetTargetPos(&point.x);
    m_lookPoint = point;
}

// A delay above 0 means that a shot is being timed. Within the last 90 the marker blinks, with the
// base look on even frames and the far or near look on odd ones. With a delay of 200, timer 120
// leaves 80 and gives look 1; timer 160 leaves 40 and gives look 2.
int32_t CGimEnemys::MarkerLookOf(const SCrowdMember& m) const {
    if (m.active == 0 || !(m.shotDelay > 0.0f)) return -1;
    const float left = m.shotDelay - m.shotTimer;
    if (!(left < kMarkerWindow)) return -1;
    if (m_frameCounter % 2 == 0) return 0;
    return left >= kMarkerNear ? 1 : 2;
}

void CGimEnemys::Draw() {
    if (m_visible == 0 || m_breakRequest != 0 || !GimMgrIsDrawEnabled()) return;
    if (m_squadState >= 2 && SceneGetResult() == kViewSceneRunning) ShowDirectionMarkers();
    if (m_countSwitch == nullptr || *m_countSwitch <= 0 || m_squadState < 1) return;
    DrawSquad();
}

// Without the mission display's sprite set there is nothing to point with.
void CGimEnemys::ShowDirectionMarkers() {
    TCSprSet* set = g_CtrlGenerate != nullptr ? g_CtrlGenerate->missionSprites : nullptr;
    if (set == nullptr) return;
    // With a member on screen neither marker is needed, so both are hidden.
    if (m_visibleCount > 0) {
        set->HideChild();
        set->HideChild1();
        return;
    }
    const CZp* player = CCharaMgr::GetPlayerChara(0);
    if (player == nullptr) return;
    const QvVector4 p = PlayerPosition(player);
    int32_t behind = 0, ahead = 0;
    for (const SCrowdMember& m : m_members) {
        if (m.active == 0) continue;
        if (m.drawMatrix.m[14] < p.z) {
            ++behind;
        } else {
            ++ahead;
        }
    }
    // A tie goes to the second marker, and so does a squad with no active member.
    if (behind > ahead) {
        set->ShowChild();
        set->HideChild1();
    } else {
        set->ShowChild1();
        set->HideChild();
    }
}

// The test allows a tenth of the screen beyond each edge, so a member whose centre is just outside
// is still drawn. At 1280 by 720, x may run from -128 to 1408 and y from -72 to 792.
bool CGimEnemys::OnScreen(const SCrowdMember& m) const {
    const QvVector4 at{m.drawMatrix.m[12], kLookHeight, m.drawMatrix.m[14], 1.0f};
    int32_t x = 0, y = 0;
    if (ProjectToScreen(&x, &y, GetPlayerCamera0(), &at) == 0) return false;
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    return x >= int32_t(-kScreenMargin * float(w)) && y >= int32_t(-kScreenMargin * float(h)) &&
           x <= int32_t((1.0f + kScreenMargin) * float(w)) && y <= int32_t((1.0f + kScreenMargin) * float(h));
}

void CGimEnemys::DrawSquad() {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kLightSet, 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    QvMatrix place;
    qvMtxTranslateXYZ(&place, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYX(&place, &place, m_rotX, m_rotY, m_rotZ);
    qvMtxScale(&place, &place, m_scale.x, m_scale.y, m_scale.z);
    context->LoadMatrix(place.m);
    int32_t count = 0;
    for (SCrowdMember& m : m_members) {
        if (m.active == 0) continue;
        // Set even for a member off screen; from now on PrepareShot uses the narrower spread for
        // it.
        m.seen = 1;
        if (!OnScreen(m)) continue;
        // The arrays are filled without gaps, so their index is not the member's index.
        m_bodyMatrices[count] = m.drawMatrix;
        m_muzzleMatrices[count] = m.muzzleMatrix;
        m_motions[count] = m.motion;
        m_frames[count] = m.frame;
        ++count;
    }
    m_visibleCount = count;
    if (m_crowdModel != nullptr && count > 0) m_crowdModel->DrawWithParams(m_bodyMatrices, count, m_motions, m_frames);
    for (const SCrowdMember& m : m_members) {
        const int32_t look = MarkerLookOf(m);
        if (look < 0 || m_markers[look] == nullptr) continue;
        // The marker matrix replaces the squad's placement, and the pop below restores what the
        // context held before.
        context->LoadMatrix(m.markerMatrix.m);
        m_markers[look]->Draw();
    }
    context->PopMatrix();
}
