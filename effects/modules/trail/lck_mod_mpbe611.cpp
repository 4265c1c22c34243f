// The animated corner quad.
#include "effects/modules/trail/lck_mod_mpbe611.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_number.h"

// Animates one textured quad whose four corners each have a position animator and a colour
// animator. OnBegin copies the block into these animators and sets m_ready; until then updates and
// draws return at once. An update with a non-zero step advances the animators by local time and
// has BuildQuad rewrite the four vertices, which OnDraw passes to the renderer as a screen-strip
// command. The three buffers belong to the module and are replaced on each begin.
LckModMPBE611::LckModMPBE611(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPBE")) {
    m_state |= LCK_MODULE_DRAWS;
    m_block = CheckedBlock<LckCornerQuadBlock>();
}

LckModMPBE611::~LckModMPBE611() { Free(); }

LCK_MODULE_ENTRY_DEFINE(LckModMPBE611)

void LckModMPBE611::Free() {
    if (m_vertices != nullptr) LckHeapFree(m_vertices, 0);
    if (m_positions != nullptr) LckHeapFree(m_positions, 0);
    if (m_colours != nullptr) LckHeapFree(m_colours, 0);
    // Clearing the pointers lets OnBegin, its failure paths and the destructor each call this
    // without freeing a block twice.
    m_vertices = nullptr;
    m_positions = m_colours = nullptr;
}

void LckModMPBE611::OnBegin(LckMatrix*, float) {
    if (IsStopped() || m_block == nullptr) return;
    const LckCornerQuadBlock& b = *m_block;
    Free();
    m_vertices = static_cast<LckStripVertex*>(LckHeapAlloc(4 * sizeof(LckStripVertex), 0));
    m_positions = static_cast<LckCornerAnimator*>(LckHeapAlloc(4 * sizeof(LckCornerAnimator), 0));
    m_colours = static_cast<LckCornerAnimator*>(LckHeapAlloc(4 * sizeof(LckCornerAnimator), 0));
    // The animator arrays are indexed without a null check later on, so one missing buffer gives
    // up all three.
    if (m_vertices == nullptr || m_positions == nullptr || m_colours == nullptr) {
        Free();
        Stop();
        return;
    }
    m_modes[0] = b.matrixMode;
    m_modes[1] = b.kept4;
    m_modes[2] = b.kept12;
    m_modes[3] = b.kept36;
    m_blend = b.blendMode;
    // Stored negated so that BuildQuad can simply add: a speed of 0.25 moves the coordinate by
    // -0.25 per scrolled update.
    m_scroll[0] = -b.scroll[0];
    m_scroll[1] = -b.scroll[1];
    m_scrollFirst = b.scrollFirst;
    m_scrollLast = b.scrollLast;
    for (int i = 0; i < 4; ++i) {
        // Each corner list needs its first key.
        const LckModKeys keys = CheckedKeys(b.corners[i], sizeof(LckCornerRecord));
        if (keys.Count() == 0) {
            Free();
            Stop();
            return;
        }
        const LckCornerRecord& c = *keys.Key<LckCornerRecord>(0);
        LckCornerAnimator& p = m_positions[i];
        // A position uses two of the four lanes; zeroing keeps the other two at 0 when Animate
        // runs over all four.
        p = {};
        p.start[0] = c.start[0];
        p.start[1] = c.start[1];
        p.end[0] = c.end[0];
        p.end[1] = c.end[1];
        p.first = c.moveFirst;
        p.last = c.moveLast;
        InitAnimator(&p);
        LckCornerAnimator& k = m_colours[i];
        k = {};
        for (int j = 0; j < 4; ++j) {
            k.start[j] = c.startColour[j];
            k.end[j] = c.endColour[j];
        }
        k.first = c.fadeFirst;
        k.last = c.fadeLast;
        InitAnimator(&k);
    }
    // Corners 0 and 1 share s, corners 0 and 2 share t: a rect of 0, 0, 1, 1 gives (0,0), (0,1),
    // (1,0), (1,1).
    const float s[4] = {b.rect[0], b.rect[0], b.rect[2], b.rect[2]};
    const float t[4] = {b.rect[1], b.rect[3], b.rect[1], b.rect[3]};
    for (int i = 0; i < 4; ++i) m_vertices[i] = {0.0f, 0.0f, 0.0f, 0, s[i], t[i]};
    m_rendererColour = b.rendererColour;
    m_ready = 1;
    // Fills in the start positions and colours, so a draw before the first moving update has a
    // complete quad.
    BuildQuad(false);
}

void LckModMPBE611::InitAnimator(LckCornerAnimator* animator) {
    LckCornerAnimator& a = *animator;
    a.length = int32_t(int64_t(a.last) - int64_t(a.first));
    a.remaining = float(a.length);
    for (int i = 0; i < 4; ++i) {
        a.offset[i] = 0.0f;
        a.current[i] = a.start[i];
    }
    a.previousStep = 0.0f;
    // A range of zero or negative length never becomes active: it holds the start values, and
    // Animate never divides by zero.
    a.active = a.length > 0 ? 1 : 0;
}

void LckModMPBE611::Animate(LckCornerAnimator* animator, int32_t frame, float step) {
    LckCornerAnimator& a = *animator;
    if (a.active == 0) return;
    // The end values are set outright, because the summed steps stop short of the full length.
    if (frame > a.last) {
        for (int i = 0; i < 4; ++i) {
            a.current[i] = a.end[i];
            a.offset[i] = a.end[i] - a.start[i];
        }
        a.active = 0;
        return;
    }
    if (frame <= a.first) return;
    // With a range of 10 to 20 and a step of 1, frame 11 gives p = 0, frame 12 gives 0.1 and frame
    // 20 gives 0.9; frame 21 jumps to the end.
    a.remaining -= a.previousStep;
    a.previousStep = step;
    const float p = (float(a.length) - a.remaining) / float(a.length);
    for (int i = 0; i < 4; ++i) {
        a.current[i] = a.start[i] + (a.end[i] - a.start[i]) * p;
        a.offset[i] = a.current[i] - a.start[i];
    }
}

void LckModMPBE611::OnUpdate(LckMatrix*, float step) {
    if (IsStopped() || m_ready == 0 || step == 0.0f) return;
    const int32_t f = LckTruncToInt(float(GetLocalTime()));
    for (int i = 0; i < 4; ++i) {
        Animate(&m_positions[i], f, step);
        Animate(&m_colours[i], f, step);
    }
    // Equal bounds switch scrolling off. A last frame of -1 leaves the range open: 10 and -1
    // scroll from frame 10 onwards.
    const bool scroll = m_scrollFirst != m_scrollLast && f >= m_scrollFirst && (f <= m_scrollLast || m_scrollLast == -1);
    BuildQuad(scroll);
}

void LckModMPBE611::BuildQuad(bool scroll) {
    if (m_vertices == nullptr) return;
    uint32_t shared = 0;
    const bool useRenderer = m_rendererColour != 0 && m_slot != nullptr && m_slot->renderer != nullptr;
    if (useRenderer) shared = LckPackColour(m_slot->renderer->colour2);
    for (int i = 0; i < 4; ++i) {
        LckStripVertex& v = m_vertices[i];
        v.x = m_positions[i].current[0];
        v.y = m_positions[i].current[1];
        v.z = 0.0f;
        if (useRenderer) {
            v.colour = shared;
        } else {
            // A, R, G, B in 0 to 255, packed R first.
            const float* c = m_colours[i].current;
            const auto byte = [](float x) { return uint32_t(LckTruncToInt(x)) & 0xFFu; };
            // A = 255, R = 128, G = 64, B = 0 packs to 0x804000FF.
            v.colour = byte(c[1]) << 24 | byte(c[2]) << 16 | byte(c[3]) << 8 | byte(c[0]);
        }
    }
    if (!scroll) return;
    for (int i = 0; i < 4; ++i) {
        LckStripVertex& v = m_vertices[i];
        v.u += m_scroll[0];
        v.v += m_scroll[1];
        float ds = 0.0f, dt = 0.0f;
        if (v.u > 1.0f) ds = -1.0f;
        if (v.v > 1.0f) dt = -1.0f;
        if (v.u < -1.0f) ds = 1.0f;
        if (v.v < -1.0f) dt = 1.0f;
        // All four corners shift together, so the span between them is kept. If corner 2 reaches
        // 1.25, all drop by 1; corner 3, still at 1.0, falls to 0 and then scrolls to 0.25 itself.
        for (int j = 0; j < 4; ++j) {
            m_vertices[j].u += ds;
            m_vertices[j].v += dt;
        }
    }
}

void LckModMPBE611::OnDraw(LckMatrix*, float) {
    if (IsStopped() || m_ready == 0 || m_slot == nullptr || m_slot->renderer == nullptr) return;
    // The node is given a pointer to this command, which points at m_vertices; both are members
    // and so outlive the call.
    m_command = {m_vertices, 4, 0, -1, m_modes[0] == 0 || m_modes[0] == 1 ? 1 : 0};
    m_slot->renderer->blendMode = int32_t(m_blend);
    if (auto* quad = dynamic_cast<LckQuadNodeBase*>(m_slot->renderer)) quad->AddCommand(LCK_QUAD_SCREEN_STRIPS, &m_command);
}
