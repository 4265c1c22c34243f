/*
 * Builds and owns one texture list, freeing the old one before each new build.
 */
#include "game/chara/sprite_obj/tex_anim.h"

#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"

void CTexAnim::Set(int32_t bank, int32_t textureItem, int32_t texListItem) {
    Release();
    m_bank = bank;
    m_textureItem = textureItem;
    m_texListItem = texListItem;
    m_texList = SprTaskNewTexList(bank, texListItem, textureItem);
}

void CTexAnim::Release() {
    delete m_texList;
    m_texList = nullptr;
}

int32_t CTexAnim::IsSame(int32_t bank, int32_t textureItem, int32_t texListItem) const {
    // The ids survive Release and Clear, so a match does not prove that a list is held; IsReady
    // tells that.
    return bank == m_bank && textureItem == m_textureItem && texListItem == m_texListItem ? 1 : 0;
}
