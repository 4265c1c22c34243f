// Placeholder for the fighting character until its subsystem lands: the
// serial handle, the frame's damage record and the static source-type
// predicates, the least that hit receivers and collision code read.
#pragma once

#include <cstdint>

// The frame's strongest hit: words 0-17 copy the deciding hit record (word 0
// the hit type, the source: a side 1 or 2, or an attack type), word 18 the
// reaction code 0 to 9, word 19 the reaction scale, word 20 the stagger peak,
// word 21 the frame's damage.
struct CZpDamageResult {
    int32_t hitType;
    int32_t part;
    int32_t zone;
    float hitPoint[4];
    float direction[4];
    float damage;
    float origin[4];
    int32_t attackerSituation;
    int32_t attackerHandle;
    int32_t reaction;
    float reactionScale;
    float staggerPeak;
    int32_t frameDamage;
};
static_assert(sizeof(CZpDamageResult) == 22 * 4);

class CZp {
public:
    // Draws the handle from the object serial counter and enters the
    // character in the character manager's live list.
    CZp();
    virtual ~CZp();
    CZp(const CZp&) = delete;
    CZp& operator=(const CZp&) = delete;

    int32_t GetHandle() const { return m_handle; }
    CZpDamageResult* GetDamageArray() { return &m_damage; }

    // Sides 1 and 2.
    static bool IsSideValid(int32_t value);
    // Attack types 3, 4, 6, 7, 10 to 14 and 16.
    static bool IsAttackType(int32_t value);

private:
    int32_t m_handle;
    CZpDamageResult m_damage{};
};
