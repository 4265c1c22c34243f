/*
 * Flattens a bound scene's blocks into one run of drawing items, joining each element with its
 * part and the part's texture-list entry. Resize has to provide the arrays first; Rebuild then
 * fills items from index 0 and recomputes the two flag summaries. The object owns its arrays but
 * not the scene or the texture list.
 */
#include "effects/runtime/sprite/lck_scene.h"

#include <cstring>
#include <new>

#include "game/sprite/spr_player_placeholder.h"

LckScene::~LckScene() { Release(); }

void LckScene::Release() {
    delete[] itemsA;
    delete[] items;
    delete[] partIndices;
    // Null pointers make a repeated call harmless and make Rebuild return 0. The capacity is left
    // as it was.
    itemsA = nullptr;
    items = nullptr;
    partIndices = nullptr;
}

void LckScene::Resize(int32_t newCapacity) {
    Release();
    capacity = newCapacity;
    if (newCapacity <= 0) return;
    itemsA = new (std::nothrow) LckSceneItem[size_t(newCapacity)]();
    items = new (std::nothrow) LckSceneItem[size_t(newCapacity)]();
    partIndices = new (std::nothrow) int32_t[size_t(newCapacity)]();
    // All three arrays or none: if one allocation fails, the others are dropped and the capacity
    // becomes 0.
    if (itemsA == nullptr || items == nullptr || partIndices == nullptr) {
        Release();
        capacity = 0;
    }
}

int32_t LckScene::Rebuild() {
    if (scene == nullptr || texList == nullptr || items == nullptr) return 0;
    itemCount = 0;
    lacksVisibleFlag = 0;
    lacksFlag4 = 0;
    for (int32_t b = 0; b < scene->GetBlockCount(); ++b) FillBlock(scene->GetBlock(b));
    return 1;
}

void LckScene::FillBlock(const HySprSceneBlock* block) {
    const HySprElementList* elements = HySprPart::GetElementList(block);
    const HySprPartList* parts = HySprPart::GetPartList(block);
    const int32_t count = elements->GetCount();
    // itemCount runs on across blocks while i restarts. With capacity 10 and blocks of 6 and 7
    // elements, the second block fills items 6 to 9 and its last three elements are dropped.
    for (int32_t i = 0; i < count && itemCount < capacity; ++i, ++itemCount) {
        const HySprElement* e = elements->GetAt(i);
        const int32_t partIndex = parts->IndexOf(e->partId);
        partIndices[itemCount] = partIndex;
        LckSceneItem* item = &items[itemCount];
        // Element words 0-1 and 2-4 are copied apart because two unwritten words lie between them
        // in the item.
        item->elementA[0] = e->words[0];
        item->elementA[1] = e->words[1];
        std::memcpy(item->elementB, &e->words[2], sizeof item->elementB);
        const HySprPartEntry* p = parts->GetAt(partIndex);
        if (p != nullptr) {
            std::memcpy(item->part, p->words, sizeof item->part);
            item->zero = 0;
            item->textureIndex = p->textureIndex;
            // A negative texture or entry index skips the texture-list lookup.
            if (p->textureIndex >= 0 && p->entryIndex >= 0) {
                const HySprTexEntry* entry = texList->GetEntry(p->textureIndex, p->entryIndex);
                if (entry != nullptr) std::memcpy(item->entry, entry->words, sizeof item->entry);
            }
        }
        // One element without the bit sets the summary until the next Rebuild; elements dropped
        // for lack of capacity do not count.
        if ((e->flags & 0x02) == 0) lacksVisibleFlag = 1;
        if ((e->flags & 0x04) == 0) lacksFlag4 = 1;
    }
}
