// Situation values and fighter flags.
#include "game/chara/think/think_sense.h"

#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/chara/think/think_table.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"

using namespace ZpAction;

namespace {

constexpr float kNearBase = 30.0f;

uint32_t Bit(int32_t flag) { return 1u << flag; }

}  // namespace

ThinkSituation ThinkSense::Situation(const CZp* own, const CZp* rival) {
    ThinkSituation s{};
    // Without an own character the values are those of slot 0 and area 0. Any slot other than 0
    // has slot 0 as its opponent.
    const int32_t slot = own != nullptr ? own->GetCharaSlot() : 0;
    s.ownLife = LifeBullet::GetLife(slot);
    s.otherLife = LifeBullet::GetLife(slot == 0 ? 1 : 0);
    // The cast drops the fraction before 1 is added: 599 gives 9 + 1 = 10, 600 gives 11, and 0
    // still gives 1. A row for at most 10 seconds therefore starts to hold just below 600.
    s.seconds = static_cast<int32_t>(GameTimerGetRemain() / 60.0f) + 1;
    const int32_t area = own != nullptr ? own->GetAreaNo() : 0;
    for (int32_t i = 0, n = GimMgrGetAreaCount(area); i < n; ++i) {
        // Empty list places and gimmicks without hit points left are not counted.
        const CGimBase* g = GimMgrGetInArea(area, i);
        if (g != nullptr && g->GetHp() > 0) ++s.liveGimmicks;
    }
    PlayerStatus status{};
    PlayerSync::GetStatus(&status, 0);
    s.stage = status.byte[PLAYER_STATUS_STAGE];
    s.rivalType = rival != nullptr ? rival->GetCharaType() : -1;
    return s;
}

uint32_t ThinkSense::Flags(const CZp* chara) {
    if (chara == nullptr) return 0;
    uint32_t flags = 0;
    const int32_t id = chara->GetActionState();
    if (const CGimBase* base = chara->GetBaseGimmick()) {
        const int32_t value = base->GetHideSeq();
        if (chara->IsHiding() || chara->IsWaiting()) {
            flags |= Bit(THINK_FLAG_HIDING);
            // Adds to the general hiding bit instead of replacing it: value 3 sets bits 0 and 3. A
            // value outside 1..5 leaves bit 0 alone.
            if (value >= 1 && value <= 5) flags |= Bit(THINK_FLAG_HIDING + value);
        }
        QvVector4 at;
        chara->GetWorldPosition(&at);
        const QvVector4* second = base->GetHidePos();
        const float dx = second->x - at.x, dy = second->y - at.y, dz = second->z - at.z;
        // Compares squares, so no root is needed: the limit is 900, and a distance of exactly 30
        // is not near. Hiding is not required. Value 1 sets bit 18, value 5 bit 22.
        if (value >= 1 && value <= 5 && dx * dx + dy * dy + dz * dz < kNearBase * kNearBase) {
            flags |= Bit(THINK_FLAG_NEAR_BASE + value - 1);
        }
    }
    if (chara->IsBaseAction()) flags |= Bit(THINK_FLAG_BASE_ACTION);
    // A moving character gets exactly one of the two bits, a still one neither.
    if (chara->IsMoving()) flags |= Bit(chara->IsTargetable() ? THINK_FLAG_MOVING_TARGETABLE : THINK_FLAG_MOVING_HIDDEN);
    if (id == JumpAttack) flags |= Bit(THINK_FLAG_JUMP_ATTACK);
    if (id == JumpDefense) flags |= Bit(THINK_FLAG_JUMP_DEFENSE);
    if (id == Zoom) flags |= Bit(THINK_FLAG_ZOOM);
    if (chara->IsQuickZoom()) flags |= Bit(THINK_FLAG_QUICK_ZOOM);
    if (id == GoOffStart) flags |= Bit(THINK_FLAG_GO_OFF_START);
    if (chara->IsDamaged()) flags |= Bit(THINK_FLAG_DAMAGED);
    if (chara->IsDown()) flags |= Bit(THINK_FLAG_DOWN);
    if (LifeBullet::GetBullets(chara->GetCharaSlot()) <= 0) flags |= Bit(THINK_FLAG_NO_BULLETS);
    return flags;
}
