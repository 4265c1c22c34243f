// The instance's emitter controls and queries, by emitter id (-1: every
// emitter).
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/emitter/lck_emitter.h"

// The tested emitter stays selected in the data set, so a call made on it right afterwards works
// against its own record.
bool LckEffect::Matches(uint32_t i, int32_t id) {
    const LckEmitterRecord* record = SelectEmitter(i);
    return record != nullptr && (id == -1 || record->id == uint32_t(id));
}

// The answer is about records, not running emitters: a matching record with an empty slot gives 1
// although apply is not called. After Finish the table is null and the answer is 0.
template <class Apply>
int32_t LckEffect::ForMatching(int32_t id, Apply apply) {
    int32_t matched = 0;
    for (uint32_t i = 0; m_slots != nullptr && i < m_count; ++i) {
        if (!Matches(i, id)) continue;
        matched = 1;
        if (m_slots[i] != nullptr) apply(m_slots[i], i);
    }
    return matched;
}

template <class Apply>
void LckEffect::ForDepthsOfLeaf(LckEmitter* e, uint32_t i, uint32_t leafId, Apply apply) {
    LckDataSet* set = m_context.dataSet;
    for (uint32_t d = 0; d < e->DepthCount(); ++d) {
        // The emitter is selected again for each depth, so apply may move the selection without
        // upsetting the next test. Where several depths carry the same leaf id, apply runs on
        // each.
        if (SelectEmitter(i) != nullptr && set->SelectLeaf(d) != 0 && set->SelectedLeaf()->id == leafId) apply(d);
    }
}

int32_t LckEffect::DisableEmitter(int32_t id) {
    return ForMatching(id, [](LckEmitter* e, uint32_t) { e->EnableSpawning(false); });
}

int32_t LckEffect::EnableEmitter(int32_t id) {
    return ForMatching(id, [](LckEmitter* e, uint32_t) { e->EnableSpawning(true); });
}

int32_t LckEffect::StartEmitter(int32_t id, int32_t restart) {
    if ((m_flags & LCK_OBJECT_FAILED) != 0) return 0;
    int32_t matched = 0;
    for (uint32_t i = 0; m_slots != nullptr && i < m_count; ++i) {
        if (!Matches(i, id)) continue;
        matched = 1;
        if (m_slots[i] != nullptr) {
            // An occupied slot is left alone but still counts as matched, and that includes an
            // ended emitter not yet cleared by Respawn.
            if (restart == 0) continue;
            delete m_slots[i];
            m_slots[i] = nullptr;
        }
        MakeEmitter(i, nullptr);
    }
    return matched;
}

int32_t LckEffect::PauseEmitter(int32_t id) {
    return ForMatching(id, [](LckEmitter* e, uint32_t) { e->Pause(true); });
}

int32_t LckEffect::ResumeEmitter(int32_t id) {
    return ForMatching(id, [](LckEmitter* e, uint32_t) { e->Pause(false); });
}

// A hard stop only marks the emitter ended; Respawn then follows its links, deletes it and applies
// its repeat count. If Repeat() reads 3, the emitter is made anew at once with 2 left. Passing
// false keeps an endless emitter from coming straight back. After a soft stop the emitter has not
// ended, so Respawn passes over it.
int32_t LckEffect::StopEmitter(int32_t id, int32_t soft) {
    const int32_t matched = ForMatching(id, [soft](LckEmitter* e, uint32_t) {
        if (soft != 0) {
            e->EnableSpawning(false);
        } else {
            e->Finish();
        }
    });
    if (m_slots != nullptr) Respawn(false);
    return matched;
}

int32_t LckEffect::IsEmitterAlive(int32_t id) {
    if ((m_flags & LCK_OBJECT_FAILED) != 0) return 0;
    int32_t alive = 0;
    ForMatching(id, [&alive](LckEmitter* e, uint32_t) {
        // The same conditions by which IsFinished holds an effect open: leaves, a positive life or
        // a depth that has not spawned yet. With id -1 a single such emitter is enough for 1.
        if (!e->IsEnded() && (e->HasLeaves() != 0 || e->Record()->life > 0.0f || e->HasUnspawnedDepth() != 0)) {
            alive = 1;
        }
    });
    return alive;
}

int32_t LckEffect::SwitchLeafGroup(int32_t emitterId, uint32_t leafId, uint32_t groupKey) {
    return ForMatching(emitterId, [&](LckEmitter* e, uint32_t) { e->SetGroupSwitch(leafId, groupKey); });
}

int32_t LckEffect::SendEvent(int32_t emitterId, uint32_t key, int32_t value1, uintptr_t value2) {
    return ForMatching(emitterId, [&](LckEmitter* e, uint32_t) { e->SendEvent(key, value1, value2); });
}

// The leaf id is turned into depths here because the emitter keeps its resource choices by depth.
int32_t LckEffect::SetLeafResourceA(int32_t emitterId, uint32_t leafId, int32_t index) {
    return ForMatching(emitterId, [&](LckEmitter* e, uint32_t i) {
        ForDepthsOfLeaf(e, i, leafId, [&](uint32_t d) { e->SetResourceA(d, index); });
    });
}

int32_t LckEffect::SetLeafResourceB(int32_t emitterId, uint32_t leafId, int32_t index) {
    return ForMatching(emitterId, [&](LckEmitter* e, uint32_t i) {
        ForDepthsOfLeaf(e, i, leafId, [&](uint32_t d) { e->SetResourceB(d, index); });
    });
}

void LckEffect::MarkLeafRecords() {
    ForMatching(-1, [](LckEmitter* e, uint32_t) { e->MarkLeafRecords(); });
}

void LckEffect::UnmarkLeafRecords() {
    ForMatching(-1, [](LckEmitter* e, uint32_t) { e->UnmarkLeafRecords(); });
}

// Here -1 is no wildcard: it is compared with the record ids as 0xFFFFFFFF. The first record with
// the id decides, so an empty slot there gives null even if a later record shares the id.
LckEmitter* LckEffect::FindEmitter(int32_t id) {
    if ((m_flags & LCK_OBJECT_FAILED) != 0) return nullptr;
    for (uint32_t i = 0; m_slots != nullptr && i < m_count; ++i) {
        const LckEmitterRecord* record = SelectEmitter(i);
        if (record != nullptr && record->id == uint32_t(id)) return m_slots[i];
    }
    return nullptr;
}

// Looks at slot 0 alone; when it is empty the result is null, even if later slots are running.
LckEmitter* LckEffect::FirstEmitter() const { return (m_flags & LCK_OBJECT_FAILED) == 0 ? Slot(0) : nullptr; }

LckNode* LckEffect::GetFirstRenderer() {
    LckEmitter* e = FirstEmitter();
    return e != nullptr ? e->GetFirstRenderer() : nullptr;
}

LckNode* LckEffect::GetRendererById(int32_t id) {
    LckEmitter* e = FindEmitter(id);
    return e != nullptr ? e->GetFirstRenderer() : nullptr;
}

const LckMatrix* LckEffect::GetFirstLeafMatrix() {
    LckEmitter* e = FirstEmitter();
    return e != nullptr ? e->GetFirstLeafMatrix() : nullptr;
}

const LckMatrix* LckEffect::GetLeafMatrixById(int32_t id) {
    LckEmitter* e = FindEmitter(id);
    return e != nullptr ? e->GetFirstLeafMatrix() : nullptr;
}

// An instance without a record answers 0, just as one with the flag set does.
int32_t LckEffect::IsFlag80Clear() const {
    return m_record != nullptr && (m_record->flags & LCK_EFFECT_FLAG_80) == 0 ? 1 : 0;
}
