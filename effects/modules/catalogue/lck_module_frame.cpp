/*
 * Checks that a module's parameter data lies inside its data set before the module reads it.
 * CheckBytes and CheckedKeys both ask Inside and report through Fail, which stops the module.
 * Derived classes therefore test IsStopped before they use a block.
 */
#include "effects/modules/catalogue/lck_module_frame.h"

#include "effects/base/util/lck_output.h"
#include "effects/runtime/data/lck_data_set.h"

LckModFrame::LckModFrame(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag)
    : LckModule(effect, emitter, slot) {
    m_tag = tag;
}

bool LckModFrame::Inside(const void* p, uint64_t bytes) const {
    if (p == nullptr || m_dataSet == nullptr || (reinterpret_cast<uintptr_t>(p) & 3) != 0) return false;
    return m_dataSet->BytesAfter(p) >= bytes;
}

void LckModFrame::Fail(const char* what) {
    // A module that is already stopped returns here, so only its first failure is logged.
    if (IsStopped()) return;
    Stop();
    const uint32_t id = m_record != nullptr ? m_record->typeId : 0;
    LckWarn("[Lck][Err]module %u: %s outside its data.\n", id, what);
}

const void* LckModFrame::CheckBytes(const void* p, uint32_t bytes) {
    if (Inside(p, bytes)) return p;
    Fail("block");
    return nullptr;
}

LckModKeys LckModFrame::CheckedKeys(const LckDataPtr& field, uint32_t recordBytes) {
    LckModKeys list;
    const auto* head = field.Get<LckKeyListHead>();
    if (!Inside(head, sizeof *head)) {
        Fail("key list");
        return list;
    }
    const LckDataPtr* array = head->entries.Get<LckDataPtr>();
    // The size is worked out in 64 bits: a count of 0x40000000 times 4 bytes would wrap to 0 in 32
    // bits and pass.
    if (head->count != 0 && !Inside(array, uint64_t(head->count) * sizeof(LckDataPtr))) {
        Fail("key list");
        return list;
    }
    for (uint32_t i = 0; i < head->count; ++i) {
        const LckKeyEntry* entry = array[i].Get<LckKeyEntry>();
        if (!Inside(entry, sizeof *entry) || !Inside(entry->record.Get<void>(), recordBytes)) {
            Fail("key");
            return list;
        }
    }
    // Set only once every key has passed, so a caller gets the whole list or an empty one. A list
    // whose count is 0 is accepted and does not stop the module.
    list.m_head = head;
    return list;
}
