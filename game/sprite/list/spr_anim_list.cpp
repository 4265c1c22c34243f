/*
 * Builds an array of scene and player pairs from a run of bank items, then extra items, all set up
 * with one shared texture list. Build empties the list, makes the texture list and a zeroed array,
 * and has SetUpEntry fill each slot. A failure on the way ends in Clear, so callers get a complete
 * list or an empty one.
 */
#include "game/sprite/list/spr_anim_list.h"

#include <new>

#include "framework/core/debug.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/handle/spr_anim_player.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"

CSprAnimList::~CSprAnimList() { Clear(); }

void CSprAnimList::Clear() {
    // The players were set up with m_texList, so the pairs go before it. Slots that Build never
    // reached hold null pointers, which are harmless to delete.
    for (int32_t i = 0; i < m_totalCount && m_entries != nullptr; ++i) SprPairDelete(&m_entries[i]);
    delete[] m_entries;
    delete m_texList;
    m_entries = nullptr;
    m_texList = nullptr;
    m_texture = nullptr;
    m_rangeCount = 0;
    m_totalCount = 0;
}

SSprPair* CSprAnimList::GetEntry(int32_t i) const {
    return i >= 0 && i < m_totalCount ? &m_entries[i] : nullptr;
}

bool CSprAnimList::SetUpEntry(int32_t k, int32_t item, CSprPlayer* player,
                              const SSprAnimListInfo& info) {
    SSprPair& e = m_entries[k];
    e.player = player;
    e.scene = SprNewSceneFromBank(info.bank, item);
    if (e.scene == nullptr || player == nullptr) return false;
    player->Setup(m_texList, e.scene, false, 1.0f, SPR_DEFAULT_DRAW_ORDER);
    player->SetAnimation(info.animation);
    player->SetLoop(true);
    player->SetFrame(0.0f);
    player->Evaluate(false);
    // Extra items use their own distance too: with firstItem 10, extra item 14 reads
    // drawOrders[4], so the array must reach that far.
    const int32_t order = item - info.firstItem;
    if (info.drawOrders != nullptr && order >= 0) player->SetLayer(info.drawOrders[order]);
    return true;
}

int32_t CSprAnimList::Build(const SSprAnimListInfo& info) {
    Clear();
    // 64 bits keep extreme item numbers from overflowing. A lastItem of firstItem - 1 gives 0, an
    // accepted empty range.
    const int64_t range = int64_t(info.lastItem) - info.firstItem + 1;
    if (range < 0 || info.extraCount < 0 || (info.extraCount > 0 && info.extraItems == nullptr) ||
        range + info.extraCount > INT32_MAX) {
        PlErrorPrintf("CSprAnimList: bad item range %d..%d", int(info.firstItem),
                      int(info.lastItem));
        return 0;
    }
    m_texList = SprNewTexListFromBank(info.bank, info.texListItem);
    if (m_texList == nullptr) return 0;
    m_texture = SprTextureFromBank(info.bank, info.textureItem);
    m_texList->SetTexture(m_texture);
    const int32_t total = int32_t(range) + info.extraCount;
    m_entries = new (std::nothrow) SSprPair[size_t(total)]();
    if (m_entries == nullptr) {
        Clear();
        return 0;
    }
    // Set before the slots are filled, so that Clear also frees a half-built list.
    m_totalCount = total;
    for (int32_t k = 0; k < int32_t(range); ++k) {
        const int32_t item = info.firstItem + k;
        // The match is by position: with firstItem 10, item 12 is special only if specialItems[2]
        // is 12.
        const bool special =
            info.specialItems != nullptr && k < info.specialCount && info.specialItems[k] == item;
        CSprPlayer* player =
            special ? new (std::nothrow) CSprAnimPlayer : new (std::nothrow) CSprPlayer;
        if (!SetUpEntry(k, item, player, info)) {
            Clear();
            return 0;
        }
    }
    m_rangeCount = int32_t(range);
    for (int32_t j = 0; j < info.extraCount; ++j) {
        if (!SetUpEntry(int32_t(range) + j, info.extraItems[j], new (std::nothrow) CSprPlayer,
                        info)) {
            Clear();
            return 0;
        }
    }
    m_firstItem = info.firstItem;
    return 1;
}
