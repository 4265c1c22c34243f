// The camera-facing ribbon.
#include <cmath>
#include <utility>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/node/lck_node.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/trail/lck_blade_trails.h"
#include "effects/runtime/data/lck_data_set.h"

namespace {

// The float alpha rate per time unit that brings the head alpha to 0 over
// the fade-out length: alpha / length, raised in steps of 1/255 until rate x
// length reaches 1; the steps counted in closed form.
float FacingFadeRate(float alpha, float length) {
    // Without a positive length the rate is so large that the alpha is gone as soon as the end has
    // passed.
    if (!(length > 0.0f)) return 1.0e30f;
    const float rate = alpha / length;
    if (!(rate * length < 1.0f)) return rate;
    // For alpha 0.5 and length 10 the rate is 0.05, and (0.1 - 0.05) x 255 rounds up to 13 steps.
    // The count starts one lower, at 12, where 0.097 x 10 is still under 1, so the loop takes it
    // to 13 and the result is about 0.101.
    double k = std::ceil((1.0 / double(length) - double(rate)) * 255.0);
    // Float rounding moves the count by a step at most.
    if (k > 1.0) k -= 1.0;
    for (int i = 0; i < 4 && float(double(rate) + k / 255.0) * length < 1.0f; ++i) k += 1.0;
    return float(double(rate) + k / 255.0);
}

// The square root is left out because the results are only compared with each other.
float FacingSquaredDistance(const LckStripVertex& a, const LckVec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

LckModMBBT122::LckModMBBT122(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MBBT")) {
    m_state |= LCK_MODULE_DRAWS;
    m_block = CheckedBlock<LckFacingRibbonBlock>();
    if (m_dataSet != nullptr && m_dataSet->SelectedEmitter() != nullptr)
        m_placement = m_dataSet->SelectedEmitter()->attachKind;
}

LckModMBBT122::~LckModMBBT122() { m_history.Free(); }

LCK_MODULE_ENTRY_DEFINE(LckModMBBT122)

void LckModMBBT122::OnFinish(LckMatrix*, float) { m_history.Free(); }

void LckModMBBT122::OnBegin(LckMatrix*, float) {
    if (IsStopped() || m_block == nullptr) return;
    const LckFacingRibbonBlock& b = *m_block;
    m_fadeRate = FacingFadeRate(b.alpha, b.fadeOut);
    const int64_t samples = int64_t(b.history) + 1;
    const int64_t groups = b.groups;
    if (groups < 1 || b.segments < 1 || groups > 0x1000 || b.segments > 0x8000 || samples < 2 || samples > 0x10000) {
        Stop();
        return;
    }
    // 10 segments in 4 groups become 12, with 3 rows per group and 13 rows in all. With a single
    // group, the rows per group equal the full row count.
    const int64_t segments = (int64_t(b.segments) + groups - 1) / groups * groups;
    m_segments = uint32_t(segments);
    m_rowsPerGroup = uint32_t((segments + 1) / groups);
    const uint32_t rows = uint32_t(segments + 1);
    // The extra two vertices per group hold the rows that BuildRows writes twice at group
    // boundaries. There are at most groups - 1 of those, so the buffer has room to spare.
    if (!m_history.Alloc(uint32_t(samples), rows, uint32_t(2 * rows + 2 * groups), 1)) {
        Stop();
        return;
    }
    Reset();
}

void LckModMBBT122::Reset() {
    const LckFacingRibbonBlock& b = *m_block;
    m_index = 0;
    m_trailTime = b.start;
    // A zero count makes OnDraw skip the ribbon until BuildRows has filled it.
    m_history.command.count = 0;
    const uint32_t rows = m_history.rows;
    for (uint32_t i = 0; i < m_history.vertexCount; ++i) {
        // Pairs beyond the row count, kept for repeated rows, take the last row's u so that it
        // stays within 0 to 1.
        const uint32_t r = i / 2 < rows ? i / 2 : rows - 1;
        const float u = b.texMode == 0 ? float(r) / float(rows - 1) : 0.0f;
        m_history.vertices[i] = {0.0f, 0.0f, 0.0f, 0, u, float(i & 1)};
    }
    for (uint32_t i = 0; i < m_history.samples; ++i) m_history.valid[i] = 0;
}

void LckModMBBT122::OnUpdate(LckMatrix* matrix, float step) {
    if (IsStopped() || m_block == nullptr || m_history.vertices == nullptr) return;
    const LckFacingRibbonBlock& b = *m_block;
    const bool attached = m_emitter != nullptr && m_emitter->attachSource != nullptr;
    if (!(attached && b.timeSource != 0)) {
        const float now = float(GetLocalTime());
        if (now < b.start) return;
        // A restart of the local clock comes back through the start time and empties the old
        // trail.
        if (now - b.start < 0.0001f) Reset();
    }
    m_trailTime += step;
    // A negative end keeps the ribbon running. During the fade-out the sampling is unchanged,
    // because BuildRows works out the lost alpha from the trail time.
    if (b.end < 0.0f || m_trailTime <= b.end) {
        Sample(matrix, step);
    } else if (m_trailTime <= b.end + b.fadeOut) {
        Sample(matrix, step);
    } else {
        // Past the fade-out no more rows are built and the object is flagged as ended.
        m_flags |= LCK_OBJECT_ENDED;
    }
}

// The spline path relies on Sample having set the keys first. The linear path reads only the
// stored points and times, up to m_index.
LckVec3 LckModMBBT122::RowPoint(float t) const {
    const LckTrailHistory& h = m_history;
    LckVec3 p = h.points[0][0];
    if (m_block->linear == 0) {
        h.spline[0]->Evaluate(t, &p.x, &p.y, &p.z);
        return p;
    }
    const uint32_t last = m_index;
    if (t >= h.times[last]) return h.points[0][last];
    for (uint32_t i = 0; i < last; ++i) {
        const float t0 = h.times[i], t1 = h.times[i + 1];
        // The first interval ending at or after t is used. Between times 2 and 3, a t of 2.25
        // blends a quarter of the way. Two equal times give the later point instead of a division
        // by zero, and a t before the first sample is held at that sample.
        if (t <= t1) {
            const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            LckVecLerp(&p, &h.points[0][i], &h.points[0][i + 1], u < 0.0f ? 0.0f : u);
            return p;
        }
    }
    return h.points[0][last];
}

void LckModMBBT122::Sample(const LckMatrix* leaf, float step) {
    const LckFacingRibbonBlock& b = *m_block;
    LckTrailHistory& h = m_history;
    // Without a node to follow the point is the leaf matrix's translation, and without a leaf it
    // stays at the origin.
    LckVec3 point = {0.0f, 0.0f, 0.0f, 1.0f};
    LckNode* attached = m_emitter != nullptr ? m_emitter->attachSource : nullptr;
    if (attached != nullptr && b.node >= 0) {
        LckMatrix base, m;
        LckMtxIdentity(&base);
        if (m_placement == 1 && m_effect != nullptr) base = m_effect->world;
        if (m_placement == 2 && leaf != nullptr) base = *leaf;
        attached->GetNodeMatrixMul(&m, &base, b.node);
        const LckVec3 local = {b.offset[0], b.offset[1], b.offset[2], 1.0f};
        LckVecTransform(&point, &m, &local);
    } else if (leaf != nullptr) {
        LckMtxGetTranslation(&point, leaf);
    }
    const bool moving = step > 0.0001f;
    // The index moves on only if its slot is already filled, so the first sample lands in slot 0.
    // A step near zero overwrites the newest sample instead of adding one.
    if (moving && h.valid[m_index] != 0) ++m_index;
    while (m_index > 0 && m_index < h.samples && h.valid[m_index - 1] == 0) --m_index;
    bool full = false;
    // The index has run past the end, so the history is shifted to free the last slot before the
    // new point is stored there.
    if (m_index >= h.samples) {
        if (moving) h.ShiftDown();
        m_index = h.samples - 1;
        full = true;
    }
    h.Store(0, m_index, point, m_trailTime - b.start);
    h.valid[m_index] = 1;
    // Two samples are the least that give the ribbon a direction.
    if (h.ValidCount() < 2) return;
    if (b.linear == 0) h.spline[0]->SetKeys(h.keys[0], int32_t(m_index + 1));
    const float rows = float(h.rows);
    const float rowStep = full ? float(b.history) / rows : float(m_index) / rows;
    BuildRows(m_trailTime - b.start, rowStep);
}

void LckModMBBT122::BuildRows(float a, float rowStep) {
    const LckFacingRibbonBlock& b = *m_block;
    LckTrailHistory& h = m_history;
    const uint32_t rows = h.rows;
    LckVec3 eye = {0.0f, 0.0f, 0.0f, 0.0f};
    if (LckCamera* camera = LckCurrentCamera()) camera->GetEye(&eye);
    const LckNode* node = m_slot != nullptr ? m_slot->renderer : nullptr;
    // The whole texture is the default. A quad node replaces it with its own cell, as left, top,
    // right and bottom.
    float cell[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    if (const auto* quad = dynamic_cast<const LckQuadNodeBase*>(node)) {
        for (int i = 0; i < 4; ++i) cell[i] = quad->texRect[i];
    }
    const uint32_t groups = uint32_t(b.groups);
    // With several groups, each one spans the full cell. With 3 rows per group and a cell from 0
    // to 1, u runs 0, 1/3, 2/3 and 1, then starts again at 0 on the repeated row.
    const float uStep = (cell[2] - cell[0]) / float(groups >= 2 ? m_rowsPerGroup : rows);
    // After the end all rows lose the same amount, so a rate of 0.1 takes 0.3 off three units
    // later.
    const float loss = b.end >= 0.0f && m_trailTime > b.end ? (m_trailTime - b.end) * m_fadeRate : 0.0f;
    float half = b.headWidth / 2.0f;
    // Half the width difference is shared over the segments. From 4 at the head to 2 at the tail
    // over 10 segments, the half width loses 0.1 per row.
    const float narrowing = (b.headWidth - b.tailWidth) / (2.0f * float(m_segments));
    uint32_t counter = 0, out = 0, inGroup = 0;
    LckVec3 current = RowPoint(a), previous = current;
    for (uint32_t r = 0; r < rows; ++r) {
        float tn = a - float(r + 1) * rowStep;
        if (tn < 0.0f) tn = 0.0f;
        const LckVec3 next = r + 1 < rows ? RowPoint(tn) : current;
        // The last row has no next point, so it takes its direction from the row before.
        const LckVec3 along = r + 1 < rows ? LckVec3Difference(next, current) : LckVec3Difference(current, previous);
        const LckVec3 fromEye = LckVec3Difference(current, eye);
        half -= narrowing;
        LckVec3 side;
        // The cross product is at right angles to both the ribbon and the line of sight, which
        // turns the ribbon's flat side to the camera.
        LckVecCross(&side, &along, &fromEye);
        LckVecNormalize(&side, nullptr);
        side.Scale(half);
        LckVec3 minus = LckVec3Difference(current, side), plus = LckVec3Sum(current, side);
        if (b.pairOrder == 1 && out >= 2) {
            const LckStripVertex& before = h.vertices[out - 2];
            // The candidate nearer to the previous pair's first vertex goes first. This keeps the
            // two edges from changing places when the side vector flips, which would twist the
            // strip.
            if (FacingSquaredDistance(before, plus) <= FacingSquaredDistance(before, minus)) std::swap(minus, plus);
        }
        float alpha = b.alpha - float(counter) * b.alphaStep;
        if (alpha < 0.0f) alpha = 0.0f;
        alpha -= loss;
        if (alpha < 0.0f) alpha = 0.0f;
        const uint32_t colour = LckTrailColour(b.colourMode, b.colour, alpha, node);
        // A group boundary: the row ends one group and, written again,
        // starts the next.
        const bool boundary = groups >= 2 && r > 0 && r % m_rowsPerGroup == 0 && r + 1 < rows;
        // Both copies share position and colour. The size test stops writes at the end of the
        // vertex buffer.
        for (int copy = 0; copy < (boundary ? 2 : 1) && out + 2 <= h.vertexCount; ++copy) {
            LckStripVertex* v = h.vertices + out;
            v[0].x = minus.x, v[0].y = minus.y, v[0].z = minus.z;
            v[1].x = plus.x, v[1].y = plus.y, v[1].z = plus.z;
            v[0].colour = v[1].colour = colour;
            if (b.texMode == 1) {
                const float u = copy == 1 ? cell[0] : cell[0] + float(inGroup) * uStep;
                v[0].u = v[1].u = u;
                v[0].v = cell[1];
                v[1].v = cell[3];
            } else if (b.texMode == 2) {
                v[0].u = v[0].v = v[1].u = v[1].v = 0.0f;
            }
            out += 2;
        }
        // The joining row holds the counter.
        if (!boundary) ++counter;
        // After a boundary the repeated row already counts as row 0 of the new group, so the next
        // row is number 1.
        inGroup = boundary ? 1 : inGroup + 1;
        previous = current;
        current = next;
    }
    // Repeated rows are included, so the count can exceed twice the row count while staying below
    // the buffer's full size.
    h.command.count = int32_t(out);
}

void LckModMBBT122::OnDraw(LckMatrix*, float) {
    if (IsStopped() || m_history.vertices == nullptr || m_history.ValidCount() < 2 || m_history.command.count == 0 ||
        m_slot == nullptr || m_slot->renderer == nullptr) {
        return;
    }
    m_slot->renderer->renderFlags |= LCK_NODE_WORLD_COMMANDS;
    m_history.command.vertices = m_history.vertices;
    m_history.command.perStrip = 0;
    if (auto* quad = dynamic_cast<LckQuadNodeBase*>(m_slot->renderer)) quad->AddCommand(LCK_QUAD_STRIPS, &m_history.command);
}

// Moves the stored history, so the vertices follow only when the rows are next built.
void LckModMBBT122::OnEvent(int32_t value1, uintptr_t value2) {
    const auto* shift = reinterpret_cast<const float*>(value2);
    if (value1 != 0 || shift == nullptr || m_history.points[0] == nullptr) return;
    LckTrailHistory& h = m_history;
    for (uint32_t i = 0; i < h.samples; ++i) {
        LckVec3 p = h.points[0][i];
        p.AddXyz(shift[0], shift[1], shift[2]);
        // The spline reads its own keys, so the point goes through Store with its old time to keep
        // both in step. The linear path reads the points directly.
        if (m_block->linear == 0) {
            h.Store(0, i, p, h.times[i]);
        } else {
            h.points[0][i] = p;
        }
    }
}
