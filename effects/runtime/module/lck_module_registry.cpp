/*
 * Keeps module factories by type id in tagged buckets, plus one global default registry pointer.
 * Insert takes the id from the getter and stores the factory as a plain pointer, which Find casts
 * back. The default is not owned here: clearing it deletes nothing, and another can be stored only
 * after LckClearDefaultRegistry.
 */
#include "effects/runtime/module/lck_module_registry.h"

#include "effects/base/heap/lck_heap.h"
#include "framework/core/object.h"

namespace {

constexpr uint32_t kModuleNodeTag = 0x4C4B4D4E;  // "LKMN"
LckModuleRegistry* g_defaultModuleRegistry = nullptr;

}  // namespace

LckModuleRegistry::LckModuleRegistry() : m_buckets(kModuleNodeTag) {
    m_tag = PlMakeTag("LKMS");
    m_flags &= uint16_t(~(0x01 | LCK_OBJECT_FAILED));
}

// The nodes go back to the runtime heap.
LckModuleRegistry::~LckModuleRegistry() { LckHeapSetCurrent(LckRuntimeHeapGet()); }

int32_t LckModuleRegistry::Insert(LckModuleFactory factory, LckModuleTypeIdGetter typeId) {
    if (factory == nullptr || typeId == nullptr) return 0;
    const uint32_t id = typeId();
    if (m_buckets.Find(id) != nullptr) return 0;
    // Nodes must come from the heap that the destructor selects before m_buckets is destroyed.
    LckHeapSetCurrent(LckRuntimeHeapGet());
    return m_buckets.Insert(reinterpret_cast<void*>(factory), id);
}

LckModuleFactory LckModuleRegistry::Find(uint32_t typeId) const {
    return reinterpret_cast<LckModuleFactory>(m_buckets.Find(typeId));
}

LckModuleRegistry* LckDefaultRegistry() { return g_defaultModuleRegistry; }

int32_t LckSetDefaultRegistry(LckModuleRegistry* registry) {
    if (g_defaultModuleRegistry != nullptr) return 0;
    g_defaultModuleRegistry = registry;
    return 1;
}

void LckClearDefaultRegistry() { g_defaultModuleRegistry = nullptr; }
