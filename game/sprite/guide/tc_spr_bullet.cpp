/*
 * Draws one looping icon animation several times in a row, once for each bullet player 1 has left.
 * Main loads the bank in the steps below 2, builds the scene and fixes the spacing at step 2, and
 * from step 3 on advances the animation. Draw reads the bullet count afresh on each call, so the
 * row follows it without any stored state.
 */
#include "game/sprite/guide/tc_spr_bullet.h"

#include "board/backup/backup_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

struct BulletKind {
    int32_t sceneItem;
    float spacing;
};
constexpr BulletKind kBulletKinds[SPR_BULLET_KINDS] = {
    {15, 20.8f}, {80, 35.2f}, {79, 16.0f}, {82, 28.8f}, {81, 35.2f}};
constexpr int32_t kBulletTexListItem = 115;
constexpr int32_t kBulletTextureItem = 122;

}  // namespace

TCSprBullet::TCSprBullet(MlTask* parent, const TCSprInfo* info, int32_t kind)
    : TCSpr(parent, info), m_kind(kind) {
    m_bank = SPR_HUD_BANK;
}

void TCSprBullet::Main() {
    if (m_step < 2) {
        LoadBankStep("void TCSprBullet::Main()", false);
        return;
    }
    if (m_step == 2) {
        // Another kind builds nothing and so never draws.
        if (m_kind < 0 || m_kind >= SPR_BULLET_KINDS) return;
        const BulletKind& k = kBulletKinds[m_kind];
        // A failed build leaves the step at 2, so it is tried again on the next call.
        if (!BuildBase(m_bank, k.sceneItem, kBulletTexListItem, kBulletTextureItem)) return;
        m_spacing = CBackupMgr::IsNarrowScreen() != 0 ? k.spacing * 0.5f : k.spacing;
        m_player.Setup(m_texList, m_scene, true, 1.0f, GetPriority());
        m_player.SetFrame(0.0f);
        m_step = 3;
        return;
    }
    if (m_player.GetFrame() >= float(m_player.GetAnimLength())) m_player.SetFrame(0.0f);
    m_player.Advance(1.0f);  // one frame a frame, whatever the step
    m_player.Evaluate(false);
}

void TCSprBullet::Draw() {
    if (THudMgr::IsDrawEnabled() == 0 || IsAllHidden() != 0 || m_scene == nullptr || m_visible == 0) {
        return;
    }
    const int32_t n = LifeBullet::GetBullets1P();
    if (n < 1) return;
    QvMatrix m = PlaceMatrix(true);
    DrawOnSpritePass(&m_player, m);
    for (int32_t i = 1; i < n; ++i) {
        // The shifts add up in the same matrix: at spacing 20.8 three icons lie at 0, 20.8 and
        // 41.6 from the first.
        qvMtxTranslateXYZ(&m, &m, m_spacing, 0.0f, 0.0f);
        m_player.Draw(&m);
    }
}
