// The Hong Kong background wall: load, the view test, the removal count
// and the translucent draws.
#include "game/gimmick/hk_bg_wall/gim_hk_bg_wall.h"

#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/see_through/gim_see_through_draw.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Places a two-part wall, loads its objects and colliders over the first frames, then fades each
// part on its own when it lies between the first player's character and camera. Main steps
// m_wallState from objects to colliders to the running state, which calls ViewTest and CountDown
// each frame. ViewTest leaves its results in m_seeThroughAlpha and m_alpha2, and Draw hands each
// to DrawObject with the matching object. If the placement or parameter record is not taken, the
// constructor stops before SetUp, and Main does nothing while m_wallParams is null.
constexpr int32_t kHKWallWallBank = 470;

// Objects and collider items of the two variants.
struct HKWallRow {
    int32_t object, collider, object2, collider2;
};
constexpr HKWallRow kHKWallRows[2] = {{73, 574, 239, 650}, {77, 576, 240, 651}};

}  // namespace

CGimHKBgWall::CGimHKBgWall(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    m_type = GIM_TYPE_HK_BG_WALL;
    m_bank = kHKWallWallBank;
    m_damageable = 0;
    if (TakePlacement() == 0) return;
    m_wallParams = TakeRecord(1, GIM_HK_BG_WALL_PARAM_BYTES);
    if (m_wallParams == nullptr) {
        BecomeInert();
        return;
    }
    SetUp();
}

CGimHKBgWall::~CGimHKBgWall() {
    ReleaseAll();
    // m_wallColl2 is this class's own member, loaded through LoadWallCollTo, so it is released
    // here beside ReleaseAll.
    ReleaseWallCollAt(&m_wallColl2);
    // Both objects are the bank's own.
    m_drawObj = nullptr;
    m_drawObj2 = nullptr;
}

void CGimHKBgWall::SetUp() {
    m_removeTimer = kRemoveFrames;
    m_wallState = 0;
    m_drawObj = nullptr;
    m_seeThroughAlpha = 1.0f;
    m_alpha2 = 1.0f;
    m_lightPass = 0;
    m_hp = m_maxHp = GimRecordWord(m_wallParams, 0);
}

void CGimHKBgWall::Main() {
    if (m_wallParams == nullptr) return;
    // Only a variant word of 1 picks the second row; a 5, say, falls back to row 0, so the index
    // stays in range.
    const HKWallRow& row = kHKWallRows[GimRecordWord(m_wallParams, 4) == 1 ? 1 : 0];
    switch (m_wallState) {
    case 0:
        if (CheckDataReady() == 2) {
            m_drawObj = DataBank_GetObject(m_bank, row.object);
            m_drawObj2 = DataBank_GetObject(m_bank, row.object2);
            m_ready = 1;
            m_wallState = 1;
        }
        break;
    case 1:
        LoadWallColl(row.collider, 0);
        LoadWallCollTo(row.collider2, &m_wallColl2, 0);
        m_wallState = 2;
        break;
    default:
        ViewTest();
        CountDown();
        break;
    }
}

void CGimHKBgWall::ViewTest() {
    HyCamera* camera = GetPlayerCamera0();
    const CZp* chara = CCharaMgr::GetPlayerChara(0);
    if (camera == nullptr || chara == nullptr) return;
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 target;
    chara->LocalToWorld(&target, &origin);
    const QvVector4 eye = *camera->GetPositionPtr();
    const float dx = eye.x - target.x, dy = eye.y - target.y, dz = eye.z - target.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With eye and target at the same point the length is 0; inv then stays 0 and the ray gets a
    // zero direction instead of a division by zero.
    const float inv = len > 0.0f ? 1.0f / len : 0.0f;
    const SCollSegment line{target, eye};
    m_seeThroughAlpha = m_wallColl != nullptr && m_wallColl->TestSegment(&line) != 0 ? kSeeThroughAlpha : 1.0f;
    const SHitRay ray{target, {dx * inv, dy * inv, dz * inv, 0.0f}};
    // The first collider is tested with the bounded segment, this one with a ray tried through
    // both TestRay and TestRayBack; a hit from either fades the second object.
    const bool crossed = m_wallColl2 != nullptr && (m_wallColl2->TestRay(&ray) != 0 || m_wallColl2->TestRayBack(&ray) != 0);
    m_alpha2 = crossed ? kSeeThroughAlpha : 1.0f;
}

void CGimHKBgWall::CountDown() {
    // Tests the placed hit points in the record, not m_hp, so a later change of m_hp cannot start
    // the countdown.
    if (GimRecordWord(m_wallParams, 0) > 0) {
        m_state = 0;
        return;
    }
    m_removeTimer -= 1.0f;
    // Steps of 1 down from 360 are exact in float, so the 360th call lands on 0.0 and the equality
    // test holds. A fractional step could jump past it.
    if (m_removeTimer == 0.0f) {
        m_state = 3;
        RequestBreak();
    } else {
        m_state = 2;
    }
}

void CGimHKBgWall::DrawObject(HyObject* object, float alpha) {
    if (object == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    const QvVector at{m_pos.x, m_pos.y, m_pos.z};
    qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &at);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    qvMtxScale(&m_matrix, &m_matrix, m_scale.x, m_scale.y, m_scale.z);
    context->LoadMatrix(m_matrix.m);
    if (alpha >= 1.0f) object->Draw();
    else GimDrawSeeThrough(context, object, alpha, false);
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}

void CGimHKBgWall::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0) return;
    DrawObject(m_drawObj, m_seeThroughAlpha);
    DrawObject(m_drawObj2, m_alpha2);
}
