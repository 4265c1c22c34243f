// The lamp box: load, the one break, the glow's cycle and the draw.
#include "game/gimmick/sign_part/gim_sign_part4.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/sign_part/gim_sign_part_tables.h"
#include "game/gimmick/signboard/gim_signboard.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// A part adds its index to these two bases: lamp 0 takes items 78 and 84, lamp 5 takes 83 and 89.
// The ranges adjoin, so a seventh lamp would take the first broken model as its intact one.
constexpr int32_t kLampFirst = 78;
constexpr int32_t kLampBrokenFirst = 84;
constexpr int32_t kLampCollider = 580;
constexpr int32_t kLampBurstEffect = 3;
constexpr int32_t kLampBlastDamage = 50;
constexpr int32_t kLampHalfTurn = 0x7FFF;
constexpr int32_t kLampGlowTurn = 0x8000;

}  // namespace

CGimSignPart4::CGimSignPart4(CGimSignboard* owner, int32_t partIndex) : CGimSignPart(owner, partIndex, 4) {
    // A refused part returns before the owner is read, because a part without a signboard is
    // refused too.
    if (m_refused) return;
    m_maxHp = m_hp = owner->GetHp();
    m_pos = GimLampPositionOf(partIndex);
}

void CGimSignPart4::Main() {
    if (m_refused) return;
    if (m_mainState == 0) {
        m_drawObj = DataBank_NewObject(m_bank, kLampFirst + m_partIndex);
        m_glowObj = DataBank_GetObject(m_bank, kGlowFirst + m_glowIndex);
        LoadHitColl(kLampCollider);
        LoadBodyCollB(kLampCollider);
        LoadSightColl(kLampCollider, 0);
        m_ready = 1;
        m_mainState = 1;
    } else {
        UpdateParts();
        // The hit check stands first so that it still runs after the break. m_lampBroken lets
        // LampBreak run once although the hit points stay at or below zero.
        if (CheckHits(m_hitColl) && m_hp <= 0 && m_lampBroken == 0) LampBreak();
        // The timer is tested before this call's step is added below. With steps of 1, the loading
        // call leaves it at 1, the tenth call at 10, and the eleventh swaps the glow. Items run
        // 229, 230, 231, then 229 again.
        if (m_glowTimer >= kGlowFrames) {
            m_glowTimer = 0.0f;
            m_glowIndex = (m_glowIndex + 1) % kGlows;
            m_glowObj = DataBank_GetObject(m_bank, kGlowFirst + m_glowIndex);
        }
        const QvVector at{m_pos.x, m_pos.y, m_pos.z};
        qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &at);
        qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    }
    m_glowTimer += FrameStep();
}

void CGimSignPart4::LampBreak() {
    m_lampBroken = 1;
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = DataBank_NewObject(m_bank, kLampBrokenFirst + m_partIndex);
    // Main calls this before it rebuilds m_matrix, so the turned broken model shows in the same
    // frame.
    m_rotY = kLampHalfTurn;
    const QvVector4 at = MatrixOrigin();
    StartEffect(at, GIM_SIGNBOARD_BANK, kLampBurstEffect);
    StartBlast(at, 21.0f, 25.0f, 1.5f, kLampBlastDamage);
    SoundPlaySe(kCueBreak);
}

void CGimSignPart4::Draw() {
    if (m_refused || !GimMgrIsDrawEnabled() || m_visible == 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, float(m_lightPass), 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    m_drawObj->Draw();
    QvMatrix glow;
    // The glow starts from the lamp's matrix and adds a half turn about Y, so it follows the
    // lamp's place and angles.
    qvMtxRotateZYX(&glow, &m_matrix, 0, kLampGlowTurn, 0);
    context->LoadMatrix(glow.m);
    if (m_glowObj != nullptr) m_glowObj->Draw();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
