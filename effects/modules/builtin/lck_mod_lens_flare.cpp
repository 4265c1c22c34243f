// The lens flare (613).
#include <cmath>
#include <new>
#include <utility>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/builtin/lck_builtin_modules.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "framework/core/object.h"

namespace {

// The same tag goes to each allocation and its matching free.
constexpr uint32_t kFlareHeapTag = 0x4D4C464C;  // "MLFL"
constexpr int32_t kFlareBlendMode = 4;

// The factor at v of two (position, factor) pairs: the larger position's
// beyond it, the smaller's below the smaller, linear between.
float FlarePairFactor(float v, float p0, float f0, float p1, float f1) {
    // The pairs may come in either order; swapping the factors too keeps each one with its
    // position. For (100, 1) and (500, 0.2), v = 300 gives 1 - 0.8 x 200 / 400 = 0.6.
    if (p1 < p0) {
        std::swap(p0, p1);
        std::swap(f0, f1);
    }
    if (v > p1) return f1;
    // When both positions are equal there is no span to divide by, so f0 is returned at that
    // position.
    if (v >= p0) return p1 > p0 ? f0 + (f1 - f0) * (v - p0) / (p1 - p0) : f0;
    return f0;
}

// Alpha by distance q from the screen centre: flat inside inner, blended to the middle alpha at
// middle, then falling toward 0 as q nears outer. The tests leave middle <= q < outer for the
// first division and inner <= q < middle for the last, so neither divisor is 0. With inner 0.2,
// middle 0.5, alphas 1 and 0.5 and base 255, q = 0.35 gives 127.5 + 127 x 0.15 / 0.3 = 191.
float FlareAlpha(const LckFlareElementRecord& e, float q, float base) {
    if (q < e.inner) return e.innerAlpha * base;
    if (q >= e.middle && q < e.outer)
        return std::trunc(e.middleAlpha * base) * (e.outer - q) / (e.outer - e.middle);
    if (q >= e.outer) return e.outerAlpha * base;
    return e.middleAlpha * base + std::trunc(e.innerAlpha * base - e.middleAlpha * base) *
                                      (e.middle - q) / (e.middle - e.inner);
}

float FlareClamp(float v, float low, float high) {
    // Written as a negation so that a value that is not a number becomes low; converting it to an
    // integer in FlareByte would be undefined.
    if (!(v >= low)) return low;
    return v > high ? high : v;
}

uint32_t FlareByte(float v) { return uint32_t(FlareClamp(v, 0.0f, 255.0f)); }

// Corners run left top, left bottom, right top, right bottom, the zigzag a triangle strip needs;
// swapping the last two would fold the quad.
void FlareQuad(LckStripVertex* v, float x0, float y0, float x1, float y1, uint32_t colour) {
    v[0] = {x0, y0, 0.0f, colour, 0.0f, 0.0f};
    v[1] = {x0, y1, 0.0f, colour, 0.0f, 1.0f};
    v[2] = {x1, y0, 0.0f, colour, 1.0f, 0.0f};
    v[3] = {x1, y1, 0.0f, colour, 1.0f, 1.0f};
}

}  // namespace

LckModMLFL613::LckModMLFL613(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MLFL")),
      m_block(CheckedBlock<LckLensFlareBlock>()) {
    if (m_block != nullptr)
        m_elements = CheckedKeys(m_block->elements, sizeof(LckFlareElementRecord));
    m_state |= LCK_MODULE_DRAWS;
}

LckModMLFL613::~LckModMLFL613() { Release(); }

// Pointers and count are reset together, so it can run repeatedly and on a partly allocated set.
void LckModMLFL613::Release() {
    if (m_quads != nullptr) LckHeapFree(m_quads, kFlareHeapTag);
    if (m_colours != nullptr) LckHeapFree(m_colours, kFlareHeapTag);
    if (m_positions != nullptr) LckHeapFree(m_positions, kFlareHeapTag);
    m_quads = nullptr;
    m_colours = nullptr;
    m_positions = nullptr;
    m_count = 0;
}

void LckModMLFL613::OnBegin(LckMatrix*, float) {
    // A repeated begin must drop the arrays of the previous run before new ones are made.
    Release();
    if (IsStopped() || m_block == nullptr) return;
    const uint32_t count = m_elements.Count();
    if (count != 0) {
        const uint64_t quadBytes = uint64_t(count) * sizeof(Quad);
        // An oversized count leaves all three pointers null and so takes the same failure path as
        // a failed allocation. A Quad is larger than 16 bytes, so the two smaller products fit
        // whenever this one does.
        if (quadBytes <= 0x7FFFFFFFu) {
            m_quads = static_cast<Quad*>(LckHeapAlloc(uint32_t(quadBytes), kFlareHeapTag));
            m_colours = static_cast<float(*)[4]>(LckHeapAlloc(count * 16u, kFlareHeapTag));
            m_positions = static_cast<float*>(LckHeapAlloc(count * 4u, kFlareHeapTag));
        }
        if (m_quads == nullptr || m_colours == nullptr || m_positions == nullptr) {
            Release();
            Stop();
            return;
        }
        m_count = count;
    }
    m_elapsed = 0.0f;
    for (uint32_t i = 0; i < m_count; ++i) {
        const auto* e = m_elements.Key<LckFlareElementRecord>(i);
        m_positions[i] = e->start;
        // Colours are picked once per begin, so an element keeps its tint for the whole run
        // instead of flickering.
        m_colours[i][0] = e->red[0] + LckRandSpread(e->red[1] - e->red[0]);
        m_colours[i][1] = e->green[0] + LckRandSpread(e->green[1] - e->green[0]);
        m_colours[i][2] = e->blue[0] + LckRandSpread(e->blue[1] - e->blue[0]);
        m_colours[i][3] = 1.0f;
        // The heap block is raw memory, so each Quad is constructed in place before use.
        new (&m_quads[i]) Quad{};
    }
    if (m_slot != nullptr && m_slot->renderer != nullptr)
        m_slot->renderer->renderFlags |= LCK_NODE_WORLD_COMMANDS;
    SetApplying(true);
}

void LckModMLFL613::OnUpdate(LckMatrix* matrix, float) {
    // OnDraw projects this stored point; with a null matrix the last known position stays in use.
    if (matrix != nullptr) LckMtxGetTranslation(&m_source, matrix);
    m_source.w = 1.0f;
}

void LckModMLFL613::DrawElement(uint32_t i, LckQuadNodeBase* node, const LckMatrix* matrix, float x,
                                float y, float q, float cameraFactor, float* fade) {
    const LckFlareElementRecord& e = *m_elements.Key<LckFlareElementRecord>(i);
    // A factor of 1.5 at this q and a camera factor of 0.5 give 0.75, so a texture 128 wide is
    // drawn 96 pixels wide.
    const float size =
        FlarePairFactor(q, e.position[0], e.size[0], e.position[1], e.size[1]) * cameraFactor;
    float w = 0.0f, h = 0.0f;
    LckElement* texture = node->GetTexture();
    // The tag check must precede the cast. Without a texture resource the size stays 0 and the
    // quad shrinks to a point, though its command is still added.
    if (texture != nullptr && texture->GetTag() == PlMakeTag("TEX ")) {
        const auto* list = static_cast<const LckTextureResource*>(texture);
        w = float(list->GetWidth(e.texture)) * size;
        h = float(list->GetHeight(e.texture)) * size;
    }
    float alpha = FlareAlpha(e, q, node->colour[3] * 255.0f);
    *fade = 1.0f;
    if (m_block->angleFade > 0.0f) {
        LckVec3 axis, toEye, eye;
        LckCamera* camera = LckCurrentCamera();
        if (camera != nullptr) {
            camera->GetEye(&eye);
            LckMtxGetAxis(&axis, matrix, 2);
            LckVecNormalize(&axis, &axis);
            LckVecSub(&toEye, &eye, &m_source);
            LckVecNormalize(&toEye, &toEye);
            // Linear in the cosine, not the angle, and the same for an axis pointing toward or
            // away from the eye. With angleFade 45, a cosine of 0.75 gives -0.25 x 2 + 1 = 0.5,
            // and 0.5 gives 0.
            const float f =
                (std::fabs(LckVecDot(&axis, &toEye)) - 1.0f) * 90.0f / m_block->angleFade + 1.0f;
            *fade = f > 0.0f ? f : 0.0f;
        }
        alpha *= *fade;
    }
    float colour[4] = {m_colours[i][0], m_colours[i][1], m_colours[i][2], m_colours[i][3]};
    if (m_slot != nullptr && (m_slot->flags & LCK_LEAF_FRAME_B) != 0) {
        LckColorOp(colour, m_block->colourOp, node->colour);
        // Adding or subtracting the node's colour can leave the 0 to 1 range.
        for (float& c : colour) c = FlareClamp(c, 0.0f, 1.0f);
    }
    // Red sits in the top byte and alpha in the lowest: colour (1, 0.5, 0) with alpha 191 packs to
    // 0xFF7F00BF. The fourth colour component is not used; alpha comes from the distance and angle
    // fades.
    const uint32_t packed = FlareByte(colour[0] * 255.0f) << 24 |
                            FlareByte(colour[1] * 255.0f) << 16 |
                            FlareByte(colour[2] * 255.0f) << 8 | FlareByte(alpha);
    Quad& quad = m_quads[i];
    FlareQuad(quad.vertices, x - w / 2, y - h / 2, x + w / 2, y + h / 2, packed);
    // The command points at vertices inside the same Quad, so m_quads must not move or be freed
    // while the command is in use.
    quad.command = {quad.vertices, 4, 0, e.texture, 0};
    node->SetTextureIndex(e.texture);
    node->blendMode = kFlareBlendMode;
    node->AddCommand(LCK_QUAD_SCREEN_STRIPS, &quad.command);
}

void LckModMLFL613::OnDraw(LckMatrix* matrix, float step) {
    // An empty element list ends here, so such a flare has no glare either. Any early return also
    // leaves the elapsed time and line positions where they were.
    if (IsStopped() || m_count == 0 || matrix == nullptr || m_slot == nullptr) return;
    auto* node = dynamic_cast<LckQuadNodeBase*>(m_slot->renderer);
    LckView* view = LckGetCurrentView();
    LckCamera* camera = LckCurrentCamera();
    float sx = 0.0f, sy = 0.0f;
    if (node == nullptr || view == nullptr || camera == nullptr ||
        LckWorldToScreen(&m_source, &sx, &sy) == 0)
        return;
    const float width = float(view->screenWidth), height = float(view->screenHeight);
    const float cx = width / 2, cy = height / 2;
    const float centreDistance = std::hypot(sx - cx, sy - cy);
    LckVec3 eye;
    camera->GetEye(&eye);
    const float cameraFactor =
        FlarePairFactor(LckVecDistance(&eye, &m_source), m_block->nearDistance, m_block->nearFactor,
                        m_block->farDistance, m_block->farFactor);
    float fade = 1.0f;
    for (uint32_t i = 0; i < m_count; ++i) {
        const float p = m_positions[i];
        // With the source at x 200 and the centre at 512, p = 0.5 gives 356 and p = 2 gives 824,
        // past the centre on the far side. The distance passed on is in half screen widths: 156
        // pixels off centre is about 0.3.
        const float x = cx * p + sx * (1.0f - p), y = cy * p + sy * (1.0f - p);
        DrawElement(i, node, matrix, x, y, std::hypot(x - cx, y - cy) / cx, cameraFactor, &fade);
        const LckFlareElementRecord& e = *m_elements.Key<LckFlareElementRecord>(i);
        // Moved after drawing, so the shift shows from the next draw on; the elapsed time compared
        // here does not yet include this step.
        if (e.moveTime >= 0.0f && e.moveTime <= m_elapsed) m_positions[i] += e.speed * step;
    }
    m_elapsed += step;
    // A radius of 0 must leave before the division below.
    if (m_block->glareRadius == 0.0f) return;
    const float full = m_block->glareStrength * 255.0f;
    // With radius 0.5 and a half width of 512 the glare reaches 256 pixels; a source 128 pixels
    // from the centre gets half of full. The angle fade is the same for each element, so the last
    // one's value serves here. Beyond the radius the result is negative and FlareByte makes it 0.
    float alpha = (1.0f - centreDistance / (m_block->glareRadius * cx)) * full * fade;
    if (alpha > full) alpha = full;
    FlareQuad(m_glare, 0.0f, 0.0f, width, height, 0xFFFFFF00u | FlareByte(alpha));
    m_glareCommand = {m_glare, 4};
    // Added after the elements so that the glare lies over them.
    node->AddCommand(LCK_QUAD_SCREEN_FILL, &m_glareCommand);
}

LCK_MODULE_ENTRY_DEFINE(LckModMLFL613)
