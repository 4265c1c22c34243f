// Camera modules: the effect drives the current view's camera (450 moves
// the eye, 451 the target, 452 rolls it) or turns its leaf toward the
// camera (150). They act in OnUpdate on the leaf's world matrix; without a
// current camera they do nothing. The drivers leave the camera as last
// written when their window ends.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"

// 0 absolute, other values relative.
struct LckCameraModeBlock {
    int32_t relative;
};

// Facing mode: 0 point +Z at the eye, 1 camera-aligned, 2 and above turn
// about one axis (0 X, 1 Y, others Z); then, unless 0, the distance moved
// toward the eye.
struct LckFaceCameraBlock {
    int32_t mode;
    float approach;
    int32_t axis;
};

// 450 (eye) and 451 (target): absolute takes the leaf's position, relative
// the camera's point carried by the leaf matrix.
class LckCameraPointModule : public LckModFrame {
public:
    void OnUpdate(LckMatrix* matrix, float step) override;

protected:
    LckCameraPointModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                         bool target);

private:
    const LckCameraModeBlock* m_block;
    bool m_target;
};

class LckModMCMP450 : public LckCameraPointModule {
public:
    static constexpr uint32_t kTypeId = 450;
    LckModMCMP450(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
};

class LckModMCMT451 : public LckCameraPointModule {
public:
    static constexpr uint32_t kTypeId = 451;
    LckModMCMT451(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
};

// The roll: (relative: the camera's roll; absolute: 0) + trunc(sum x
// 182.04445), the sum of this frame's parameter-0 degrees.
class LckModMCRL452 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 452;
    LckModMCRL452(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnParam(int32_t index, float value) override;
    void OnStep() override { m_roll = 0.0f; }

private:
    const LckCameraModeBlock* m_block;
    float m_roll = 0.0f;
};

// Marks its leaf camera-facing (leaf flag 0x20).
class LckModMTCM150 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 150;
    LckModMTCM150(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnUpdate(LckMatrix* matrix, float step) override;
    // The facing applied to any matrix.
    virtual void ApplyTo(LckMatrix* matrix);

private:
    const LckFaceCameraBlock* m_block;
};
