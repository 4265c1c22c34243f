// The shared scene cache: at most 32 effect scenes, each known by the data
// bank and the effect data item it was loaded from, with a count of users.
// The first user creates and loads a scene, later ones share it, the last
// release deletes it.
#pragma once

#include <cstdint>

class CAvpDiamante;

constexpr int32_t OBJ_CACHE_ENTRIES = 32;

// A free entry is {null, -1, -1}.
struct ObjCacheEntry {
    CAvpDiamante* scene;
    int32_t bank;
    int32_t item;
    int32_t users;
};

// A new cache of free entries with counts 0 (an older block is deleted,
// its scenes are not).
void ObjCache_Create();
// Deletes the cache (not its scenes).
void ObjCache_Delete();
// Deletes the scene of every entry whose bank is not negative and frees the
// entry; user counts stay as they were.
void ObjCache_Clear();
// The scene of the first entry with this bank and item (item -1: any);
// null when there is none or no cache.
CAvpDiamante* ObjCache_Find(int32_t bank, int32_t item);
// One more user of the scene of this bank and effect data item; the first
// creates it in the first free entry (instances made, no restarts) and
// loads it from the bank, which may load further banks on the spot. A load
// that fails leaves the entry free. Nothing without a cache, for a negative
// bank, or when all 32 entries are in use.
void ObjCache_Acquire(int32_t bank, int32_t dataItem, int32_t resourceItem);
// One user less; the last deletes the scene and frees the entry. Nothing
// without a matching entry, a cache, or for a negative bank.
void ObjCache_Release(int32_t bank, int32_t item);
// Called by the data banks each time a bank is freed; does nothing.
void ObjCache_BankFreed(int32_t bank);
// The entry i (0 to 31) for inspection; null outside or without a cache.
const ObjCacheEntry* ObjCache_GetEntry(int32_t i);
