// The boss's frame: Main in its fixed order (hits, game-flow loss, the
// choice of the next state, the machine step, motion, the turn toward the
// rival, hit shapes, unit relaunch) and its Draw.
#include <cmath>
#include <cstdlib>

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/bosses/boss/boss.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/angle/game_angle.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/rank/rank.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

constexpr uint32_t kBossShadowFlag = 0x200000;
constexpr int32_t kBossPassShadow0 = 1;
constexpr int32_t kBossPassGamePre = 3;
constexpr int32_t kBossPassGame = 4;

}  // namespace

void CBoss::Main() {
    // The position is kept before anything in this frame can move the boss.
    GetWorldPosition(&m_lastWorldPos);
    DamageUpdate();
    InterruptCheck();
    // Link play modes 1 and 2 make the boss lose without a hit, under the same flag test as a
    // lethal hit.
    if (GetBossFlag() == 0) {
        const int32_t mode = GameDataGetLinkPlayMode(m_param.charaSlot);
        if (mode == 1 || mode == 2) RequestLose();
    }
    // A choice is made only when no state runs and none is queued, so a state entered by a hit
    // above is left alone. If RequestMove queues nothing, both ids stay 0 and the choice is made
    // again next frame.
    if (m_machine.GetRequested().id == 0 && m_machine.GetCurrentId() == 0) ChooseState();
    UpdateAimPos();
    MachineStep();
    m_player.Update();
    TurnToRival();
    UpdateTurn();
    QvMatrix world;
    GetWorldMatrix(&world);
    // The hit shapes are placed after the motion and the turn, so that they match this frame's
    // pose and heading.
    if (m_hitShapes != nullptr) m_hitShapes->UpdateMatrices(&world, m_player.GetModel());
    RelaunchUnit();
}

void CBoss::MachineStep() {
    m_machine.Step();
    // States that count the timer down end here. The flight and the laser are queued with 1.0 and
    // stay until something else lowers the timer or ends them.
    if (!(m_stateTimer > 0.0f)) EndState();
    // In flight the boss is mid-leap as its reported JumpAttack is: the
    // sliding phase, so that a zoom held on him lets go as he flies off.
    m_phase = GetStateNo() == kMove ? kFlightPhase : kRestPhase;
}

void CBoss::ChooseState() {
    if (IsActive() == 0) {
        m_requestNo = m_inactiveRequest;
    } else if (m_variant == 1) {
        m_requestNo = ChooseByLife();
    } else {
        m_requestNo = kMove;
    }
    RequestState();
}

// Takes the first row whose threshold is not above the life percentage, or the last row if none
// fits, so the rows must run from high to low and there must be at least one. A maximum life of 0
// counts as 0 percent.
int32_t CBoss::ChooseByLife() const {
    int32_t count = 0;
    const BossStateChoiceRow* rows = BossData::ChoiceRows(RankGetLevel(), &count);
    const int32_t max = LifeBullet::GetMaxLife(m_param.charaSlot);
    const float percent = max > 0 ? float(LifeBullet::GetLife(m_param.charaSlot)) * 100.0f / float(max) : 0.0f;
    const BossStateChoiceRow* row = &rows[count - 1];
    for (int32_t i = 0; i < count; ++i) {
        if (!(rows[i].lifePercent > percent)) {
            row = &rows[i];
            break;
        }
    }
    // m_requestNo still holds the previous choice here, since ChooseState overwrites it only after
    // the return. It selects the weight pair: entries 2 and 3 after a laser, 0 and 1 otherwise. A
    // damage state does not change it, so an interrupted laser still counts as the last choice.
    const int32_t c = m_requestNo == kSatelliteLaser ? 1 : 0;
    const float move = row->weights[2 * c], laser = row->weights[2 * c + 1];
    const float x = move + laser > 0.0f ? qvRandomFloat(move + laser) : 0.0f;
    return x <= move ? kMove : kSatelliteLaser;
}

// Faces rival 0, or keeps to m_facing when there is no rival or the rival is the boss himself.
// Only angle 1, the yaw, is changed; the other three are written back as read.
void CBoss::TurnToRival() {
    QvVector4 position;
    GetWorldPosition(&position);
    QvVector4 direction = m_facing;
    if (const CZp* rival = CCharaMgr::GetRivalChara(0); rival != nullptr && rival != this) {
        QvVector4 at;
        rival->GetWorldPosition(&at);
        direction = {at.x - position.x, at.y - position.y, at.z - position.z, 0.0f};
    }
    QvAngle pitch = 0, yaw = 0;
    Math::DirToYawPitch(direction.x, direction.y, direction.z, &pitch, &yaw);
    int32_t angles[4];
    const int32_t* current = GetControllerAngles();
    for (int32_t i = 0; i < 4; ++i) angles[i] = current[i];
    // The cast to 16 bits takes the shorter way round: from 0xFF00 to 0x0100 is +0x200, not almost
    // a full turn back.
    const float d = float(int16_t(yaw - angles[1])) * CFrameTimer::GetScaledStep();
    // With a step of 1, a gap of 8192 closes by 1024 in this frame. Below 2048 the yaw snaps to
    // the rival, so the approach ends instead of creeping.
    if (std::fabs(d) >= 2048.0f) {
        angles[1] += int32_t(d) / 8;
    } else {
        angles[1] = yaw;
    }
    SetControllerAngles(angles);
}

void CBoss::Draw() {
    if (GetDisp() == 0) return;
    HyDrawContext* before = HyDrawContextGetCurrent();
    QvMatrix world;
    GetWorldMatrix(&world);
    QvVector4 position;
    GetWorldPosition(&position);
    RenderPassMgr_SetCurrent(kBossPassGame);
    LightEnv_ApplyToPass(kBossPassGame, GetAreaSubNo(), position.x, position.y, position.z);
    m_player.DrawModel(&world);
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (ShadowMgr_IsCaster(kBossPassGame, slot) == 0) continue;
        HyDrawContext* pass = RenderPassMgr_SetCurrent(kBossPassShadow0 + slot);
        HyRenderAttr* attr = pass != nullptr ? pass->WritableAttr() : nullptr;
        // The flag sits on the attributes of the whole pass, so it is cleared right after the
        // shadow draw, or later draws in that pass would carry it.
        if (attr != nullptr) attr->flags |= kBossShadowFlag;
        m_player.DrawShadow(&world);
        if (attr != nullptr) attr->flags &= ~kBossShadowFlag;
    }
    if (TBGCtrl::IsShip() != 0) {
        RenderPassMgr_SetCurrent(kBossPassGamePre);
        m_player.DrawSecond(&world);
    }
    // The passes above replaced the current context, so the caller's is put back.
    HyDrawContextSetCurrent(before);
}
