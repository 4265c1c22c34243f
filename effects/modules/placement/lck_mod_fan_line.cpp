// Fan (60) and line (61): each leaf of a batch at its own angle or point.
#include "effects/modules/placement/lck_placement_modules.h"

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_matrix.h"
#include "framework/core/object.h"

namespace {

// Spreads the leaves of a batch over an arc of directions or along a segment. Each module works
// out its leaf's share in OnBegin, from the batch size and index in the render slot, and OnUpdate
// applies the stored result to the matrix, so OnBegin has to run first. Without a valid block both
// do nothing. Angles are 16-bit style, with 65536 units to a full turn.
constexpr int64_t kFullTurn = 65536;

}  // namespace

int32_t LckFanAngle(int32_t first, int32_t last, uint32_t size, uint32_t index) {
    if (size < 2) return 0;
    const bool fullTurn = first == last;
    const int64_t span = fullTurn ? kFullTurn : int64_t(last) - int64_t(first);
    // An open arc reaches both ends, so it has size - 1 gaps: 0 to 16384 over 3 leaves gives 0,
    // 8192, 16384. A full turn divides by size, or the last leaf would land on the first: 4 leaves
    // from 0 get 0, 16384, 32768, 49152.
    const int64_t divisor = fullTurn ? int64_t(size) : int64_t(size) - 1;
    // Multiplied in 64 bits before dividing, which avoids 32-bit overflow and loses no fraction
    // early.
    return int32_t(int64_t(first) + span * int64_t(index) / divisor);
}

LckModMPFS60::LckModMPFS60(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPFS")), m_block(CheckedBlock<LckFanBlock>()) {}

void LckModMPFS60::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr || m_slot == nullptr) return;
    m_angle = LckFanAngle(m_block->first, m_block->last, m_slot->batchSize, m_slot->batchIndex);
}

void LckModMPFS60::OnUpdate(LckMatrix* matrix, float step) {
    if (m_block == nullptr || matrix == nullptr) return;
    const float r = m_block->distance * step;
    // With turn set the matrix itself is rotated before moving along one fixed axis; otherwise
    // only the offset is worked out and the matrix is not rotated.
    if (m_block->turn != 0) {
        switch (m_block->axis) {
            case 0:
                LckMtxRotateX(matrix, m_angle, nullptr);
                LckMtxTranslateXyz(matrix, 0.0f, 0.0f, r, nullptr);
                return;
            case 1:
                LckMtxRotateY(matrix, m_angle, nullptr);
                LckMtxTranslateXyz(matrix, 0.0f, 0.0f, r, nullptr);
                return;
            case 2:
                LckMtxRotateZ(matrix, m_angle, nullptr);
                LckMtxTranslateXyz(matrix, r, 0.0f, 0.0f, nullptr);
                return;
            default: return;
        }
    }
    // Angle 0 points along z for axes 0 and 1 and along x for axis 2, matching the turned case.
    // For axis 2, angle 16384 moves by r along y.
    const float sn = LckSin16(m_angle) * r;
    const float cs = LckCos16(m_angle) * r;
    switch (m_block->axis) {
        case 0: LckMtxTranslateXyz(matrix, 0.0f, sn, cs, nullptr); return;
        case 1: LckMtxTranslateXyz(matrix, sn, 0.0f, cs, nullptr); return;
        case 2: LckMtxTranslateXyz(matrix, cs, sn, 0.0f, nullptr); return;
        default: return;
    }
}

LckModMPLS61::LckModMPLS61(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPLS")), m_block(CheckedBlock<LckLineBlock>()) {}

void LckModMPLS61::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    const uint32_t size = m_slot != nullptr ? m_slot->batchSize : 0;
    const uint32_t index = m_slot != nullptr ? m_slot->batchIndex : 0;
    const float* a = m_block->a;
    const float* b = m_block->b;
    float p[3];
    for (int i = 0; i < 3; ++i) {
        // The first leaf gets a and the last gets b. A lone leaf, or one without a slot, takes the
        // midpoint, which also avoids dividing by size - 1 = 0.
        p[i] = size > 1 ? a[i] + (b[i] - a[i]) * float(index) / float(size - 1) : (a[i] + b[i]) / 2.0f;
    }
    m_point.SetXyz(p[0], p[1], p[2]);
}

void LckModMPLS61::OnUpdate(LckMatrix* matrix, float) {
    if (m_block != nullptr && matrix != nullptr) LckMtxTranslate(matrix, &m_point, nullptr);
}

LCK_MODULE_ENTRY_DEFINE(LckModMPFS60)
LCK_MODULE_ENTRY_DEFINE(LckModMPLS61)
