/*
 * Reads the first rival's current state on each call and keeps nothing: one function boils
 * overlapping flags down to a single code by a fixed order of tests, the other looks up its hiding
 * place.
 */
#include "game/sprite/guide/rival_state.h"

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"

int32_t GetRivalStateCode() {
    const CZp* ch = CCharaMgr::GetRivalChara(0);
    if (ch == nullptr) return 0;
    if (ch->IsVanishing()) return 7;
    const int32_t a = ch->GetActionState();
    // Tested before hit-reacting, so a rival that is both gives 3.
    if (ch->IsMoving()) return 3;
    if (ch->IsHitReacting()) {
        if (a == 20) return 6;
        if (a == 18) return 5;
        if (ch->IsDamaged()) return 4;
        return a == 15 ? 2 : 1;
    }
    if (a == 20) return 6;
    if (ch->IsSliding()) return 8;
    if (ch->IsWaiting()) return 9;
    return 0;
}

CGimBase* FindRivalHidePlace() {
    CZp* r = CCharaMgr::GetRivalChara(0);
    if (r == nullptr) return nullptr;
    const CGimBase* g = r->FindNearGimmick(2);
    if (g == nullptr) return nullptr;
    return GimMgrFindInArea(r->GetAreaNo(), g->GetHideSeq());
}
