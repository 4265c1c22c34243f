/*
 * Shifts the texture coordinates of the node in a module's slot, by camera direction, by time or
 * by driven parameters. The classes built on LckTexCoordModule work out m_u and m_v in OnUpdate
 * and hand them to the node in OnApply through AddOffset. LckModMUVS303 goes another way: OnParam
 * sums values, OnUpdate writes them straight to the node and OnStep clears them, so the values
 * must arrive after OnStep and before OnUpdate.
 */
#include "effects/modules/texcoord/lck_texcoord_modules.h"

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/node/lck_node.h"
#include "effects/base/util/lck_output.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "framework/core/object.h"
#include "graphics/lib/debug/qv_debug_text.h"

namespace {

// 360 / 65536, so 0x4000 becomes 90 degrees.
constexpr float kAngleToDegrees = 0.005493164f;

// Null when there is no slot or the slot has no renderer; callers must test the result.
LckNode* NodeOf(const LckModule& module) {
    return module.Slot() != nullptr ? module.Slot()->renderer : nullptr;
}

// A 16-bit angle into -0x8000..0x8000, in degrees.
float WrappedDegrees(int32_t angle) {
    // Corrects by one turn at most, which is enough for inputs within -0x18000..0x18000. 0xC000
    // becomes -0x4000, or -90 degrees; 0x8000 itself stays 180.
    if (angle > 0x8000) angle -= 0x10000;
    if (angle < -0x8000) angle += 0x10000;
    return float(angle) * kAngleToDegrees;
}

}  // namespace

void LckTexCoordModule::AddOffset(int32_t layer) const {
    LckNode* node = NodeOf(*this);
    if (IsApplying() && !IsStopped() && node != nullptr) node->AddTexOffset(layer, m_u, m_v);
}

LckModUVCD300::LckModUVCD300(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckTexCoordModule(effect, emitter, slot, PlMakeTag("UVCD")), m_block(CheckedBlock<LckViewScrollBlock>()) {
    if (m_block == nullptr) return;
    m_uRows = CheckedKeys(m_block->uRates, sizeof(LckViewScrollRow));
    m_vRows = CheckedKeys(m_block->vRates, sizeof(LckViewScrollRow));
    // Both tables are needed; the later calls test IsStopped before they use the rows.
    if (m_uRows.Count() == 0 || m_vRows.Count() == 0) Stop();
}

void LckModUVCD300::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    for (int32_t i = 0; i < 3; ++i) m_reference[i] = m_block->reference[i];
    SetApplying(true);
}

// The rows' rates summed up to |degrees|; 0 when no row holds it. The sign
// of the angle is the value's, wrapped into 0..1 by one turn.
float LckModUVCD300::Look(const LckModKeys& rows, float degrees) const {
    // Rows are expected in ascending order without gaps, since each row passed adds its whole
    // span. With 0..30 at 0.01 and 30..90 at 0.005, 50 degrees gives 0.3 + 20 x 0.005 = 0.4, and
    // -50 gives -0.4, wrapped to 0.6.
    const float h = LckFabs(degrees);
    float sum = 0.0f;
    for (uint32_t i = 0; i < rows.Count(); ++i) {
        const LckViewScrollRow* row = rows.Key<LckViewScrollRow>(i);
        // An angle on the border of two rows is taken by the earlier one.
        if (!(row->to < h) && row->from <= h) {
            sum += (h - row->from) * row->rate;
            if (degrees < 0.0f) sum = -sum;
            if (sum < 0.0f) return sum + 1.0f;
            return sum > 1.0f ? sum - 1.0f : sum;
        }
        sum += (row->to - row->from) * row->rate;
    }
    return 0.0f;
}

void LckModUVCD300::OnUpdate(LckMatrix*, float) {
    LckCamera* camera = LckCurrentCamera();
    // With no current camera the last offsets stay and OnApply goes on adding them.
    if (IsStopped() || camera == nullptr) return;
    LckVec3 eye{}, target{};
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    const float dx = eye.x - target.x, dy = eye.y - target.y, dz = eye.z - target.z;
    const float yaw = WrappedDegrees(LckAtan2_16(dx, dz));
    // Measured against the horizontal distance, so turning about the vertical does not change it.
    // The minus gives an eye above its target a negative angle.
    const float pitch = WrappedDegrees(-LckAtan2_16(dy, LckSqrt(dx * dx + dz * dz)));
    m_u = Look(m_uRows, yaw);
    m_v = Look(m_vRows, pitch);
}

void LckModUVCD300::OnApply(LckMatrix*, float) {
    // AddOffset makes the same tests, but the block read and the debug text below need them too.
    if (!IsApplying() || IsStopped()) return;
    AddOffset(m_block->layer);
    // Column 1, row 12 of the debug text's cells.
    LckDebugPrint(qvDebugPrintGetCellWidth(), 12 * qvDebugPrintGetCellHeight(), "U:%f V:%f", double(m_u), double(m_v));
}

LckModMUVN301::LckModMUVN301(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckTexCoordModule(effect, emitter, slot, PlMakeTag("MUVN")), m_block(CheckedBlock<LckScrollBlock>()) {}

void LckModMUVN301::OnBegin(LckMatrix*, float) {
    if (!IsStopped()) SetApplying(true);
}

void LckModMUVN301::OnUpdate(LckMatrix*, float) {
    if (IsStopped()) return;
    const float t = GetTime(m_block->timeKind);
    // Taken from the time, not summed up, and whole repeats are dropped: speed 0.3 at time 5 gives
    // 1.5, held as 0.5.
    m_u = LckFmod(m_block->speed[0] * t, 1.0f);
    m_v = LckFmod(m_block->speed[1] * t, 1.0f);
}

void LckModMUVN301::OnApply(LckMatrix*, float) {
    // The test must come first, because m_block->layer is read before AddOffset can make its own.
    if (!IsStopped()) AddOffset(m_block->layer);
}

LckModMUVS302::LckModMUVS302(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckTexCoordModule(effect, emitter, slot, PlMakeTag("MUVS")), m_block(CheckedBlock<LckSwingBlock>()) {}

void LckModMUVS302::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    // A period of 0 gives speed 0: the swing stands at its phase.
    m_wave.Set(m_block->period, {m_block->uLimit[0], m_block->vLimit[0], 0.0f, 0.0f},
               {m_block->uLimit[1], m_block->vLimit[1], 0.0f, 0.0f});
    SetApplying(true);
}

void LckModMUVS302::OnUpdate(LckMatrix*, float) {
    if (IsStopped()) return;
    // The wave works on three components; u travels in x, v in y, and z has both limits at 0.
    LckVec3 value{};
    m_wave.Value(&value, GetTime(m_block->timeKind), m_block->phase);
    m_u = value.x;
    m_v = value.y;
}

void LckModMUVS302::OnApply(LckMatrix*, float) { AddOffset(0); }

// The tag is the same as that of LckModMUVS302, so the tag alone does not tell the two apart.
LckModMUVS303::LckModMUVS303(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MUVS")), m_block(CheckedBlock<LckDrivenCoordsBlock>()) {}

void LckModMUVS303::OnParam(int32_t index, float value) {
    // Values for the same index add up, 0.2 and 0.3 giving 0.5; an index outside 0..3 is ignored.
    if (index >= 0 && index < 4) m_params[index] += value;
}

// Without this the sums would run on from one frame into the next.
void LckModMUVS303::OnStep() {
    for (float& p : m_params) p = 0.0f;
}

void LckModMUVS303::OnUpdate(LckMatrix*, float) {
    LckNode* node = NodeOf(*this);
    if (IsStopped() || node == nullptr) return;
    // A rectangle takes all four sums, an offset only the first two. With no values since OnStep,
    // zeros are written.
    if (m_block->rectangle != 0) {
        node->SetTexRect(m_block->layer, m_params[0], m_params[1], m_params[2], m_params[3]);
    } else {
        node->SetTexOffset(m_block->layer, m_params[0], m_params[1]);
    }
}

LCK_MODULE_ENTRY_DEFINE(LckModUVCD300)
LCK_MODULE_ENTRY_DEFINE(LckModMUVN301)
LCK_MODULE_ENTRY_DEFINE(LckModMUVS302)
LCK_MODULE_ENTRY_DEFINE(LckModMUVS303)
