// The desert pump.
#include "game/gimmick/pump/gim_pump.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs a pump that serves as cover, takes damage and blows up once. Main loads the intact model in
// one call and the colliders in the next, then hands over to React on every call. React compares
// the hit points before and after the hits to pick the damage model, start the smoke or call
// Explode. Explode swaps model, colliders and hide type for those of the wreck and gives the
// motion an end frame, which sets Main's frame counter moving.
constexpr uint32_t kPumpParamBytes = 4;
constexpr int32_t kPumpSmokeItem = 5;
constexpr int32_t kPumpBlastItem = 18;
constexpr int32_t kPumpFireItem = 0;
constexpr float kPumpSmokeRise = 10.0f;
constexpr int32_t kPumpWreckHideType = 1;
constexpr int32_t kPumpLightSet = 3;

// Identity, translated by the point, turned Z-Y-X by the angles.
void PumpWorldMatrix(QvMatrix* out, const QvVector4& at, int32_t x, int32_t y, int32_t z) {
    qvMtxTranslateXYZ(out, &kQvMtxIdentity, at.x, at.y, at.z);
    qvMtxRotateZYXSelf(out, QvAngle(x), QvAngle(y), QvAngle(z));
}

}  // namespace

CGimPump::CGimPump(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimHideBase(parent, root, record) {
    m_type = GIM_TYPE_PUMP;
    m_bank = kBank;
    m_lightPass = 0;
    m_drawObj = nullptr;
    const uint8_t* parameters = TakeRecord(2, kPumpParamBytes);
    if (TakePlacement() == 0) return;
    if (TakeHideRecord() == 0 || parameters == nullptr) {
        BecomeInert();
        return;
    }
    m_hideType = GimRecordWord(m_hideRec, GIM_HIDE_TYPE);
    // A hide point stored as the origin: just beside the pump.
    QvVector4* hide = reinterpret_cast<QvVector4*>(m_hideRec + GIM_HIDE_HIDE_POINT);
    // Only an exact zero in all three coordinates counts as unset; a point with a single non-zero
    // coordinate is kept. A pump at (10, 0, 5) gets the hide point (10.1, 0.1, 5.1), and the extra
    // value becomes 2 along with it.
    if (hide->x == 0.0f && hide->y == 0.0f && hide->z == 0.0f) {
        hide->x = m_pos.x + 0.1f;
        hide->y = m_pos.y + 0.1f;
        hide->z = m_pos.z + 0.1f;
        const float extra = 2.0f;
        std::memcpy(m_hideRec + GIM_HIDE_EXTRA, &extra, sizeof extra);
    }
    m_hp = m_maxHp = GimRecordWord(parameters, 0);
    // StartSmoke reads its position from this matrix, so it has to be valid before the first Draw
    // rebuilds it.
    PumpWorldMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ);
}

CGimPump::~CGimPump() {
    ReleaseAll();
    m_smoke.Clear();
}

void CGimPump::RequestBreak() {
    ReleaseAll();
    CGimHideBase::RequestBreak();
}

void CGimPump::Main() {
    if (m_placement == nullptr) return;
    switch (m_pumpState) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_GetObject(m_bank, kObjIntact);
        m_ready = 1;
        m_pumpState = 1;
        return;
    case 1:
        LoadWallColl(kCollWall, 0);
        LoadHitColl(kCollIntact);
        LoadBodyCollB(kCollIntact);
        LoadSightColl(kCollIntact, 0);
        m_pumpState = 2;
        return;
    default:
        React();
        // Both values are 0 until Explode sets the last frame, so the intact pump never advances.
        // Afterwards the frame climbs by the scaled step and is held at the last one, leaving the
        // wreck in its final pose.
        if (m_motionFrame < m_motionLast) {
            m_motionFrame += CFrameTimer::GetScaledStep();
            if (m_motionFrame > m_motionLast) m_motionFrame = m_motionLast;
        }
        return;
    }
}

void CGimPump::React() {
    // Taken before the checks, which lower m_hp; every threshold below needs both values to see a
    // crossing.
    const int32_t before = m_hp;
    const bool contact = CheckBodyHits();
    const bool shot = CheckHits(m_hitColl);
    if (!contact && !shot) return;
    if (m_hp >= 1) {
        if (!contact) SoundPlaySe(kCueHit);
        // Tenths of the maximum in whole numbers: a hit landing exactly on
        // 70 % or 30 % crosses it.
        const int64_t max = m_maxHp, was = int64_t(before) * 10, now = int64_t(m_hp) * 10;
        // Each stage is entered only by the hit that crosses its limit. With a maximum of 50,
        // going from 36 to 35 compares 360 and 350 with 350 and swaps the model; the next hit
        // starts at 350 and no longer matches. The 64-bit values keep the multiplications from
        // overflowing.
        if (was > 7 * max && now <= 7 * max) {
            m_drawObj = DataBank_GetObject(m_bank, kObjDamaged);
        } else if (was > 3 * max && now <= 3 * max) {
            m_drawObj = DataBank_GetObject(m_bank, kObjBadlyDamaged);
        }
        // The division drops the remainder: with a maximum of 51 the half is 25, so the smoke
        // starts on the step from 26 to 25. A hit that takes the last hit points skips this and
        // goes straight to Explode.
        const int32_t half = m_maxHp / 2;
        if (m_hp <= half && half < before && m_smoke.Get() == nullptr) StartSmoke();
        return;
    }
    // The wreck's colliders still report hits while m_hp stays below 1. This flag turns them into
    // a mere sound instead of another explosion.
    if (m_exploded != 0) {
        SoundPlaySe(kCueHit);
        return;
    }
    Explode();
}

void CGimPump::StartSmoke() {
    m_effectRequest = GimEffectRequest{};
    // Elements 12 to 14 are the matrix translation; the smoke starts 10 units above it.
    m_effectRequest.position = {m_matrix.m[12], m_matrix.m[13] + kPumpSmokeRise, m_matrix.m[14], 1.0f};
    m_effectRequest.bank = kBank;
    m_effectRequest.number = kPumpSmokeItem;
    m_effectRequest.life = -1.0f;
    m_smoke.Set(GimSpawnEffect(this, &m_effectRequest));
}

void CGimPump::Explode() {
    // The emitters are stopped while the handle can still find the task; after Clear there is no
    // way to reach it from here.
    if (TGimEffectTask* smoke = m_smoke.Get()) smoke->StopEmitters();
    m_smoke.Clear();
    m_drawObj = DataBank_GetObject(m_bank, kObjWreck);
    if (m_drawObj != nullptr) {
        m_drawObj->SetMotion(dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, kWreckMotion)));
        // The end frame comes from the motion just set, so SetMotion has to run first. Main and
        // Draw then play up to one frame before that end.
        m_motionLast = m_drawObj->GetEndFrameOfMotion() - 1.0f;
    }
    // Drops the intact colliders before the wreck's are loaded. The wall collider goes with them,
    // which is why the same wall item is loaded again.
    ReleaseAll();
    LoadWallColl(kCollWall, 0);
    LoadHitColl(kCollWreck);
    LoadBodyCollB(kCollWreck);
    LoadSightColl(kCollWreck, 0);
    m_hideType = kPumpWreckHideType;

    m_effectRequest = GimEffectRequest{};
    m_effectRequest.position = m_pos;
    m_effectRequest.bank = kCommonBank;
    m_effectRequest.number = kPumpBlastItem;
    m_effectRequest.life = -1.0f;
    GimSpawnEffect(this, &m_effectRequest);

    const GimBlastRecord blast{m_hitPos, 21.0f, 21.0f, 25.0f, 1.5f, 1, GetBlastDamage()};
    new TGimBlastTask(this, &blast, 3, 0, 1);

    // Reuses the request of the blast effect: only position, bank and number change, and the life
    // of -1 carries over. The blast effect sits at the pump, this one at the hit point.
    m_effectRequest.position = m_hitPos;
    m_effectRequest.bank = kBank;
    m_effectRequest.number = kPumpFireItem;
    GimSpawnEffect(this, &m_effectRequest);

    m_exploded = 1;
    SoundPlaySe(kCueExplode);
}

void CGimPump::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kPumpLightSet, float(m_lightPass), 0.0f, 0.0f);
    context->PushMatrix();
    m_drawObj->SetFrame(m_motionFrame);
    // Rebuilt on each draw, so the model follows any change of position or angles.
    PumpWorldMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ);
    context->LoadMatrix(m_matrix.m);
    DrawModel();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
