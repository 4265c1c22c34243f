/*
 * Stores factory pointers as untyped bucket entries and casts them back to the same type on
 * lookup. The tag getter is called once, at insertion, and not kept.
 */
#include "effects/runtime/table/lck_resource_type_registry.h"

LckResourceTypeRegistry::LckResourceTypeRegistry() { m_tag = PlMakeTag("SSES"); }

int32_t LckResourceTypeRegistry::Insert(LckResourceFactory factory, LckResourceTagGetter getTag) {
    if (factory == nullptr || getTag == nullptr) return 0;
    return InsertEntry(reinterpret_cast<void*>(factory), getTag());
}

LckResourceFactory LckResourceTypeRegistry::Find(uint32_t tag) const {
    return reinterpret_cast<LckResourceFactory>(FindEntry(tag));
}
