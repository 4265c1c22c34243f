// The item part of a sprite player: a bound scene's elements flattened into
// per-item drawing records, with the part index of each item.
#pragma once

#include <cstdint>

class HySprScene;
class HySprTexList;
struct HySprSceneBlock;

// 21 words: element words 1-2, two unwritten, element words 3-5, part words
// 1-5, 0, the part's texture index, the texture-list entry's four words,
// three unwritten.
struct LckSceneItem {
    uint32_t elementA[2];
    uint32_t unused0[2];
    uint32_t elementB[3];
    uint32_t part[5];
    uint32_t zero;
    int32_t textureIndex;
    uint32_t entry[4];
    uint32_t unused1[3];
};
static_assert(sizeof(LckSceneItem) == 84, "item record of 21 words");

class LckScene {
public:
    LckScene() = default;
    ~LckScene();
    LckScene(const LckScene&) = delete;
    LckScene& operator=(const LckScene&) = delete;

    // Frees the arrays; for a capacity above 0 makes two zeroed item arrays
    // and an index array of capacity entries. The capacity is stored.
    void Resize(int32_t capacity);
    // Frees the two item arrays and the index array.
    void Release();
    // 0 without a scene, a texture list or item arrays; else every block of
    // the scene filled in turn, at most capacity items, and 1.
    int32_t Rebuild();

    LckSceneItem* itemsA = nullptr;
    LckSceneItem* items = nullptr;  // the records Rebuild fills
    int32_t* partIndices = nullptr;
    int32_t capacity = 0;
    HySprScene* scene = nullptr;
    HySprTexList* texList = nullptr;
    int32_t itemCount = 0;  // the running index
    int32_t lacksVisibleFlag = 0;  // some element lacks flag 0x02
    int32_t lacksFlag4 = 0;        // some element lacks flag 0x04

private:
    void FillBlock(const HySprSceneBlock* block);
};
