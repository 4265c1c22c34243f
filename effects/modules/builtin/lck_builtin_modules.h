// Built-in modules outside the families: the effect drives the fog (401),
// detaches from its parent at a time (602), places itself relative to the
// camera (612), draws a lens flare with a screen glare (613).
#pragma once

#include <cstdint>

#include "effects/modules/builtin/lck_builtin_blocks.h"
#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/runtime/renderer/lck_quad_node.h"

// Every draw update: the fog switched with the stored range, its colour set,
// then linear mode with |start| and |end| stored for the next switch-on.
class LckModMFGS401 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 401;
    LckModMFGS401(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnDraw(LckMatrix* matrix, float step) override;

private:
    const LckFogBlock* m_block;
};

// Once its time is reached: the leaf keeps the parent matrix it has, and the
// module retires (object flag 0x10).
class LckModMDEC602 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 602;
    LckModMDEC602(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnApply(LckMatrix* matrix, float step) override;
    bool IsDone() const { return m_done; }

private:
    const LckDetachBlock* m_block;
    bool m_done = false;
};

// Rewrites the leaf matrix from the current camera every update: 0 at a
// distance toward the target facing it, 1 toward a fixed point, 2 at an
// offset from the eye with y limited, 3 at a distance toward the target with
// camera-aligned axes. Nothing without a camera.
class LckModMTNO612 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 612;
    LckModMTNO612(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }

private:
    const LckCameraPlaceBlock* m_block;
    LckVec3 m_position = {0.0f, 0.0f, 0.0f, 0.0f};
    LckMatrix m_rotation;
};

// A lens flare: elements along the line from the light source's screen point
// to the screen centre, each a screen quad of its texture sized by its line
// position and the camera distance, faded by its distance from the centre
// and the view angle; a full-screen glare quad over them. The quads are draw
// commands of the leaf's quad node.
class LckModMLFL613 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 613;
    LckModMLFL613(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMLFL613() override;
    LckModMLFL613(const LckModMLFL613&) = delete;
    LckModMLFL613& operator=(const LckModMLFL613&) = delete;

    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }
    void OnDraw(LckMatrix* matrix, float step) override;

    // One element's draw command: the descriptor and its four vertices.
    struct Quad {
        LckScreenStripsCommand command;
        LckStripVertex vertices[4];
    };
    uint32_t ElementCount() const { return m_count; }
    const Quad* Element(uint32_t i) const {
        return i < m_count && m_quads != nullptr ? &m_quads[i] : nullptr;
    }
    const LckStripVertex* Glare() const { return m_glare; }
    float LinePosition(uint32_t i) const { return m_positions[i]; }

private:
    // The quad of element i at screen point (x, y); its alpha factor of the
    // view angle into *fade.
    void DrawElement(uint32_t i, LckQuadNodeBase* node, const LckMatrix* matrix, float x, float y,
                     float q, float cameraFactor, float* fade);
    void Release();

    const LckLensFlareBlock* m_block;
    LckModKeys m_elements;
    Quad* m_quads = nullptr;
    uint32_t m_count = 0;
    float m_elapsed = 0.0f;
    float (*m_colours)[4] = nullptr;
    float* m_positions = nullptr;
    LckVec3 m_source = {0.0f, 0.0f, 0.0f, 1.0f};
    LckScreenFillCommand m_glareCommand = {nullptr, 0};
    LckStripVertex m_glare[4] = {};
};
