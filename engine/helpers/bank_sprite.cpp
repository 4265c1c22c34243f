#include "engine/helpers/bank_sprite.h"

#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "game/sprite/data/hy_spr_scene.h"
#include "game/sprite/player/spr_tex_list.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

const CBankData* RawItem(int32_t bank, int32_t item) {
    const auto* raw = dynamic_cast<const CBankData*>(DataBank_GetItem(bank, item));
    return raw != nullptr && raw->GetData() != nullptr ? raw : nullptr;
}

bool Refuse(BankSpriteSet* set, const char* owner, int32_t bank, int32_t item, const char* what) {
    if (owner != nullptr && item < 0) PlErrorPrintf("%s: bank %d: %s\n", owner, int(bank), what);
    if (owner != nullptr && item >= 0) PlErrorPrintf("%s: bank %d item %d: %s\n", owner, int(bank), int(item), what);
    BankSprite_Release(set);
    return false;
}

}  // namespace

bool BankSprite_Build(BankSpriteSet* set, const BankSpriteItems& items, const char* owner) {
    *set = BankSpriteSet{};
    if (!DataBank_IsReady(items.bank)) return Refuse(set, owner, items.bank, -1, "not ready");
    if (items.sceneCount < 0 || items.sceneCount > BANK_SPRITE_MAX_SCENES) {
        return Refuse(set, owner, items.bank, -1, "bad scene count");
    }
    auto* texture = dynamic_cast<HyTexture*>(DataBank_GetItem(items.bank, items.textureItem));
    if (texture == nullptr) return Refuse(set, owner, items.bank, items.textureItem, "no texture");
    const CBankData* list = RawItem(items.bank, items.texListItem);
    if (list == nullptr) return Refuse(set, owner, items.bank, items.texListItem, "no texture list data");
    set->texList = new CSprTexList;
    if (!set->texList->Load(list->GetData(), list->GetDataSize()) || set->texList->GetCount() == 0) {
        return Refuse(set, owner, items.bank, items.texListItem, "texture list unreadable");
    }
    set->texList->SetTexture(texture);
    for (int32_t i = 0; i < items.sceneCount; ++i) {
        const int32_t item = items.sceneItems[i];
        const CBankData* data = RawItem(items.bank, item);
        if (data == nullptr) return Refuse(set, owner, items.bank, item, "no scene data");
        set->scenes[i] = new HySprScene(data->GetData(), data->GetDataSize());
        set->sceneCount = i + 1;
        if (set->scenes[i]->GetAnimationCount() == 0) return Refuse(set, owner, items.bank, item, "scene unreadable");
    }
    return true;
}

void BankSprite_Release(BankSpriteSet* set) {
    for (int32_t i = 0; i < set->sceneCount; ++i) delete set->scenes[i];
    delete set->texList;
    *set = BankSpriteSet{};
}
