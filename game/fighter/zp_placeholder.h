// Placeholder for the fighting character until its subsystem lands: the
// serial handle, the frame's damage record and the static source-type
// predicates, the least that hit receivers and collision code read.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/lib/math/qv_vector.h"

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

// One recorded hit event.
struct CZpHitCall {
    int32_t type;
    int32_t part;
    float value;
    int32_t attackerHandle;
    QvVector4 origin;
    QvVector4 hitPoint;
};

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

    // Hit events: recorded in order; ClearHits empties the record and
    // counts its calls.
    void AddHit(int32_t type, int32_t part, float value, int32_t attackerHandle,
                const QvVector4* origin, const QvVector4* hitPoint);
    void ClearHits();
    const std::vector<CZpHitCall>& GetHitCalls() const { return m_hitCalls; }
    int32_t GetClearCount() const { return m_clearCount; }

    // Registration references; both answer 1.
    int HoldRef();
    int DropRef();
    int32_t GetRefCount() const { return m_refs; }

    int32_t GetAreaNo() const { return m_areaNo; }
    void SetAreaNo(int32_t area) { m_areaNo = area; }
    // The local point carried to the world: the character stands at its
    // position without rotation.
    void LocalToWorld(QvVector4* out, const QvVector4* local) const;
    void SetPosition(const QvVector4& position) { m_position = position; }

    // Sides 1 and 2.
    static bool IsSideValid(int32_t value);
    // Attack types 3, 4, 6, 7, 10 to 14 and 16.
    static bool IsAttackType(int32_t value);

private:
    int32_t m_handle;
    CZpDamageResult m_damage{};
    std::vector<CZpHitCall> m_hitCalls;
    int32_t m_clearCount = 0;
    int32_t m_refs = 0;
    int32_t m_areaNo = 0;
    QvVector4 m_position = {0, 0, 0, 1.0f};
};
