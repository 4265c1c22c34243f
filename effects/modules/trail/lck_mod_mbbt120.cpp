// The blade trail.
#include <cmath>
#include <initializer_list>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/node/lck_node.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/trail/lck_blade_trails.h"
#include "effects/runtime/data/lck_data_set.h"

namespace {

// The history index of a time: rounded up, within 1 .. limit.
uint32_t BladeIndex(float a, uint32_t limit) {
    // The negated test also sends a NaN to 1. An a of 2.3 gives 3, and anything at or past the
    // limit gives the limit itself, which is one past the last slot and tells Sample that the
    // history is full.
    const double n = std::ceil(double(a));
    if (!(n >= 1.0)) return 1;
    return n >= double(limit) ? limit : uint32_t(n);
}

}  // namespace

LckModMBBT120::LckModMBBT120(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MBBT")) {
    m_state |= LCK_MODULE_DRAWS;
    m_block = CheckedBlock<LckBladeBlock>();
    if (m_dataSet != nullptr && m_dataSet->SelectedEmitter() != nullptr)
        m_placement = m_dataSet->SelectedEmitter()->attachKind;
}

LckModMBBT120::~LckModMBBT120() { m_history.Free(); }

LCK_MODULE_ENTRY_DEFINE(LckModMBBT120)

void LckModMBBT120::OnFinish(LckMatrix*, float) { m_history.Free(); }

void LckModMBBT120::OnBegin(LckMatrix*, float) {
    if (IsStopped() || m_block == nullptr) return;
    const LckBladeBlock& b = *m_block;
    // One fade rate serves both edges, taken from the larger of their alphas.
    const float alpha = b.edgeA.alpha > b.edgeB.alpha ? b.edgeA.alpha : b.edgeB.alpha;
    m_fadeRate = LckTrailFadeRate(alpha, b.fadeOut);
    WriteDrawKind();
    // Counts are one more than the block's figures, since 10 segments need 11 rows. The 64-bit
    // sums keep the extra one from overflowing before the range test, and at least two rows are
    // needed because Reset divides by rows - 1.
    const int64_t samples = int64_t(b.history) + 1, rows = int64_t(b.segments) + 1;
    m_target = GetTarget(0);
    if (samples < 2 || rows < 2 || samples > 0x10000 || rows > 0x10000 || m_target == nullptr ||
        !m_history.Alloc(uint32_t(samples), uint32_t(rows), uint32_t(2 * rows), 2)) {
        m_history.Free();
        Stop();
        return;
    }
    m_texWidth[0] = b.texRect[1] - b.texRect[0];
    m_texWidth[1] = b.texRect[3] - b.texRect[2];
    Reset();
}

// Row r owns vertices 2r (edge A) and 2r + 1 (edge B). The head alphas are kept as 0 to 255 and
// scaled back to 0 to 1 here.
void LckModMBBT120::RowColours(uint32_t r) {
    const LckBladeBlock& b = *m_block;
    const LckNode* node = m_slot != nullptr ? m_slot->renderer : nullptr;
    LckStripVertex* v = m_history.vertices + 2 * r;
    v[0].colour = LckTrailColour(b.colourMode, b.edgeA.colour, float(m_history.headAlpha[2 * r]) / 255.0f, node);
    v[1].colour = LckTrailColour(b.colourMode, b.edgeB.colour, float(m_history.headAlpha[2 * r + 1]) / 255.0f, node);
}

void LckModMBBT120::Reset() {
    const LckBladeBlock& b = *m_block;
    m_filled = 0;
    m_trailTime = b.start;
    const uint32_t rows = m_history.rows;
    for (uint32_t r = 0; r < rows; ++r) {
        LckStripVertex* v = m_history.vertices + 2 * r;
        const auto head = [&](float alpha) {
            // Alpha drops by alphaStep per row from the head. With alpha 1.0 and a step of 0.1,
            // row 3 holds 0.7 x 255, cut to 178. Results outside 0 to 255 are clamped.
            const double a = std::trunc((double(alpha) - double(r) * double(b.alphaStep)) * 255.0);
            return a > 0.0 ? int32_t(a > 255.0 ? 255.0 : a) : 0;
        };
        m_history.headAlpha[2 * r] = head(b.edgeA.alpha);
        m_history.headAlpha[2 * r + 1] = head(b.edgeB.alpha);
        const float u = b.texMode == 0 ? float(r) / float(rows - 1) : 0.0f;
        v[0] = {0.0f, 0.0f, 0.0f, 0, u, 0.0f};
        v[1] = {0.0f, 0.0f, 0.0f, 0, u, 1.0f};
        RowColours(r);
    }
    if (b.texMode == 0) m_history.vertices[2 * rows - 2].u = m_history.vertices[2 * rows - 1].u = 1.0f;
    // With no slot valid, the ribbon is not drawn again until two samples have been stored.
    for (uint32_t i = 0; i < m_history.samples; ++i) m_history.valid[i] = 0;
}

void LckModMBBT120::OnUpdate(LckMatrix* matrix, float step) {
    if (IsStopped() || m_block == nullptr || m_history.vertices == nullptr) return;
    LckNode* attached = m_emitter != nullptr ? m_emitter->attachSource : nullptr;
    if (attached == nullptr) return;
    const LckBladeBlock& b = *m_block;
    // The clock that gates the start is either local time or channel 0 of the attached node, so a
    // channel that returns to the start frame empties the trail and begins it again.
    const float now = b.timeSource == 0 ? float(GetLocalTime()) : attached->GetChannelFrame(0);
    if (now < b.start) return;
    if (now - b.start < 0.0001f) Reset();
    // Taken before the time advances, so that Sample can tell whether this step crossed a whole
    // time unit, as from 4.6 to 5.1.
    m_previousFloor = std::floor(m_trailTime);
    m_trailTime += step;
    // A negative end means the trail never ends by time.
    if (b.end < 0.0f || m_trailTime <= b.end) {
        Sample(matrix, step);
    } else if (m_trailTime <= b.end + b.fadeOut) {
        // Sampling goes on during the fade. It comes first because it may rewrite the row colours,
        // which would undo a fade applied before it.
        Sample(matrix, step);
        m_history.Fade(m_trailTime - b.end, float(m_fadeRate));
    } else if (!(b.fadeOut > 0.0f)) {
        // No fade-out length: gone at once.
        for (uint32_t i = 0; i < m_history.vertexCount; ++i) m_history.vertices[i].colour &= 0xFFFFFF00u;
    }
}

// Relies on OnUpdate having returned early when there is no attached source, so the pointer is not
// tested here.
LckVec3 LckModMBBT120::NodePoint(const LckMatrix& base, int32_t node, const float offset[3]) const {
    LckMatrix m;
    m_emitter->attachSource->GetNodeMatrixMul(&m, &base, node);
    const LckVec3 local = {offset[0], offset[1], offset[2], 1.0f};
    LckVec3 point;
    LckVecTransform(&point, &m, &local);
    return point;
}

void LckModMBBT120::Sample(const LckMatrix* leaf, float step) {
    const LckBladeBlock& b = *m_block;
    LckTrailHistory& h = m_history;
    LckMatrix base;
    // Placement 1 uses the effect's world matrix and placement 2 the leaf matrix. Other
    // placements, or a missing source for these two, keep the identity.
    LckMtxIdentity(&base);
    if (m_placement == 1 && m_effect != nullptr) base = m_effect->world;
    if (m_placement == 2 && leaf != nullptr) base = *leaf;
    const LckVec3 pa = NodePoint(base, b.nodeA, b.offsetA);
    // A negative second node makes both edges follow the first node, held apart only by their
    // offsets.
    const LckVec3 pb = NodePoint(base, b.nodeB < 0 ? b.nodeA : b.nodeB, b.offsetB);
    // The first sample goes to slot 0 at key time 0. One point makes no ribbon, so no rows are
    // built yet.
    if (m_filled == 0) {
        h.Store(0, 0, pa, 0.0f);
        h.Store(1, 0, pb, 0.0f);
        h.valid[0] = 1;
        m_filled = 1;
        return;
    }
    // On a step near zero the point is keyed one unit ahead and its slot is left invalid below, so
    // it serves this update's spline without counting as a recorded sample.
    float a = m_trailTime - b.start;
    if (step < 0.0001f) a += 1.0f;
    uint32_t n = BladeIndex(a, h.samples);
    // The write index falls back to the first empty slot, which keeps keys 0 to n free of gaps for
    // SetKeys. If a is 5.2 but slot 4 is empty, n becomes 4 and not 6.
    for (uint32_t i = 1; i < n; ++i) {
        if (h.valid[i] == 0) {
            n = i;
            break;
        }
    }
    const float rows = float(h.rows);
    // Row 0 sits at the newest time and later rows step back. With a at 4 and 5 rows the step is
    // 0.8, giving times 4, 3.2, 2.4, 1.6 and 0.8.
    float rowStep = a / rows;
    if (n >= h.samples) {
        // A full history shifts only when a whole time unit has been crossed. Between crossings
        // the last slot is overwritten with the newest point, and the rows cover a fixed length of
        // history.
        if (std::floor(m_trailTime) > m_previousFloor && m_filled > 1) h.ShiftDown();
        n = h.samples - 1;
        rowStep = float(b.history) / rows;
    }
    h.Store(0, n, pa, a);
    h.Store(1, n, pb, a);
    h.valid[n] = step > 0.0001f ? 1 : 0;
    if (n + 1 > m_filled) m_filled = n + 1;
    if (h.ValidCount() < 2) return;
    h.spline[0]->SetKeys(h.keys[0], int32_t(n + 1));
    h.spline[1]->SetKeys(h.keys[1], int32_t(n + 1));
    LckVec3 eye = {0.0f, 0.0f, 0.0f, 0.0f};
    if (LckCamera* camera = LckCurrentCamera()) camera->GetEye(&eye);
    const uint32_t rowCount = h.rows;
    for (uint32_t r = 0; r < rowCount; ++r) {
        float t = a - float(r) * rowStep;
        if (t < 0.0f) t = 0.0f;
        LckVec3 pointA = {0.0f, 0.0f, 0.0f, 0.0f}, pointB = pointA;
        h.spline[0]->Evaluate(t, &pointA.x, &pointA.y, &pointA.z);
        h.spline[1]->Evaluate(t, &pointB.x, &pointB.y, &pointB.z);
        // Both edges shift along this unit direction from A to B, so a positive offset moves B
        // outwards and A inwards.
        LckVec3 d = LckVec3Difference(pointB, pointA);
        LckVecNormalize(&d, nullptr);
        const auto shift = [&](LckVec3* p, const LckBladeEdge& edge) {
            float amount = 0.0f;
            // Mode 1 grows the shift from nothing at the head towards the tail. Mode 2 peaks
            // mid-ribbon: with 11 rows, k runs 0 to 5 and then 4 back to 0.
            if (edge.offsetMode == 1) amount = edge.offset * float(r) / rows;
            if (edge.offsetMode == 2) {
                const uint32_t k = r <= rowCount / 2 ? r : rowCount - r - 1;
                amount = 2.0f * edge.offset * float(k) / rows;
            }
            p->AddXyz(d.x * amount, d.y * amount, d.z * amount);
        };
        shift(&pointA, b.edgeA);
        shift(&pointB, b.edgeB);
        if (b.colourMode != 0) RowColours(r);
        if (b.texMode == 1) continue;
        // The pull towards the eye changes only the points about to be written, not the stored
        // history, so it does not build up over updates.
        for (LckVec3* p : {&pointA, &pointB}) {
            LckVec3 toEye = LckVec3Difference(eye, *p);
            LckVecNormalize(&toEye, nullptr);
            p->AddXyz(toEye.x * b.pull, toEye.y * b.pull, toEye.z * b.pull);
        }
        LckStripVertex* v = h.vertices + 2 * r;
        v[0].x = pointA.x, v[0].y = pointA.y, v[0].z = pointA.z;
        v[1].x = pointB.x, v[1].y = pointB.y, v[1].z = pointB.z;
        if (b.texMode == 2) {
            v[0].u = v[0].v = 0.0f;
            v[1].u = v[1].v = 0.0f;
        }
    }
}

void LckModMBBT120::WriteDrawKind() {
    // The cast of a null or of another node type yields null, so the word is then left alone.
    if (auto* quad = dynamic_cast<LckQuadNodeBase*>(m_slot != nullptr ? m_slot->renderer : nullptr))
        quad->kindWord = m_block->drawKind;
}

void LckModMBBT120::OnDraw(LckMatrix*, float) {
    if (IsStopped() || m_history.vertices == nullptr || m_history.ValidCount() < 2 || m_slot == nullptr ||
        m_slot->renderer == nullptr) {
        return;
    }
    m_slot->renderer->renderFlags |= LCK_NODE_WORLD_COMMANDS;
    // The command is a member, so the pointer handed to the node stays valid after this method
    // returns.
    m_history.command = {m_history.vertices, int32_t(m_history.vertexCount), 0};
    WriteDrawKind();
    if (auto* quad = dynamic_cast<LckQuadNodeBase*>(m_slot->renderer)) quad->AddCommand(LCK_QUAD_STRIPS, &m_history.command);
}
