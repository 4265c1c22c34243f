/*
 * Creates, binds, restarts and ends an effect instance. Binding allocates two parallel tables, one
 * emitter slot and one respawn state per emitter record, then makes the emitters flagged for it;
 * ending deletes the emitters and frees both tables. The current effect and emitter are a
 * selection held in the data set, not in the instance, so they are selected again before a record
 * is read or an emitter is built.
 */
#include "effects/runtime/effect/lck_effect.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/emitter/lck_emitter.h"
#include "effects/runtime/module/lck_module_registry.h"
#include "framework/core/object.h"

LckEffect::LckEffect(float baseStep) {
    m_tag = PlMakeTag("LKTR");
    m_flags = 0;
    m_context.baseStep = baseStep;
    m_context.step = baseStep;
}

LckEffect::~LckEffect() { Finish(); }

LckEffect* LckEffectNewBound(LckDataSet* set, uint32_t effectIndex, LckModuleRegistry* registry) {
    LckHeapSetCurrent(LckRuntimeHeapGet());
    auto* effect = new LckEffect(1.0f);
    if (effect != nullptr) effect->Bind(set, effectIndex, nullptr, registry);
    return effect;
}

const LckEmitterRecord* LckEffect::SelectEmitter(uint32_t i) {
    LckDataSet* set = m_context.dataSet;
    if (set == nullptr || set->SelectEffect(m_index) == 0 || set->SelectEmitter(i) == 0) return nullptr;
    return set->SelectedEmitter();
}

// SelectEmitter matters here beyond the record it returns, because the LckEmitter constructor
// takes its own record from the data set's selection. The slot must be empty on entry: its old
// pointer is overwritten without a delete.
void LckEffect::MakeEmitter(uint32_t i, const LckMatrix* spawn) {
    const LckEmitterRecord* record = SelectEmitter(i);
    if (record == nullptr) return;
    m_slots[i] = new LckEmitter(&m_context, m_slots, m_count, spawn);
    if (m_slots[i] == nullptr) return;
    if (m_context.callback != nullptr && (record->flags & LCK_EMITTER_REPORT) != 0) {
        m_context.callback(1, m_time, record->callbackValue1, record->callbackValue2);
    }
}

void LckEffect::FreeTables() {
    if (m_slots != nullptr) LckHeapFree(m_slots, 0);
    if (m_spawn != nullptr) LckHeapFree(m_spawn, 0);
    m_slots = nullptr;
    m_spawn = nullptr;
    m_count = 0;
}

int32_t LckEffect::Bind(LckDataSet* set, uint32_t effectIndex, LckNode* owner, LckModuleRegistry* registry) {
    if ((m_flags & (LCK_EFFECT_BOUND | LCK_EFFECT_STARTED | LCK_OBJECT_ENDED)) != 0 || set == nullptr) return 0;
    m_flags |= LCK_EFFECT_BOUND;
    m_context.dataSet = set;
    m_index = effectIndex;
    m_context.owner = owner;
    m_context.registry = registry != nullptr ? registry : LckDefaultRegistry();
    if (set->SelectEffect(effectIndex) == 0) {
        m_flags |= LCK_OBJECT_FAILED;
        return 0;
    }
    m_record = set->SelectedEffect();
    m_context.drawPermission = (m_record->flags & LCK_EFFECT_DRAW_FLAG) != 0 ? 1 : 0;
    const uint32_t count = m_record->emitterCount;
    if (count == 0) return 1;
    m_slots = static_cast<LckEmitter**>(LckHeapAlloc(uint32_t(count * sizeof(LckEmitter*)), 0));
    if (m_slots != nullptr) m_spawn = static_cast<SpawnState*>(LckHeapAlloc(uint32_t(count * sizeof(SpawnState)), 0));
    if (m_slots == nullptr || m_spawn == nullptr) {
        FreeTables();
        m_flags |= LCK_OBJECT_FAILED;
        return 0;
    }
    m_count = count;
    // Both tables are filled in full before the first emitter is made, since emitters are handed
    // the slot table and its count.
    for (uint32_t i = 0; i < count; ++i) {
        m_slots[i] = nullptr;
        m_spawn[i].pending = 0;
        m_spawn[i].hasMatrix = 0;
        LckMtxIdentity(&m_spawn[i].matrix);
    }
    // The emitters made at bind up to the first refusal: the rest stay empty.
    const uint32_t refusals = LckHeapRefusalCount();
    for (uint32_t i = 0; i < count && LckHeapRefusalCount() == refusals; ++i) {
        const LckEmitterRecord* record = SelectEmitter(i);
        if (record != nullptr && (record->flags & LCK_EMITTER_AT_BIND) != 0) MakeEmitter(i, nullptr);
    }
    return 1;
}

int32_t LckEffect::Restart() {
    if ((m_flags & (LCK_EFFECT_BOUND | LCK_EFFECT_STARTED)) == 0) return 0;
    // Finish frees the tables, and the flags must then be cleared or Bind would refuse an ended
    // instance. The data set, index, owner and registry survive Finish, so the same values can be
    // passed back in.
    Finish();
    m_flags = 0;
    // A new run: its delay, clock and keys from the start.
    m_delayClock = 0.0f;
    m_time = 0.0f;
    m_nextKey = 0;
    m_hadLeaves = 0;
    m_viewCulled = m_distanceCulled = 0;
    Bind(m_context.dataSet, m_index, m_context.owner, m_context.registry);
    return 1;
}

// A second call finds a count of 0 and null tables, so the destructor can run this after an
// explicit end.
void LckEffect::Finish() {
    m_flags |= LCK_OBJECT_ENDED;
    if (m_context.dataSet == nullptr) return;
    m_context.dataSet->SelectEffect(m_index);
    m_context.reAdvance = 0;
    m_context.pending = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        delete m_slots[i];
        m_slots[i] = nullptr;
    }
    FreeTables();
}

int32_t LckEffect::IsFinished() {
    // Ended or failed: nothing will ever spawn again.
    if ((m_flags & (LCK_OBJECT_ENDED | LCK_OBJECT_FAILED)) != 0) return 1;
    if (m_slots == nullptr) return m_hadLeaves;
    for (uint32_t i = 0; i < m_count; ++i) {
        LckEmitter* e = m_slots[i];
        if (e == nullptr || e->Record() == nullptr) continue;
        if (e->IsEnded()) {
            // An ended emitter with links keeps the effect open until Respawn has followed them
            // and emptied the slot.
            if (e->Record()->linkCount > 0) return 0;
            continue;
        }
        if (e->HasLeaves() != 0) {
            // Leaves seen here are remembered, so that a later call that finds none can tell an
            // effect that has played from one that has not begun.
            m_hadLeaves = 1;
            return 0;
        }
        if (e->Record()->life > 0.0f || e->HasUnspawnedDepth() != 0) return 0;
    }
    return m_hadLeaves;
}
