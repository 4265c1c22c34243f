// One sprite with its own texture list and matrix, built from a
// description record.
#pragma once

#include <cstdint>

#include "game/sprite/list/spr_pair.h"
#include "graphics/lib/math/qv_matrix.h"

class CSprTexList;
class HyTexture;

struct SSprListInfo {
    int32_t bank;
    int32_t sceneItem;
    int32_t texListItem;
    int32_t textureItem;
    int32_t animation;
    int32_t nextAnimation;  // negative: none
    int32_t drawOrder;
    int32_t loop;
};

class CSprList {
public:
    // Empty, identity matrix.
    CSprList();
    virtual ~CSprList();
    CSprList(const CSprList&) = delete;
    CSprList& operator=(const CSprList&) = delete;

    // Scene, player and texture list from the bank's items, the animation
    // (then the next one, if any) from frame 0, evaluated. 0 and empty when
    // an item is missing.
    int32_t Build(const SSprListInfo& info);
    void SetMatrix(const float m[16]);
    // The player drawn with the list's matrix (0 when not built).
    int32_t Draw();

    SSprPair* GetPair() { return &m_pair; }
    CSprPlayer* GetPlayer() const { return m_pair.player; }
    CSprTexList* GetTexList() const { return m_texList; }
    HyTexture* GetTexture() const { return m_texture; }
    const QvMatrix* GetMatrix() const { return &m_matrix; }

private:
    void Clear();

    SSprPair m_pair = {nullptr, nullptr};
    CSprTexList* m_texList = nullptr;
    HyTexture* m_texture = nullptr;
    QvMatrix m_matrix;
};
