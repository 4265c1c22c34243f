// Resolving a scene's virtual resource ids to objects made from bank items.
#include "effects/runtime/data/lck_data_set.h"
#include "engine/effect_scene/avp_bank_resources.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/virtual_resource_table.h"

void CAvpDiamante::SolveVirtualResource(int32_t variant) {
    SolveVirtualResource(VirtualResourceTable_Get(), variant);
}

void CAvpDiamante::SolveVirtualResource(const VirtualResourceTable& table, int32_t variant) {
    if (m_dataSet == nullptr) return;
    const uint32_t slots = m_dataSet->GetSlotCount();
    // Continues from the current m_resourceCount, so a second call, perhaps with another table,
    // adds to what is already resolved.
    for (uint32_t slot = 0; slot < slots && m_resourceCount < kResourceSlots; ++slot) {
        // Read as signed, a key with its top bit set, such as 0x80000000, turns negative and is
        // passed over.
        const auto id = int32_t(m_dataSet->GetSlotKey(slot));
        if (id < 0 || m_dataSet->GetResource(int32_t(slot)) != nullptr) continue;
        const VirtualResourceId v = VirtualResourceSplit(id, variant);
        const VirtualResourceEntry* entry = VirtualResourceFind(table, v);
        if (entry == nullptr || entry->bank < 0) continue;
        AvpLoadBankNow(entry->bank, "void CAvpDiamante::SolveVirtualResource(signed int)");
        LckElement* object = AvpMakeBankResource(v.cls, entry->bank, entry->item);
        // A failed object uses up no slot, and the entry stays unresolved for a later call to try
        // again.
        if (object == nullptr) continue;
        // The scene records the object before the data set gets it, as Clear deletes it from this
        // array.
        m_resources[m_resourceCount] = object;
        m_tags[m_resourceCount] = AvpClassTag(v.cls);
        ++m_resourceCount;
        m_dataSet->ReplaceResource(object, uint32_t(id), 0);
    }
}
