// The ribbon trail emitter (type 102, tag "MPBE"): bursts of trails spawned
// from the particle emitter's shapes, each a short history of points in the
// leaf's frame (a moving head, the others one step behind each other), aged
// through colour keys and drawn as one camera-facing strip per trail.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/trail/lck_trail_blocks.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "effects/runtime/renderer/lck_quad_node.h"

struct LckTrail {
    LckTrail* prev;
    LckTrail* next;
    uint32_t dead;
    LckVec3* points;
    uint32_t pointCount;
    uint32_t ribbon;
    LckVec3 accel;
    LckVec3 velocity;
    float age;
    float life;  // remaining
    float speedRate;
    uint32_t clamp;
    float halfWidth;
};

class LckModMPBE102 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 102;

    LckModMPBE102(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMPBE102() override;

    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnFinish(LckMatrix* matrix, float step) override;
    void OnDraw(LckMatrix* matrix, float step) override;

    // 1, or 0 after failing the module.
    int SpawnTrail();
    void StepTrail(LckTrail* trail, LckStripVertex* slot, const LckMatrix* matrix, float step,
                   uint32_t output);
    uint32_t TrailColour(float age) const;
    void RibbonVertices(const LckTrail* trail, LckStripVertex* slot, uint32_t colour,
                        const LckMatrix* matrix) const;
    void RemoveDeadTrails();
    void Release();
    void Fail();

    const LckTrail* Trails() const { return m_trails; }
    uint32_t TrailCount() const { return m_trailCount; }
    // Live trails the vertex buffer holds.
    uint32_t Capacity() const { return m_capacity; }
    uint32_t PointsPerTrail() const { return m_points; }
    const LckStripVertex* Vertices() const { return m_vertices; }

private:
    const LckRibbonBlock* m_block = nullptr;
    LckModKeys m_keys;
    LckStripsCommand m_command = {nullptr, 0, 0};
    LckStripVertex* m_vertices = nullptr;
    LckTrail* m_trails = nullptr;
    uint32_t m_output = 0;
    float m_sinceSpawn = 0.0f;
    uint32_t m_trailCount = 0;
    uint32_t m_kept48 = 0;
    uint32_t m_blend = 3;
    float m_colourDuration = 0.0f;
    uint32_t m_points = 2;
    uint32_t m_capacity = 0;
    uint32_t m_live = 0;  // trails in the list
};

LCK_MODULE_ENTRY_DECLARE(LckModMPBE102)
