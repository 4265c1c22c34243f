// A run of sprites sharing one texture list: the scene items first..last
// of a bank, then extra items, each a scene with its own player.
#pragma once

#include <cstdint>

#include "game/sprite/list/spr_pair.h"

class CSprTexList;
class HyTexture;

// Callers clear it first.
struct SSprAnimListInfo {
    int32_t bank;
    int32_t firstItem;
    int32_t lastItem;
    int32_t texListItem;
    int32_t textureItem;
    int32_t animation;
    int32_t unused;             // callers set -1
    const int32_t* drawOrders;  // by item - first item (null: 5000 each)
    const int32_t* extraItems;
    int32_t extraCount;
    const int32_t* specialItems;  // entry k: item first + k plays on a CSprAnimPlayer
    int32_t specialCount;
};

class CSprAnimList {
public:
    CSprAnimList() = default;
    virtual ~CSprAnimList();
    CSprAnimList(const CSprAnimList&) = delete;
    CSprAnimList& operator=(const CSprAnimList&) = delete;

    // Every entry set up looping on the animation from frame 0, evaluated.
    // 0 and empty for a bad range or a missing item.
    int32_t Build(const SSprAnimListInfo& info);

    int32_t GetFirstItem() const { return m_firstItem; }
    int32_t GetRangeCount() const { return m_rangeCount; }
    int32_t GetTotalCount() const { return m_totalCount; }
    // Null outside the entries.
    SSprPair* GetEntry(int32_t i) const;
    SSprPair* GetEntries() const { return m_entries; }
    CSprTexList* GetTexList() const { return m_texList; }
    HyTexture* GetTexture() const { return m_texture; }

private:
    void Clear();
    // Entry k from the item, played by the player given.
    bool SetUpEntry(int32_t k, int32_t item, CSprPlayer* player, const SSprAnimListInfo& info);

    CSprTexList* m_texList = nullptr;
    HyTexture* m_texture = nullptr;
    int32_t m_firstItem = 0;
    int32_t m_rangeCount = 0;
    int32_t m_totalCount = 0;
    SSprPair* m_entries = nullptr;
};
