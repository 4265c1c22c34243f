/*
 * Runs an effect module through its time window and offers modules helpers for time, resource
 * targets, matrices and colours. UpdatePhase compares the module time with the record's window and
 * keeps the begun, ended and active bits in m_state. DrawPhase reads the active bit, so the update
 * has to come first in a frame. Modules with the hold flag keep getting the apply calls outside
 * the window. The leaf helpers just leave flags and values in the shared render slot.
 */
#include "effects/runtime/module/lck_module.h"

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/data/lck_data_set.h"
#include "framework/core/object.h"

namespace {

constexpr int32_t kRendererModel = 0;
constexpr int32_t kRendererQuad = 8;

}  // namespace

// The module and leaf must already be selected in the data set, because the records are read once,
// here. A null effect or an empty selection leaves them null, and the methods below check for
// that.
LckModule::LckModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : m_dataSet(effect != nullptr ? effect->dataSet : nullptr), m_effect(effect), m_emitter(emitter), m_slot(slot) {
    m_tag = PlMakeTag("LKMB");
    if (m_dataSet != nullptr) {
        m_record = m_dataSet->SelectedModule();
        m_leafRecord = m_dataSet->SelectedLeaf();
    }
    if (m_record != nullptr) m_data = m_record->data.Get<void>();
    m_flags &= uint16_t(~(0x01 | LCK_OBJECT_FAILED));
}

LckModule::~LckModule() { m_flags |= LCK_OBJECT_ENDED; }

void LckModule::OnBegin(LckMatrix*, float) {}
void LckModule::OnUpdate(LckMatrix*, float) {}
void LckModule::OnFinish(LckMatrix*, float) {}
void LckModule::OnAfterEnd(LckMatrix*, float) {}
void LckModule::OnApply(LckMatrix*, float) {}
void LckModule::OnDrawBegin(LckMatrix*, float) {}
void LckModule::OnDraw(LckMatrix*, float) {}
void LckModule::OnDrawEnd(LckMatrix*, float) {}
void LckModule::OnDrawAfterEnd(LckMatrix*, float) {}
void LckModule::OnDrawApply(LckMatrix*, float) {}
void LckModule::OnEvent(int32_t, uintptr_t) {}
void LckModule::OnParam(int32_t, float) {}
void LckModule::OnStep() {}

bool LckModule::Held() const { return m_record != nullptr && (m_record->flags & LCK_MODULE_HOLD) != 0; }

// With a window of 2 to 5, time 2 gives begin, update and apply, and time 5 still counts as
// inside. Time 6 gives finish, then after-end and apply only for a held module. Nothing here
// clears the begun and ended bits, so OnBegin and OnFinish run once.
void LckModule::UpdatePhase(LckMatrix* matrix, float step) {
    if (m_record == nullptr) return;
    const bool inside = m_record->windowStart <= m_time &&
                        (m_record->windowEnd < 0.0f || m_time <= m_record->windowEnd);
    if (inside) {
        if ((m_state & LCK_MODULE_BEGUN) == 0) {
            OnBegin(matrix, step);
            m_state |= LCK_MODULE_BEGUN | LCK_MODULE_ACTIVE;
        }
        OnUpdate(matrix, step);
    } else if ((m_state & LCK_MODULE_BEGUN) != 0) {
        // A time step that jumps over the whole window never sets the begun bit, so neither
        // OnBegin nor OnFinish runs.
        if ((m_state & LCK_MODULE_ENDED) == 0) {
            OnFinish(matrix, step);
            m_state = (m_state & ~LCK_MODULE_ACTIVE) | LCK_MODULE_ENDED;
        }
        if (Held()) OnAfterEnd(matrix, step);
    }
    if ((m_state & LCK_MODULE_ACTIVE) != 0 || Held()) OnApply(matrix, step);
}

// Keeps its own begun and ended bits, so OnDrawEnd comes only after an OnDrawBegin, in the first
// draw phase that finds the module inactive.
void LckModule::DrawPhase(LckMatrix* matrix, float step) {
    if ((m_state & LCK_MODULE_ACTIVE) != 0) {
        if ((m_state & LCK_MODULE_DRAW_BEGUN) == 0) {
            OnDrawBegin(matrix, step);
            m_state |= LCK_MODULE_DRAW_BEGUN;
        }
        OnDraw(matrix, step);
        OnDrawApply(matrix, step);
    } else if ((m_state & LCK_MODULE_DRAW_BEGUN) != 0) {
        if ((m_state & LCK_MODULE_DRAW_ENDED) == 0) {
            OnDrawEnd(matrix, step);
            m_state |= LCK_MODULE_DRAW_ENDED;
        }
        if (Held()) {
            OnDrawAfterEnd(matrix, step);
            OnDrawApply(matrix, step);
        }
    } else if (Held()) {
        // Reached before the window opens, or when it closed without a draw phase; no end call is
        // due then.
        OnDrawApply(matrix, step);
    }
}

void LckModule::DispatchEvent(uint32_t key, int32_t value1, uintptr_t value2) {
    if (m_record != nullptr && key == m_record->eventKey) OnEvent(value1, value2);
}

double LckModule::GetLocalTime() const {
    // A negative start counts as 0: at time 3 a start of -5 gives 3, and a start of 2 gives 1.
    const float start = m_record != nullptr ? m_record->windowStart : 0.0f;
    return double(m_time) - double(start > 0.0f ? start : 0.0f);
}

float LckModule::GetTime(int32_t kind) const {
    if (kind == 0) return float(GetLocalTime());
    const float emitterTime = m_emitter != nullptr ? m_emitter->time : 0.0f;
    if (kind == 1) return emitterTime;
    // With emitter time 10, spawn start 4 and window start 2, kinds 1, 2 and 3 give 10, 6 and 4.
    // Unlike local time, kind 3 subtracts a negative window start as it is.
    const float sinceSpawn = emitterTime - (m_leafRecord != nullptr ? m_leafRecord->spawnStart : 0.0f);
    if (kind == 2) return sinceSpawn;
    return sinceSpawn - (m_record != nullptr ? m_record->windowStart : 0.0f);
}

int32_t LckModule::IsDataFlag2Set() const {
    return m_record != nullptr && (m_record->flags & LCK_MODULE_DATA_FLAG2) != 0 ? 1 : 0;
}

int32_t LckModule::CheckDrawFlag() const {
    return m_effect != nullptr && m_effect->drawPermission != 0 && m_record != nullptr &&
                   (m_record->flags & LCK_MODULE_DRAW_FLAG) != 0
               ? 1
               : 0;
}

void LckModule::KeepSpawnMatrix() {
    if (m_slot != nullptr) m_slot->flags |= LCK_LEAF_KEEP_SPAWN_MATRIX;
}

void LckModule::SetLeafTimeScale(float scale) {
    if (m_slot == nullptr) return;
    m_slot->timeScale = scale;
    m_slot->flags |= LCK_LEAF_TIME_SCALED;
}

void LckModule::ClearLeafTimeScale() {
    // Only the flag goes; the scale value stays in the slot.
    if (m_slot != nullptr) m_slot->flags &= uint16_t(~LCK_LEAF_TIME_SCALED);
}

// List 1 for a renderer of that kind, list 4 otherwise (kind < 0: none).
const LckResourceList* LckModule::TargetList(int32_t kind) const {
    if (m_slot == nullptr || m_slot->lists == nullptr) return nullptr;
    const bool hasKind = m_slot->renderer != nullptr && m_slot->kind == kind;
    // A model lookup has no fallback to list 4: on a leaf with another renderer kind it gives
    // null, and the count reads 0.
    if (kind == kRendererModel) return hasKind ? &m_slot->lists[0] : nullptr;
    return hasKind ? &m_slot->lists[0] : &m_slot->lists[3];
}

namespace {

LckElement* ListResource(const LckDataSet* set, const LckResourceList* list, uint32_t i) {
    if (set == nullptr || list == nullptr || i >= list->count) return nullptr;
    const uint32_t* index = list->entries.At<uint32_t>(i);
    // Larger values would turn negative in the cast to the signed index, so they answer null.
    return index != nullptr && *index <= uint32_t(INT32_MAX) ? set->GetResource(int32_t(*index)) : nullptr;
}

}  // namespace

LckElement* LckModule::GetTarget(uint32_t i) const { return ListResource(m_dataSet, TargetList(kRendererQuad), i); }

uint32_t LckModule::GetTargetCount() const {
    const LckResourceList* list = TargetList(kRendererQuad);
    return list != nullptr ? list->count : 0;
}

LckElement* LckModule::GetModelTarget(uint32_t i) const {
    return ListResource(m_dataSet, TargetList(kRendererModel), i);
}

uint32_t LckModule::GetModelTargetCount() const {
    const LckResourceList* list = TargetList(kRendererModel);
    return list != nullptr ? list->count : 0;
}

void LckModule::ApplyTransform(LckMatrix* matrix, int32_t space, const LckVec3* v) {
    if (matrix == nullptr || v == nullptr) return;
    float* m = matrix->m;
    switch (space) {
        case 0: LckMtxTranslate(matrix, v, nullptr); return;
        case 1:
            m[12] += v->x;
            m[13] += v->y;
            m[14] += v->z;
            return;
        case 2:
            m[12] = v->x;
            m[13] = v->y;
            m[14] = v->z;
            return;
        case 3:
        case 4: {
            LckCamera* camera = LckCurrentCamera();
            if (camera == nullptr) return;
            const float* r = camera->ViewMatrix()->m;  // rows: the camera's axes
            // Multiplies by the transpose of the view rotation, which undoes it as long as the
            // view has no scale. A v of (1, 0, 0) becomes (r[0], r[4], r[8]), the camera's first
            // axis in world space.
            const float w[3] = {v->x * r[0] + v->y * r[1] + v->z * r[2],
                                v->x * r[4] + v->y * r[5] + v->z * r[6],
                                v->x * r[8] + v->y * r[9] + v->z * r[10]};
            for (int i = 0; i < 3; ++i) m[12 + i] = (space == 3 ? m[12 + i] : 0.0f) + w[i];
            return;
        }
        default: return;
    }
}

void LckColorOp(float out[4], int32_t mode, const float a[4], const float b[4]) {
    if (out == nullptr || a == nullptr) return;
    // With b null, out is both operand and destination: in mode 2, an out of 0.75 and an a of 0.25
    // give 0.5. Results aren't clamped.
    const float* second = b != nullptr ? b : out;
    float result[4];
    for (int i = 0; i < 4; ++i) {
        switch (mode) {
            case 0: result[i] = second[i] * a[i]; break;
            case 1: result[i] = a[i] + second[i]; break;
            case 2: result[i] = second[i] - a[i]; break;
            default: return;
        }
    }
    for (int i = 0; i < 4; ++i) out[i] = result[i];
}

void LckNop(...) {}
