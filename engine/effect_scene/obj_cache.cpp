/*
 * Shares loaded effect scenes between users, one per pair of bank and data item, in a fixed table.
 * Acquire loads a scene on the first request and counts further ones; Release deletes it with the
 * last. The table must exist first: until ObjCache_Create has run, the other calls do nothing or
 * give null.
 */
#include "engine/effect_scene/obj_cache.h"

#include "engine/effect_scene/avp_scene.h"

namespace {

struct ObjCache {
    ObjCacheEntry entries[OBJ_CACHE_ENTRIES];
};

ObjCache* g_objCache = nullptr;

constexpr ObjCacheEntry kFreeEntry = {nullptr, -1, -1, 0};

// Free entries hold bank -1, so Acquire and Release turn negative banks away before searching.
ObjCacheEntry* FindExact(int32_t bank, int32_t item) {
    for (ObjCacheEntry& e : g_objCache->entries) {
        if (e.bank == bank && e.item == item) return &e;
    }
    return nullptr;
}

}  // namespace

void ObjCache_Create() {
    delete g_objCache;
    g_objCache = new ObjCache;
    for (ObjCacheEntry& e : g_objCache->entries) e = kFreeEntry;
}

// Frees just the table; scenes still held are deleted by ObjCache_Clear, which therefore has to
// run first.
void ObjCache_Delete() {
    delete g_objCache;
    g_objCache = nullptr;
}

void ObjCache_Clear() {
    if (g_objCache == nullptr) return;
    for (ObjCacheEntry& e : g_objCache->entries) {
        if (e.bank < 0) continue;
        delete e.scene;
        e.scene = nullptr;
        e.bank = e.item = -1;
    }
}

CAvpDiamante* ObjCache_Find(int32_t bank, int32_t item) {
    if (g_objCache == nullptr) return nullptr;
    for (const ObjCacheEntry& e : g_objCache->entries) {
        // Item -1 matches any item and gives the bank's first entry in table order.
        if (e.bank == bank && (item == -1 || e.item == item)) return e.scene;
    }
    return nullptr;
}

void ObjCache_Acquire(int32_t bank, int32_t dataItem, int32_t resourceItem) {
    if (g_objCache == nullptr || bank < 0) return;
    // A hit compares only bank and data item; the resource item of the first request stays in
    // force.
    if (ObjCacheEntry* e = FindExact(bank, dataItem)) {
        ++e->users;
        return;
    }
    for (ObjCacheEntry& e : g_objCache->entries) {
        if (e.scene != nullptr) continue;
        auto* scene = new CAvpDiamante(1);
        // With restarting off, finished instances are not replaced, so IsFinished can become 1.
        scene->SetRestart(0);
        if (scene->LoadFromBank(bank, dataItem, resourceItem, -1) == 0) {
            delete scene;  // the entry stays free
            return;
        }
        e = {scene, bank, dataItem, 1};
        return;
    }
}

void ObjCache_Release(int32_t bank, int32_t item) {
    if (g_objCache == nullptr || bank < 0) return;
    ObjCacheEntry* e = FindExact(bank, item);
    if (e == nullptr) return;
    // The old count is compared: with two users the first release leaves 1 and keeps the scene,
    // the second finds 1 and deletes it.
    if (e->users-- == 1) {
        delete e->scene;
        *e = kFreeEntry;
    }
}

void ObjCache_BankFreed(int32_t) {}

const ObjCacheEntry* ObjCache_GetEntry(int32_t i) {
    if (g_objCache == nullptr || i < 0 || i >= OBJ_CACHE_ENTRIES) return nullptr;
    return &g_objCache->entries[i];
}
