/*
 * Plays a single sprite animation once and finishes. Main keeps trying to build until it succeeds,
 * then hands each later call to the layer runner shared with the battle banner, which hides the
 * sprite and sets the finished bit at its end.
 */
#include "game/sprite/banner/tc_spr_start_banner.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/sprite/banner/tc_spr_battle_banner.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

TCSprStartBanner::TCSprStartBanner(MlTask* parent, int32_t variant)
    : TCSpr(parent), m_variant(variant) {
    m_bank = SPR_START_BANNER_BANK;
}

void TCSprStartBanner::Main() {
    if (m_state == 0) {
        // Built once the bank is there; a missing item is retried.
        if (!DataBank_IsReady(m_bank) || !BuildBase(m_bank, m_variant == 0 ? 0 : 1, 18, 24)) return;
        // Reached only after BuildBase succeeded, so the scene and texture list are there to be
        // played.
        m_player.Setup(m_texList, m_scene, false, 1.0f, SPR_START_BANNER_PRIORITY);
        m_player.SetAnimation(0);
        m_player.SetFrame(0.0f);
        Show();
        m_state = 1;
        return;
    }
    SprBannerRunLayer(this, &m_player);
}

void TCSprStartBanner::Draw() {
    // The scene test also covers the calls before the build, when there is nothing to draw yet.
    if (THudMgr::IsDrawEnabled() == 0 || m_visible == 0 || m_scene == nullptr) return;
    QvMatrix origin;
    qvMtxIdentity(&origin);
    DrawOnSpritePass(&m_player, origin);
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
