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

enum BankSpriteResult : int32_t { BANK_SPRITE_BUILT, BANK_SPRITE_NOT_READY, BANK_SPRITE_REFUSED };

// Builds the set from a ready bank. Not ready: nothing said. Refused (an item
// missing or unreadable): one error line naming `owner` and the item; the
// set stays empty either way.
BankSpriteResult BankSprite_Build(BankSpriteSet* set, const BankSpriteItems& items, const char* owner);
// Deletes the texture list and the scenes; the set is empty.
void BankSprite_Release(BankSpriteSet* set);
