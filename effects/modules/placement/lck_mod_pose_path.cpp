// Pose list (62) and path (63) placement.
#include "effects/modules/placement/lck_placement_modules.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/runtime/curve/lck_rand_table.h"
#include "framework/core/object.h"

namespace {

// Set by the first OnUpdate, not by Choose, so that the pose OnBegin chose lasts through one
// update before mode 4 replaces it.
constexpr uint16_t kPoseChosenOnce = 0x01;

int32_t PoseDegreesToAngle(float degrees) { return LckTruncToInt(degrees * LCK_DEG_TO_ANGLE); }

}  // namespace

LckModMPSL62::LckModMPSL62(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPSL")), m_block(CheckedBlock<LckPoseListBlock>()) {
    LckMtxIdentity(&m_pose);
    if (m_block != nullptr) m_poses = CheckedKeys(m_block->poses, sizeof(LckPoseRecord));
    // A null block leaves the key list empty, so both cases stop the module here. OnUpdate relies
    // on this, as it reads m_block after testing only IsStopped.
    if (m_poses.Count() == 0) Stop();
}

void LckModMPSL62::Choose() {
    const uint32_t n = m_poses.Count();
    if (m_block == nullptr || n == 0) return;
    const int32_t index = m_slot != nullptr ? m_slot->batchIndex : 0;
    switch (m_block->mode) {
        // The remainder wraps the batch over the list: with 3 poses, leaf 5 takes pose 2.
        case 0: m_chosen = uint32_t(index) % n; break;
        // Time is cut to a whole number before the index is added, so leaf 2 at 3.7 and leaf 4 at
        // 1.2 both look up 5 and share a pose.
        case 1: m_chosen = LckRandByte(index + LckTruncToInt(GetLocalTime())) % n; break;
        case 2: m_chosen = LckRandByte(index + LckTruncToInt(GetTime(1))) % n; break;
        case 3:
        // The count is capped at INT32_MAX so that the cast to a signed argument cannot turn
        // negative.
        case 4: m_chosen = uint32_t(LckRandInt(int32_t(n < INT32_MAX ? n : INT32_MAX))); break;
        default: m_chosen = 0; break;
    }
    const LckPoseRecord* pose = m_poses.Key<LckPoseRecord>(m_chosen);
    // Starting from identity keeps a repeated choice in mode 4 from piling onto the previous pose.
    LckMtxIdentity(&m_pose);
    LckMtxTranslateXyz(&m_pose, pose->translation[0], pose->translation[1], pose->translation[2], nullptr);
    LckMtxRotateXyz(&m_pose, PoseDegreesToAngle(pose->degrees[0]), PoseDegreesToAngle(pose->degrees[1]),
                    PoseDegreesToAngle(pose->degrees[2]), nullptr);
    LckMtxScaleXyz(&m_pose, pose->scale[0], pose->scale[1], pose->scale[2], nullptr);
}

void LckModMPSL62::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    Choose();
    SetApplying(true);
}

void LckModMPSL62::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    // A zero step keeps the current pose, so an update in which no time passes does not reshuffle
    // the leaves.
    if ((m_word & kPoseChosenOnce) != 0 && m_block->mode == 4 && step != 0.0f) Choose();
    m_word |= kPoseChosenOnce;
}

void LckModMPSL62::OnAfterEnd(LckMatrix*, float) { KeepOrDropValue(); }

void LckModMPSL62::OnApply(LckMatrix* matrix, float) {
    if (IsApplying() && matrix != nullptr) LckMtxMul(matrix, &m_pose, nullptr);
}

LckModMPPS63::LckModMPPS63(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPPS")), m_block(CheckedBlock<LckPathBlock>()) {
    if (m_block != nullptr) m_points = CheckedKeys(m_block->points, sizeof(LckPathPointRecord));
}

LckModMPPS63::~LckModMPPS63() {
    if (m_path != nullptr) LckHeapFree(m_path, 0);
    m_path = nullptr;
}

void LckModMPPS63::OnBegin(LckMatrix*, float) {
    // On this return m_placement keeps its content, all zero before the first placement, and
    // OnUpdate still applies it.
    if (IsStopped() || m_slot == nullptr || m_slot->batchSize < 2) return;
    const bool closed = m_block->closed != 0;
    const uint32_t n = m_points.Count();
    if (n < (closed ? 3u : 2u)) return;
    // The closing side needs its own end point: 4 points closed are walked as 5, which gives 4
    // segments.
    const uint32_t walked = closed ? n + 1 : n;
    // OnBegin can run again on the same module, so the earlier copy is freed before its pointer is
    // overwritten. The destructor frees the last one.
    if (m_path != nullptr) LckHeapFree(m_path, 0);
    m_path = static_cast<LckPathPoint*>(LckHeapAlloc(uint32_t(walked * sizeof(LckPathPoint)), 0));
    if (m_path == nullptr) {
        Stop();
        return;
    }
    for (uint32_t i = 0; i < walked; ++i) {
        const LckPathPointRecord* p = m_points.Key<LckPathPointRecord>(i < n ? i : 0);
        m_path[i] = {{p->position[0], p->position[1], p->position[2], 1.0f}, p->count, p->turn};
    }
    // The placement is worked out once here; OnUpdate only applies the stored result to the matrix
    // it is given.
    LckPlaceOnPath(&m_placement, m_path, walked, closed, m_block->byCounts != 0, m_block->facing,
                   m_slot->batchIndex, m_slot->batchSize);
}

void LckModMPPS63::OnUpdate(LckMatrix* matrix, float) {
    if (IsStopped() || matrix == nullptr) return;
    LckMtxTranslate(matrix, &m_placement.position, nullptr);
    LckMtxRotateVec(matrix, &m_placement.angles, nullptr);
}

LCK_MODULE_ENTRY_DEFINE(LckModMPSL62)
LCK_MODULE_ENTRY_DEFINE(LckModMPPS63)
