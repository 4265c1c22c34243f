/*
 * Builds and draws a single sprite whose scene, player and texture list belong to the list object.
 * Build starts from an empty list and either completes or clears up again, and Draw hands the
 * player the matrix kept here. SprPairDelete also serves other lists that hold such pairs.
 */
#include "game/sprite/list/spr_list.h"

#include <cstring>
#include <new>

#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/sprite/player/spr_tex_list.h"

void SprPairDelete(SSprPair* pair) {
    // The player goes first, so it does not outlive the scene it was set up with.
    delete pair->player;
    delete pair->scene;
    pair->player = nullptr;
    pair->scene = nullptr;
}

CSprList::CSprList() : m_matrix(kQvMtxIdentity) {}

CSprList::~CSprList() { Clear(); }

void CSprList::Clear() {
    SprPairDelete(&m_pair);
    delete m_texList;
    m_texList = nullptr;
    m_texture = nullptr;
}

int32_t CSprList::Build(const SSprListInfo& info) {
    Clear();
    m_pair.scene = SprNewSceneFromBank(info.bank, info.sceneItem);
    m_texList = SprNewTexListFromBank(info.bank, info.texListItem);
    m_texture = SprTextureFromBank(info.bank, info.textureItem);
    // A null player stands for a missing scene, a missing texture list or failed memory, so one
    // check covers all three.
    m_pair.player =
        m_pair.scene != nullptr && m_texList != nullptr ? new (std::nothrow) CSprPlayer : nullptr;
    if (m_pair.player == nullptr) {
        Clear();
        return 0;
    }
    m_texList->SetTexture(m_texture);
    CSprPlayer* p = m_pair.player;
    p->Setup(m_texList, m_pair.scene, false, 1.0f, SPR_DEFAULT_DRAW_ORDER);
    p->SetAnimation(info.animation);
    if (info.nextAnimation >= 0) p->SetPendingAnim(info.nextAnimation);
    p->SetLoop(info.loop != 0);
    p->SetFrame(0.0f);
    p->Evaluate(false);
    p->SetLayer(info.drawOrder);
    return 1;
}

void CSprList::SetMatrix(const float m[16]) { std::memcpy(m_matrix.m, m, sizeof(m_matrix.m)); }

int32_t CSprList::Draw() { return m_pair.player != nullptr ? m_pair.player->Draw(&m_matrix) : 0; }
