// The trail particle emitter (type 105, tag "MPBT"): spawns particles along
// the path that its leaf travelled over the last few updates (a straight
// line, a Bezier curve or a spline), so that a fast leaf leaves an unbroken
// trail; moves them in the draw pass and draws one billboard each.
#pragma once

#include "effects/modules/particle/lck_mod_mpbe101.h"
#include "effects/runtime/curve/lck_quad_diff.h"
#include "effects/runtime/curve/lck_spline.h"

class LckModMPBT105 : public LckModMPBE101 {
public:
    static constexpr uint32_t kTypeId = 105;

    LckModMPBT105(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMPBT105() override;

    void OnBegin(LckMatrix* matrix, float step) override;
    // Moves the path along and spawns along its newest stretch.
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnFinish(LckMatrix* matrix, float step) override;
    // Moves, ages and draws with the step stored by the last update.
    void OnDraw(LckMatrix* matrix, float step) override;
    // Event 0: value2 points to three floats added to the path and to every
    // particle.
    void OnEvent(int32_t value1, uintptr_t value2) override;

    void Spawn(LckParticle* particle, const LckVec3& point);
    bool Step(LckParticle* particle, float step);

    const LckBillboard* Billboards() const { return m_billboards; }
    uint32_t BillboardCount() const { return m_billboardCount; }
    const LckVec3& PathPoint(uint32_t i) const { return m_points[i]; }

private:
    static constexpr uint32_t kMaxPoints = 5;

    // k particles along the newest stretch of the path.
    void SpawnAlongPath(uint32_t k);

    LckVec3 m_points[kMaxPoints] = {};
    uint32_t m_pointCount = 2;
    uint32_t m_filled = 0;
    float m_keyTimes[kMaxPoints] = {};
    LckSplineKey m_keys[kMaxPoints] = {};
    LckSpline* m_path = nullptr;
    LckQuadDiff3 m_curve = {};
    float m_accumulated = 0.0f;
    bool m_zeroLatch = false;
};

LCK_MODULE_ENTRY_DECLARE(LckModMPBT105)
