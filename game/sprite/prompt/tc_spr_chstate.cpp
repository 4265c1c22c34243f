/*
 * Shows a prompt while a condition on the rival, camera and zoom holds, and keeps the cabinet
 * lamps in step with it. Main loads and builds, then tests the condition each frame and stores the
 * result in the player's timer. Draw reads that timer and the count of shown frames, so both
 * depend on Main having run.
 */
#include "game/sprite/prompt/tc_spr_chstate.h"

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/lamp/lamp.h"
#include "game/sprite/guide/rival_state.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/zoom/zoom_ctrl.h"

namespace {

constexpr int32_t kAttractNone = 9;

bool ChstateOutsideAttract() { return TAdvtsCtrl::GetCurrentStep() == kAttractNone; }

}  // namespace

TCSprChstate::TCSprChstate(MlTask* parent, const TCSprInfo* info, const int32_t* which)
    : TCSpr(parent, info), m_which(*which) {
    m_bank = SPR_HUD_BANK;
}

TCSprChstate::~TCSprChstate() {
    if (ChstateOutsideAttract()) LampSetPattern(SPR_CHSTATE_LAMP_OFF);
}

bool TCSprChstate::IsExposed() {
    const CZp* own = CCharaMgr::GetPlayerChara(0);
    if (own == nullptr) return false;
    const int32_t code = GetRivalStateCode();
    return code == 4 || code == 7 || own->IsDamaged();
}

bool TCSprChstate::IsAim() {
    if (CCharaMgr::GetPlayerChara(0) == nullptr) return false;
    const int32_t mode = GetPlayerCameraMode(1);
    // A lock alone is not enough: camera mode 2 or 3 must go with it. Otherwise the rival code or
    // a running zoom decides.
    if (TZoomCtrl::IsLocked(1) != 0 && (mode == 3 || mode == 2)) return true;
    const int32_t code = GetRivalStateCode();
    return code == 5 || code == 6 || TZoomCtrl::IsZooming0() != 0;
}

void TCSprChstate::Main() {
    if (m_step < 2) {
        LoadBankStep("void TCSprChstate::Main()", false);
        return;
    }
    if (m_step == 2) {
        if (!BuildBase(m_bank, m_which == 0 ? 42 : 41, 111, 118)) return;
        m_player.Setup(m_texList, m_scene, true, 1.0f, GetPriority());
        m_player.SetFrame(0.0f);
        m_step = 3;
        return;
    }
    // Aiming takes precedence, so the two prompts' conditions cannot hold together.
    const bool on = m_which == 0 ? IsExposed() && !IsAim() : IsAim();
    // The timer still holds the last frame's answer, so the lamps are set only on a change and not
    // every frame.
    if (on != IsOn()) {
        m_player.SetTimerOn(on ? 1 : 0);
        if (ChstateOutsideAttract()) {
            const int32_t comingOn = m_which == 0 ? SPR_CHSTATE_LAMP_EXPOSED : SPR_CHSTATE_LAMP_AIM;
            LampSetPattern(on ? comingOn : SPR_CHSTATE_LAMP_OFF);
        }
    }
    if (on) {
        ++m_shownFrames;
        m_player.Evaluate(false);
    } else {
        m_shownFrames = 0;
    }
}

void TCSprChstate::Draw() {
    if (THudMgr::IsDrawEnabled() == 0 || IsAllHidden() != 0 || m_scene == nullptr) return;
    // Stops only the drawing; Main still switches the lamps at zero life.
    if (LifeBullet::GetLife1P() <= 0) return;
    // Counts 1 to 3 are drawn, 4 to 6 hidden, 7 to 9 drawn, and so on; from 20 the prompt stays
    // steady. Main zeroes the count when the condition ends, so each new showing blinks again.
    if (m_which == 0 && m_shownFrames < 20) {
        const int32_t phase = m_shownFrames % 6;
        if (phase == 0 || phase == 4 || phase == 5) return;
    }
    if (!IsOn()) return;
    DrawOnSpritePass(&m_player, PlaceMatrix(false));
}
