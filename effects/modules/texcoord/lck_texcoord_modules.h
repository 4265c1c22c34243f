// Texture-coordinate modules (300 to 303): an offset (u, v) for one texture
// layer of the leaf's render node, by the camera's viewing direction (300),
// a constant scroll (301), a sine swing between limits (302), or the sums
// that parameter drivers feed in (303). 300 to 302 add their offset to the
// node while their value is applied (object flag 0x08: set at OnBegin,
// kept after the window only under module record flag 0x02).
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_module_wave.h"
#include "effects/modules/texcoord/lck_texcoord_blocks.h"

class LckTexCoordModule : public LckModFrame {
public:
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }
    float U() const { return m_u; }
    float V() const { return m_v; }

protected:
    using LckModFrame::LckModFrame;
    // AddTexOffset(layer, u, v) on the node while applying.
    void AddOffset(int32_t layer) const;

    float m_u = 0.0f, m_v = 0.0f;
};

#define LCK_TEXCOORD_CTOR(cls) cls(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)

class LckModUVCD300 : public LckTexCoordModule {
public:
    static constexpr uint32_t kTypeId = 300;
    // Failed unless both rate tables have a row.
    LCK_TEXCOORD_CTOR(LckModUVCD300);
    void OnBegin(LckMatrix* matrix, float step) override;
    // Nothing without a current camera.
    void OnUpdate(LckMatrix* matrix, float step) override;
    // The offset, and "U:%f V:%f" in the debug text at column 1, row 12.
    void OnApply(LckMatrix* matrix, float step) override;

private:
    // The value of a table at an angle in degrees (-180 to 180).
    float Look(const LckModKeys& rows, float degrees) const;

    const LckViewScrollBlock* m_block;
    LckModKeys m_uRows, m_vRows;
    float m_reference[3] = {};
};

class LckModMUVN301 : public LckTexCoordModule {
public:
    static constexpr uint32_t kTypeId = 301;
    LCK_TEXCOORD_CTOR(LckModMUVN301);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnApply(LckMatrix* matrix, float step) override;

private:
    const LckScrollBlock* m_block;
};

// Layer 0.
class LckModMUVS302 : public LckTexCoordModule {
public:
    static constexpr uint32_t kTypeId = 302;
    LCK_TEXCOORD_CTOR(LckModMUVS302);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnApply(LckMatrix* matrix, float step) override;

private:
    const LckSwingBlock* m_block;
    LckModWave m_wave;
};

// Sets (not adds) the node's coordinates every update from parameters 0
// to 3, the sums the drivers sent since the last time step.
class LckModMUVS303 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 303;
    LCK_TEXCOORD_CTOR(LckModMUVS303);
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnParam(int32_t index, float value) override;
    void OnStep() override;

private:
    const LckDrivenCoordsBlock* m_block;
    float m_params[4] = {};
};

#undef LCK_TEXCOORD_CTOR
