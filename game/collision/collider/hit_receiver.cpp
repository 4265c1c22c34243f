// Hit receivers and the damage-record predicates.
#include "game/collision/collider/hit_receiver.h"

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"

// Finds the character for a notified key and passes it to one of two handlers, whose base versions
// answer null until a subclass overrides them. A handler's answer is returned as it stands, so
// null can mean a missing character or a handler with nothing to give.
void* CHitReceiver::OnHit(int32_t key, int32_t value) {
    CZp* chara = CCharaMgr::FindChara(key);
    if (chara == nullptr) return nullptr;
    if (value == 0) return OnHitPart(chara, chara->GetDamageArray());
    if (value == 1) return OnHitChara(chara);
    return chara;
}

void* CHitReceiver::OnHitPart(CZp*, CZpDamageResult*) { return nullptr; }

void* CHitReceiver::OnHitChara(CZp*) { return nullptr; }

namespace DamageRecord {

bool IsSideSource(const CZpDamageResult* record) { return CZp::IsSideValid(record->hitType); }

bool IsAttackSource(const CZpDamageResult* record) { return CZp::IsAttackType(record->hitType); }

bool CheckReaction(const CZpDamageResult* record) {
    return (record->reaction >= 0 && record->reaction <= 4) || record->reaction == 9;
}

}  // namespace DamageRecord
