// The item part of a sprite player: a bound scene's elements flattened into
// per-item records (rest values of each element and of the image it shows),
// with the image index of each item.
#pragma once

#include <cstdint>

#include "graphics/sprite/anim/hy_spr_anim_records.h"

class HySprScene;
class HySprTexList;
class HySprPart;

// Record words: element words 1-2 (rest position), two unwritten, element
// words 3-5 (rest scale, rotation), image words 1-5 (colour, corner
// colours), 0, the image's texture index, the cell's four words, three
// unwritten.
using LckSceneItem = HySprElementOutput;

class LckScene {
public:
    LckScene() = default;
    ~LckScene();
    LckScene(const LckScene&) = delete;
    LckScene& operator=(const LckScene&) = delete;

    // Frees the arrays; for a capacity above 0 makes the two zeroed record
    // arrays and an index array of capacity entries. The capacity is stored.
    void Resize(int32_t capacity);
    // Frees the two record arrays and the index array.
    void Release();
    // 0 without a scene, a texture list or item arrays; else every part of
    // the scene filled in turn, at most capacity items, and 1.
    int32_t Rebuild();

    HySprImageState* states = nullptr;
    LckSceneItem* items = nullptr;  // the records Rebuild fills
    int32_t* imageIndices = nullptr;
    int32_t capacity = 0;
    HySprScene* scene = nullptr;
    HySprTexList* texList = nullptr;
    int32_t itemCount = 0;          // the running index
    int32_t noRotationInherit = 0;  // some element lacks flag 0x02
    int32_t noScaleInherit = 0;     // some element lacks flag 0x04

private:
    void FillPart(const HySprPart* part);
};
