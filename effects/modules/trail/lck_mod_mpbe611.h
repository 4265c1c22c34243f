// The animated corner quad (type 611, tag "MPBE"): one textured quad whose
// corners each slide from a start to an end position and fade from a start
// to an end colour over frame ranges, its texture coordinates scrolling
// during a third range; handed to the renderer as a screen-strip command.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/trail/lck_trail_blocks.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "effects/runtime/renderer/lck_quad_node.h"

struct LckCornerAnimator {
    uint32_t active;
    float start[4];
    float end[4];
    float current[4];
    float offset[4];  // current - start
    int32_t first;
    int32_t last;
    int32_t length;
    float remaining;
    float previousStep;
};

class LckModMPBE611 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 611;

    LckModMPBE611(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMPBE611() override;

    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnDraw(LckMatrix* matrix, float step) override;

    // The step enters one update late: the first animated update keeps the
    // start values.
    static void Animate(LckCornerAnimator* animator, int32_t frame, float step);
    static void InitAnimator(LckCornerAnimator* animator);
    void BuildQuad(bool scroll);

    const LckStripVertex* Vertices() const { return m_vertices; }
    const LckCornerAnimator* Positions() const { return m_positions; }
    const LckCornerAnimator* Colours() const { return m_colours; }

private:
    void Free();

    const LckCornerQuadBlock* m_block = nullptr;
    LckScreenStripsCommand m_command = {nullptr, 4, 0, -1, 0};
    LckStripVertex* m_vertices = nullptr;
    LckCornerAnimator* m_positions = nullptr;
    LckCornerAnimator* m_colours = nullptr;
    uint32_t m_modes[4] = {};  // words 0, 4, 12, 36
    float m_scroll[2] = {};    // negated speeds
    int32_t m_scrollFirst = 0;
    int32_t m_scrollLast = 0;
    uint32_t m_ready = 0;
    uint32_t m_blend = 3;
    uint32_t m_rendererColour = 0;
};

LCK_MODULE_ENTRY_DECLARE(LckModMPBE611)
