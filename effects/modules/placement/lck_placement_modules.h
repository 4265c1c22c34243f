// Leaf placement and light modules. The placement modules put each leaf of a
// spawn batch at its own place by its index within the batch: on a fan (60),
// a line (61), one of a list of prepared poses (62) or its share of a path
// (63), acting on the leaf's world matrix every update. The light modules
// fill a free light record of the current view from the leaf each update:
// a point light (370) and a light of the second kind (373); 374 does nothing.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/placement/lck_placement_blocks.h"
#include "effects/modules/placement/path_placement.h"

// The fan angle of leaf index of a batch of size: first + span x index / d
// in integers, span 65536 and d = size when first = last, else last - first
// and size - 1; 0 for a batch below 2.
int32_t LckFanAngle(int32_t first, int32_t last, uint32_t size, uint32_t index);

class LckModMPFS60 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 60;
    LckModMPFS60(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    int32_t Angle() const { return m_angle; }

private:
    const LckFanBlock* m_block;
    int32_t m_angle = 0;
};

class LckModMPLS61 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 61;
    LckModMPLS61(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckLineBlock* m_block;
    LckVec3 m_point = {0.0f, 0.0f, 0.0f, 0.0f};
};

class LckModMPSL62 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 62;
    LckModMPSL62(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix* matrix, float step) override;
    void OnApply(LckMatrix* matrix, float step) override;
    // Picks a pose by the choice mode and builds its matrix.
    void Choose();
    uint32_t Chosen() const { return m_chosen; }

private:
    const LckPoseListBlock* m_block;
    LckModKeys m_poses;
    LckMatrix m_pose;
    uint32_t m_chosen = 0;
};

class LckModMPPS63 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 63;
    LckModMPPS63(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMPPS63() override;
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    const LckPathPlacement& Placement() const { return m_placement; }

private:
    const LckPathBlock* m_block;
    LckModKeys m_points;
    LckPathPlacement m_placement{};
    LckPathPoint* m_path = nullptr;  // from the runtime heap
};

class LckModMPLD370 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 370;
    LckModMPLD370(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    // Index 0 to 2 overrides that light value until the next step.
    void OnParam(int32_t index, float value) override;
    void OnStep() override;

private:
    const LckPointLightBlock* m_block;
    float m_override[3] = {-1.0f, -1.0f, -1.0f};
};

class LckModMSLD373 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 373;
    LckModMSLD373(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckSecondLightBlock* m_block;
};

class LckModMALI374 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 374;
    LckModMALI374(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
};
