/*
 * Stores effect data sets by name in singly linked lists and makes effect instances from them. An
 * add picks the list from the name, finds or appends the entry there, empties it if it existed and
 * fills it with the new data. Entries, names and instance arrays come from the effect runtime
 * heap, whereas the two data blocks come from malloc, so each must go back by its own route.
 * SceneRes_Init has to run first, because it clears the list heads and stores the registry that
 * instances are bound with.
 */
#include "engine/scene_resources/scene_resources.h"

#include <cstdlib>
#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_effect.h"

namespace {

constexpr uint32_t kHeapTag = 0x53524553;  // "SRES"

// The runtime heap is made current and stays so after the call. The size test keeps the cast to 32
// bits from cutting a larger request down to a small one.
void* HeapAlloc(size_t bytes) {
    LckHeapSetCurrent(LckRuntimeHeapGet());
    return bytes < UINT32_MAX ? LckHeapAlloc(uint32_t(bytes), kHeapTag) : nullptr;
}

void HeapFree(void* block) {
    if (block == nullptr) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    LckHeapFree(block, kHeapTag);
}

// Step 1 of an add: everything the entry holds freed, the entry kept.
void Empty(SceneResourceEntry* e) {
    HeapFree(e->name);
    // Teardown runs against the order of construction: instances before the data set they were
    // bound to, and the set before the blocks it was made from.
    for (uint32_t i = 0; i < e->count && e->instances != nullptr; ++i) delete e->instances[i];
    HeapFree(e->instances);
    delete e->set;
    std::free(e->effectData);
    std::free(e->resourceList);
    *e = SceneResourceEntry{nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, e->next};
}

// The entry takes both blocks before anything that can end the function early, so Empty will free
// them even if the set or the array could not be made.
void Fill(SceneResourceEntry* e, LckModuleRegistry* registry, void* effectData,
          size_t effectBytes, void* resourceList, size_t resourceBytes, const char* name,
          int32_t createInstances) {
    const size_t length = std::strlen(name);
    e->name = static_cast<char*>(HeapAlloc(length + 1));
    // If the copy could not be allocated, the entry stays nameless: the search by name passes over
    // it, but releasing the list still frees it.
    if (e->name != nullptr) std::memcpy(e->name, name, length + 1);
    e->effectData = effectData;
    e->resourceList = resourceList;
    e->set = new LckDataSet(effectData, effectBytes, 0, 0);
    if (e->set == nullptr) return;
    e->set->BindResources(resourceList, resourceBytes);
    const uint32_t count = e->set->GetEffectCount();
    e->instances = static_cast<LckEffect**>(HeapAlloc(size_t(count) * sizeof(LckEffect*)));
    if (e->instances == nullptr) return;
    // The count is set only once the array exists, so a nonzero count means that instances may be
    // indexed.
    e->count = count;
    // The creation loop may be skipped or stop early, and Empty deletes every slot, so each must
    // hold null beforehand.
    for (uint32_t i = 0; i < count; ++i) e->instances[i] = nullptr;
    // A refusal (of an instance or of anything it makes) leaves the heap as
    // it was, so every later instance would be refused as well: they stay
    // empty, with the heap's one message.
    const uint32_t refusals = LckHeapRefusalCount();
    for (uint32_t i = 0; i < count && createInstances && LckHeapRefusalCount() == refusals; ++i) {
        e->instances[i] = LckEffectNewBound(e->set, i, registry);
    }
}

}  // namespace

void SceneRes_Init(SceneResources* manager, LckModuleRegistry* registry) {
    for (SceneResourceEntry*& head : manager->lists) head = nullptr;
    manager->registry = registry;
}

// The marker is looked for at a fixed distance from the end. In "fire_o.bin", 10 characters long,
// index 4 is '_' and index 5 is 'o', giving list 1. The length test also keeps the unsigned
// subtraction from wrapping.
int32_t SceneRes_ListOf(const char* name) {
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length < 6 || name[length - 6] != '_') return 0;
    if (name[length - 5] == 'o') return 1;
    if (name[length - 5] == 'c') return 2;
    return 0;
}

int32_t SceneRes_Add(SceneResources* manager, void* effectData, size_t effectBytes,
                     void* resourceList, size_t resourceBytes, const char* name,
                     int32_t createInstances) {
    return SceneRes_AddToList(manager, SceneRes_ListOf(name), effectData, effectBytes,
                              resourceList, resourceBytes, name, createInstances);
}

// Ownership of both blocks passes in on every path, so the caller must not free them even after a
// 0. Names are unique only within one list.
int32_t SceneRes_AddToList(SceneResources* manager, int32_t list, void* effectData,
                           size_t effectBytes, void* resourceList, size_t resourceBytes,
                           const char* name, int32_t createInstances) {
    if (manager == nullptr || name == nullptr || list < 0 || list >= SCENE_RES_LIST_COUNT) {
        std::free(effectData);
        std::free(resourceList);
        return 0;
    }
    SceneResourceEntry** link = &manager->lists[list];
    // Walking the link and not the entry leaves it at the tail pointer when nothing matches, so a
    // new entry is appended. A refilled entry keeps its place in the list.
    while (*link != nullptr && ((*link)->name == nullptr || std::strcmp((*link)->name, name) != 0)) {
        link = &(*link)->next;
    }
    SceneResourceEntry* entry = *link;
    if (entry != nullptr) {
        Empty(entry);
    } else {
        entry = static_cast<SceneResourceEntry*>(HeapAlloc(sizeof(SceneResourceEntry)));
        if (entry == nullptr) {
            std::free(effectData);
            std::free(resourceList);
            return 0;
        }
        *entry = SceneResourceEntry{nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        *link = entry;
    }
    // The answer is 1 even if Fill ended early, so an entry may exist without a set or instances.
    Fill(entry, manager->registry, effectData, effectBytes, resourceList, resourceBytes, name,
         createInstances);
    return 1;
}

// The head is cleared before the walk, leaving an empty list that can be filled again. The next
// pointer is read first because the entry holding it is freed.
void SceneRes_ReleaseList(SceneResources* manager, int32_t list) {
    if (manager == nullptr || list < 0 || list >= SCENE_RES_LIST_COUNT) return;
    SceneResourceEntry* e = manager->lists[list];
    manager->lists[list] = nullptr;
    while (e != nullptr) {
        SceneResourceEntry* next = e->next;
        Empty(e);
        HeapFree(e);
        e = next;
    }
}

void SceneRes_ReleaseAll(SceneResources* manager) {
    for (int32_t list = 0; list < SCENE_RES_LIST_COUNT; ++list) SceneRes_ReleaseList(manager, list);
}

// Only the first entry is looked at; later ones are not reachable here. With a count of 3, n may
// be 0 to 2, and even then the slot can be null if its instance was not created. The entry keeps
// ownership of the result.
LckEffect* SceneRes_GetInstance(const SceneResources* manager, int32_t list, int32_t n) {
    if (manager == nullptr || list < 0 || list >= SCENE_RES_LIST_COUNT) return nullptr;
    const SceneResourceEntry* e = manager->lists[list];
    if (e == nullptr || n < 0 || uint32_t(n) >= e->count) return nullptr;
    return e->instances[n];
}
