/*
 * Shows the win marks of both players with one shared still sprite and a separate animated task
 * for a new win. SetWins creates the animated mark as a child and stores one win fewer, because
 * the child draws the newest one itself. The symbol's Draw repeats its single player once per
 * stored win, while each mark task plays its animation through once and then holds the end.
 */
#include "game/sprite/win_symbol/tc_spr_win_symbol.h"

#include "board/backup/backup_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

TCSprWinSymbol::TCSprWinSymbol(MlTask* parent, const float placement[4], int32_t variant)
    : TCSpr(parent), m_variant(variant) {
    m_visible = 1;
    SetPlacement(placement);
    m_bank = SPR_HUD_BANK;
}

void TCSprWinSymbol::SetWins(int32_t n, int32_t player) {
    if (player != 0 && player != 1) return;
    if (n == m_counts[player]) return;
    const float* base = SPR_WIN_BASE[player];
    const float along = float(n - 1) * SPR_WIN_PITCH;
    // The two rows grow towards each other: win 2 of player 0 lands at 60 + 55 = 115, and that of
    // player 1 at 1215 - 55 = 1160.
    const float place[4] = {player == 0 ? base[0] + along : base[0] - along, base[1], SPR_WIN_MARK_Z, base[3]};
    new TCSprWinMark(this, place, player);
    m_counts[player] = n - 1;
}

void TCSprWinSymbol::Main() {
    if (m_step < 2) {
        LoadBankStep("void TCSprWinSymbol::Main()", false);
        return;
    }
    if (m_step == 2) {
        if (!BuildBase(m_bank, SPR_WIN_SCENE, SPR_WIN_TEX_LIST, SPR_WIN_TEXTURE)) return;
        m_player.Setup(m_texList, m_scene, true, 1.0f, GetPriority());
        m_player.SetTimerOn(1);
        m_player.SetAnimation(0);
        m_player.SetFrame(0.0f);
        m_step = 3;
        return;
    }
    m_player.SetAnimation(0);
    // Set again every frame so that the copies stay on the last frame of the animation instead of
    // playing it.
    m_player.SetFrame(float(m_player.GetAnimLength() - 1));
    m_player.Evaluate(false);
}

void TCSprWinSymbol::Draw() {
    if (THudMgr::IsDrawEnabled() == 0 || IsAllHidden() != 0 || m_scene == nullptr || m_visible == 0) return;
    const float s = CBackupMgr::IsNarrowScreen() != 0 ? 0.5f : 1.0f;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    for (int32_t p = 0; p < 2; ++p) {
        const float* base = SPR_WIN_BASE[p];
        const float pitch = (p == 0 ? SPR_WIN_PITCH : -SPR_WIN_PITCH) * s;
        // The stored counts are signed bytes.
        for (int32_t i = 0; i < int32_t(int8_t(m_counts[p])); ++i) {
            QvMatrix m;
            qvMtxIdentity(&m);
            qvMtxTranslateXYZ(&m, &m, base[0] * s, base[1] * s, base[2] * s);
            qvMtxTranslateXYZ(&m, &m, float(i) * pitch, 0.0f, 0.0f);
            m_player.Draw(&m);
        }
    }
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}

TCSprWinMark::TCSprWinMark(MlTask* parent, const float placement[4], int32_t player)
    : TCSpr(parent), m_winner(player), m_owner(static_cast<TCSprWinSymbol*>(parent)) {
    m_visible = 1;
    SetPlacement(placement);
    m_bank = SPR_HUD_BANK;
}

void TCSprWinMark::Main() {
    if (m_step == 0) {
        // There is no bank loading step here: the mark uses the same bank as the symbol that
        // creates it, and a failed build is tried again next frame.
        if (!BuildBase(m_bank, SPR_WIN_SCENE, SPR_WIN_TEX_LIST, SPR_WIN_TEXTURE)) return;
        m_player.Setup(m_texList, m_scene, false, 1.0f, GetPriority());
        m_player.SetAnimation(0);
        m_player.SetFrame(0.0f);
        m_player.SetTimerOn(1);
        m_step = 1;
        return;
    }
    const float len = float(m_player.GetAnimLength());
    if (m_player.GetFrame() >= len) {
        m_player.SetLayer(SPR_WIN_MARK_LAYER);
    } else {
        m_player.Advance(CFrameTimer::GetScaledStep());
        // Reached on the one frame that crosses the end. The frame is clamped to the length so
        // that the test above holds from then on, and the HUD's busy mark is cleared a single
        // time.
        if (m_player.GetFrame() >= len) {
            m_player.SetFrame(len);
            THudMgr::SetSymbolBusy(0);
            m_player.SetLayer(SPR_WIN_MARK_LAYER);
        }
    }
    m_player.Evaluate(false);
}

void TCSprWinMark::Draw() {
    if (THudMgr::IsDrawEnabled() == 0 || IsAllHidden() != 0 || m_scene == nullptr || m_visible == 0) return;
    const float s = CBackupMgr::IsNarrowScreen() != 0 ? 0.5f : 1.0f;
    QvMatrix m;
    qvMtxIdentity(&m);
    qvMtxTranslateXYZ(&m, &m, m_position[0] * s, m_position[1] * s, m_position[2] * s);
    qvMtxTranslateXYZ(&m, &m, m_offset[0] * s, m_offset[1] * s, m_offset[2] * s);
    DrawOnSpritePass(&m_player, m);
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
