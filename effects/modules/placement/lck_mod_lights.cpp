// Light modules: a point light (370) and a light of the second kind (373) at
// the leaf, each taking a free light record of the current view every update
// inside its window; the records are released on the view's side. 374 does
// nothing.
#include "effects/modules/placement/lck_placement_modules.h"

#include <cstring>

#include "effects/base/node/lck_node.h"
#include "effects/base/view/lck_view.h"
#include "framework/core/object.h"

namespace {

// Words of a light record as these modules fill it.
enum : uint32_t {
    // Positions count 4-byte words from the record's start, so word 6 begins at byte 24.
    kLightWordInUse = 0,
    kLightWordKind = 2,
    kLightWordValues = 3,
    // The blocks sit end to end: values in words 3 to 5, this position in 6 to 9, the second
    // kind's in 10 to 13 and the colour in 14 to 17. Widening one would overwrite the next.
    kLightWordPointPosition = 6,
    kLightWordSecondPosition = 10,
    kLightWordColour = 14,
};
constexpr int32_t kLightPoint = 1;
constexpr int32_t kLightSecond = 2;

// Copies four raw bytes, so the same helper serves integers and floats. It does not check word,
// which the caller must keep inside the record.
void LightPutWord(LckLightRecord* record, uint32_t word, const void* value) {
    std::memcpy(reinterpret_cast<uint8_t*>(record) + word * 4, value, 4);
}

void LightPutFloats(LckLightRecord* record, uint32_t word, const float* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) LightPutWord(record, word + i, &values[i]);
}

// A cleared free record of the current view, or null.
LckLightRecord* LightTakeRecord() {
    LckView* view = LckGetCurrentView();
    LckLightRecord* record = view != nullptr ? view->FindFreeLight() : nullptr;
    // Clearing matters because each kind fills only some of the words; the rest would otherwise
    // keep an earlier light's data.
    if (record != nullptr) *record = LckLightRecord{};
    return record;
}

// Writes the part both kinds share, with the in-use word last, after the contents are complete.
// The position is four floats from m[12], the translation and the element after it.
void LightFinish(LckLightRecord* record, int32_t kind, uint32_t positionWord, const LckMatrix* matrix,
                 const float colour[4]) {
    LightPutWord(record, kLightWordKind, &kind);
    LightPutFloats(record, positionWord, &matrix->m[12], 4);
    LightPutFloats(record, kLightWordColour, colour, 4);
    const int32_t inUse = 1;
    LightPutWord(record, kLightWordInUse, &inUse);
}

const float* LightRendererColour(const LckRenderSlot* slot) {
    // Static, so the returned pointer stays valid after the call. Without a slot or renderer the
    // light is black.
    static const float kNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    return slot != nullptr && slot->renderer != nullptr ? slot->renderer->colour : kNone;
}

}  // namespace

LckModMPLD370::LckModMPLD370(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPLD")), m_block(CheckedBlock<LckPointLightBlock>()) {
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMPLD370::OnBegin(LckMatrix*, float) {}

void LckModMPLD370::OnUpdate(LckMatrix* matrix, float) {
    if (m_block == nullptr || matrix == nullptr) return;
    LckLightRecord* record = LightTakeRecord();
    // With no view or no free record the light is simply left out of this update; the next update
    // tries again.
    if (record == nullptr) return;
    float values[3];
    // -1 marks a value as not overridden, so 0 is a real override but -1 cannot be. Overrides of
    // {-1, 5, -1} replace only the middle block value.
    for (int i = 0; i < 3; ++i) values[i] = m_override[i] != -1.0f ? m_override[i] : m_block->values[i];
    LightPutFloats(record, kLightWordValues, values, 3);
    LightFinish(record, kLightPoint, kLightWordPointPosition, matrix, LightRendererColour(m_slot));
}

// Indexes other than 0 to 2 are ignored. A value holds until the next OnStep.
void LckModMPLD370::OnParam(int32_t index, float value) {
    if (index >= 0 && index < 3) m_override[index] = value;
}

// Drops the overrides, so a parameter has to be sent again after each OnStep to keep its effect.
void LckModMPLD370::OnStep() {
    for (float& v : m_override) v = -1.0f;
}

LckModMSLD373::LckModMSLD373(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MSLD")), m_block(CheckedBlock<LckSecondLightBlock>()) {
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMSLD373::OnBegin(LckMatrix*, float) {}

void LckModMSLD373::OnUpdate(LckMatrix* matrix, float) {
    if (m_block == nullptr || matrix == nullptr) return;
    LckLightRecord* record = LightTakeRecord();
    if (record == nullptr) return;
    // The block stores three channels, so the fourth is set to 0. This local array is enough
    // because LightFinish copies the colour before returning.
    const float own[4] = {m_block->colour[0], m_block->colour[1], m_block->colour[2], 0.0f};
    const float* colour = m_block->rendererColour != 0 ? LightRendererColour(m_slot) : own;
    LightFinish(record, kLightSecond, kLightWordSecondPosition, matrix, colour);
}

LckModMALI374::LckModMALI374(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MALI")) {
    // ORed in, so state bits set by the base constructor stay. This module reads no block and
    // takes no light record.
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMALI374::OnBegin(LckMatrix*, float) {}

LCK_MODULE_ENTRY_DEFINE(LckModMPLD370)
LCK_MODULE_ENTRY_DEFINE(LckModMSLD373)
LCK_MODULE_ENTRY_DEFINE(LckModMALI374)
