/*
 * Builds a texture list and scenes from bank items, checking each step before the next. The first
 * failure goes through one exit that reports the item and deletes what was already made, so the
 * caller gets a full set or an empty one.
 */
#include "engine/helpers/bank_sprite.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"

namespace {

BankSpriteResult Refuse(BankSpriteSet* set, const char* owner, int32_t bank, int32_t item, const char* what) {
    PlErrorPrintf("%s: bank %d item %d: %s; not built", owner, int(bank), int(item), what);
    BankSprite_Release(set);
    return BANK_SPRITE_REFUSED;
}

}  // namespace

// The set must be empty or released on entry, because its old pointers are overwritten without
// being deleted.
BankSpriteResult BankSprite_Build(BankSpriteSet* set, const BankSpriteItems& items, const char* owner) {
    *set = BankSpriteSet{};
    if (!DataBank_IsReady(items.bank)) return BANK_SPRITE_NOT_READY;
    HyTexture* texture = SprTextureFromBank(items.bank, items.textureItem);
    if (texture == nullptr) return Refuse(set, owner, items.bank, items.textureItem, "no texture");
    set->texList = SprNewTexListFromBank(items.bank, items.texListItem);
    if (set->texList == nullptr || set->texList->GetCount() == 0) {
        return Refuse(set, owner, items.bank, items.texListItem, "no texture list");
    }
    set->texList->SetTexture(texture);
    const int32_t count = items.sceneCount < BANK_SPRITE_MAX_SCENES ? items.sceneCount : BANK_SPRITE_MAX_SCENES;
    for (int32_t i = 0; i < count; ++i) {
        set->scenes[i] = SprNewSceneFromBank(items.bank, items.sceneItems[i]);
        // Counted before the check, so a scene refused for having no animations is deleted by the
        // release too; deleting a null one does nothing.
        set->sceneCount = i + 1;
        if (set->scenes[i] == nullptr || set->scenes[i]->GetAnimationCount() == 0) {
            return Refuse(set, owner, items.bank, items.sceneItems[i], "no scene");
        }
    }
    return BANK_SPRITE_BUILT;
}

void BankSprite_Release(BankSpriteSet* set) {
    for (int32_t i = 0; i < set->sceneCount; ++i) delete set->scenes[i];
    // The texture is not kept in the set and is not deleted here.
    delete set->texList;
    *set = BankSpriteSet{};
}
