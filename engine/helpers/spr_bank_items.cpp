/*
 * Turns items of a data bank into 2-D animation objects. Scenes and texture lists go through one
 * lookup that finds the item's data block and size, and an object is constructed only when there
 * is a block. A texture is the bank's own object, merely cast.
 */
#include "engine/helpers/spr_bank_items.h"

#include <new>

#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// The item's data block and its size; null when there is none.
const void* SprBankBlock(int32_t bank, int32_t item, uint32_t* size) {
    // The cast gives null both for a null item and for one of another type, so one test covers
    // both.
    auto* data = dynamic_cast<CBankData*>(DataBank_GetItem(bank, item));
    if (data == nullptr || data->GetData() == nullptr) {
        PlErrorPrintf("Spr: bank %d item %d holds no 2-D animation data", int(bank), int(item));
        return nullptr;
    }
    *size = data->GetDataSize();
    return data->GetData();
}

}  // namespace

HySprScene* SprNewSceneFromBank(int32_t bank, int32_t item) {
    uint32_t size = 0;
    const void* block = SprBankBlock(bank, item, &size);
    return block != nullptr ? new HySprScene(block, size) : nullptr;
}

CSprTexList* SprNewTexListFromBank(int32_t bank, int32_t item) {
    uint32_t size = 0;
    const void* block = SprBankBlock(bank, item, &size);
    return block != nullptr ? new CSprTexList(block, size) : nullptr;
}

HyTexture* SprTextureFromBank(int32_t bank, int32_t item) {
    // An item of another type gives null here without a message.
    return dynamic_cast<HyTexture*>(DataBank_GetItem(bank, item));
}
