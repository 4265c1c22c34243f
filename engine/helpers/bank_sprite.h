// The 2-D sprite objects an engine module builds from data-bank items: a
// sprite texture list bound to a texture item, and scenes. Built whole or
// not at all, so a missing item never reaches a sprite player.
#pragma once

#include <cstdint>

class CSprTexList;
class HySprScene;

constexpr int32_t BANK_SPRITE_MAX_SCENES = 2;

struct BankSpriteSet {
    CSprTexList* texList;
    HySprScene* scenes[BANK_SPRITE_MAX_SCENES];
    int32_t sceneCount;
};

struct BankSpriteItems {
    int32_t bank;
    int32_t textureItem;  // a texture
    int32_t texListItem;  // raw data: a "TEXC" block
    int32_t sceneItems[BANK_SPRITE_MAX_SCENES];  // raw data: "SCNE" blocks
    int32_t sceneCount;
};

// Builds the set from a ready bank. False, with the set empty and one error
// line naming `owner` and the first item that is missing or unreadable, when
// the bank is not ready or an item is not there (no line for a null owner).
bool BankSprite_Build(BankSpriteSet* set, const BankSpriteItems& items, const char* owner);
// Deletes the texture list and the scenes; the set is empty.
void BankSprite_Release(BankSpriteSet* set);
