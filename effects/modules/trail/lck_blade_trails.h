// The blade trail (type 120, tag "MBBT"): a ribbon between two points that
// follow two nodes of the attached model, recorded once per time unit and
// smoothed by splines; and the camera-facing ribbon (type 122, tag "MBBT"):
// a ribbon of tapering width behind one moving point, sampled every update.
// Both fade out after their end time and hand one strip to the renderer.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/trail/lck_trail_blocks.h"
#include "effects/modules/trail/lck_trail_history.h"

class LckModMBBT120 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 120;

    LckModMBBT120(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMBBT120() override;

    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnFinish(LckMatrix* matrix, float step) override;
    void OnDraw(LckMatrix* matrix, float step) override;

    int32_t FadeRate() const { return m_fadeRate; }
    float TrailTime() const { return m_trailTime; }
    const LckTrailHistory& History() const { return m_history; }

private:
    void Reset();
    void Sample(const LckMatrix* leaf, float step);
    // The point of a node of the attached object, offset in its space.
    LckVec3 NodePoint(const LckMatrix& base, int32_t node, const float offset[3]) const;
    void RowColours(uint32_t row);
    // The block's draw kind into the render node's kind word.
    void WriteDrawKind();

    const LckBladeBlock* m_block = nullptr;
    uint32_t m_placement = 0;
    LckTrailHistory m_history;
    LckElement* m_target = nullptr;
    uint32_t m_filled = 0;  // history samples in use
    int32_t m_fadeRate = 0;
    float m_trailTime = 0.0f;
    float m_previousFloor = 0.0f;
    float m_texWidth[2] = {};
};

class LckModMBBT122 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 122;

    LckModMBBT122(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMBBT122() override;

    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnFinish(LckMatrix* matrix, float step) override;
    void OnDraw(LckMatrix* matrix, float step) override;
    // Event 0: value2 points to three floats added to every history point.
    void OnEvent(int32_t value1, uintptr_t value2) override;

    float FadeRate() const { return m_fadeRate; }
    uint32_t RowsPerGroup() const { return m_rowsPerGroup; }
    const LckTrailHistory& History() const { return m_history; }

private:
    void Reset();
    void Sample(const LckMatrix* leaf, float step);
    // The ribbon's point at time t: the spline, or a line between samples.
    LckVec3 RowPoint(float t) const;
    void BuildRows(float a, float rowStep);
    void Fade();

    const LckFacingRibbonBlock* m_block = nullptr;
    uint32_t m_placement = 0;
    LckTrailHistory m_history;
    uint32_t m_index = 0;  // write index
    uint32_t m_segments = 0;  // rounded up to a multiple of the groups
    uint32_t m_rowsPerGroup = 0;
    float m_fadeRate = 0.0f;
    float m_trailTime = 0.0f;
    bool m_started = false;
};

LCK_MODULE_ENTRY_DECLARE(LckModMBBT120)
LCK_MODULE_ENTRY_DECLARE(LckModMBBT122)
