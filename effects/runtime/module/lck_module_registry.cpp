#include "effects/runtime/module/lck_module_registry.h"

#include "effects/runtime/lck_heap.h"
#include "framework/core/object.h"

namespace {

constexpr uint32_t kModuleNodeTag = 0x4C4B4D4E;  // "LKMN"
LckModuleRegistry* g_defaultModuleRegistry = nullptr;

}  // namespace

LckModuleRegistry::LckModuleRegistry() {
    m_tag = PlMakeTag("LKMS");
    m_flags &= uint16_t(~(0x01 | LCK_OBJECT_FAILED));
}

LckModuleRegistry::~LckModuleRegistry() {
    LckHeapSetCurrent(LckRuntimeHeapGet());
    for (Node*& head : m_buckets) {
        while (head != nullptr) {
            Node* next = head->next;
            LckHeapFree(head, kModuleNodeTag);
            head = next;
        }
    }
}

int32_t LckModuleRegistry::Insert(LckModuleFactory factory, LckModuleTypeIdGetter typeId) {
    if (factory == nullptr || typeId == nullptr) return 0;
    const uint32_t id = typeId();
    Node** link = &m_buckets[id % kBuckets];
    for (; *link != nullptr; link = &(*link)->next) {
        if ((*link)->typeId == id) return 0;
    }
    LckHeapSetCurrent(LckRuntimeHeapGet());
    auto* node = static_cast<Node*>(LckHeapAlloc(sizeof(Node), kModuleNodeTag));
    if (node != nullptr) {
        *node = {factory, id, nullptr};
        *link = node;
    }
    return 1;
}

LckModuleFactory LckModuleRegistry::Find(uint32_t typeId) const {
    for (const Node* node = m_buckets[typeId % kBuckets]; node != nullptr; node = node->next) {
        if (node->typeId == typeId) return node->factory;
    }
    return nullptr;
}

LckModuleRegistry* LckDefaultRegistry() { return g_defaultModuleRegistry; }

int32_t LckSetDefaultRegistry(LckModuleRegistry* registry) {
    if (g_defaultModuleRegistry != nullptr) return 0;
    g_defaultModuleRegistry = registry;
    return 1;
}

void LckClearDefaultRegistry() { g_defaultModuleRegistry = nullptr; }
