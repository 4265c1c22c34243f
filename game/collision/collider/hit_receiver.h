// A listener link entered in a character's table under the character's
// serial handle: value 0 (damage taken) goes to OnHitPart with the
// character's damage record, value 1 (a shot fired) to OnHitChara.
#pragma once

#include <cstdint>

#include "game/collision/listener/listener_link.h"

class CZp;
struct CZpDamageResult;

class CHitReceiver : public CListenerLink {
public:
    void* Notify(int32_t key, int32_t value) override { return OnHit(key, value); }
    // Null when no live character has the key; for a value other than 0 and
    // 1 the character, with no handler called.
    void* OnHit(int32_t key, int32_t value);

    virtual void* OnHitPart(CZp* chara, CZpDamageResult* damage);
    virtual void* OnHitChara(CZp* chara);
};

// Predicates over a character's damage record.
namespace DamageRecord {

// Source word 1 or 2.
bool IsSideSource(const CZpDamageResult* record);
// Source word an attack type 3, 4, 6, 7, 10 to 14 or 16.
bool IsAttackSource(const CZpDamageResult* record);
// Reaction code 0 to 4 or 9.
bool CheckReaction(const CZpDamageResult* record);

}  // namespace DamageRecord
