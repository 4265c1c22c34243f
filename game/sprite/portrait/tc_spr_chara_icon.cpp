/*
 * Shows one still picture from the HUD bank, chosen by kind and portrait index. Main lets two
 * frames pass, then calls Build until it succeeds; Build picks the scene item and the flip, and
 * turns the player's timer on. That timer is the sign to Main and Draw that the picture is ready.
 */
#include "game/sprite/portrait/tc_spr_chara_icon.h"


#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

// The rows differ only at indices 1, 6, 7 and 9; index 7, for example, gives 102 plain and 103
// alternate. Indices 0 and 12 have no portrait.
constexpr int32_t kPortraitRows[2][SPR_PORTRAIT_INDICES] = {
    {-1, 94, 96, 97, 98, 99, 100, 102, 104, 107, 105, 106, -1, 109},  // plain
    {-1, 95, 96, 97, 98, 99, 101, 103, 104, 108, 105, 106, -1, 109},  // alternate
};

int32_t PortraitVariantOf(int32_t slot) {
    // An empty slot counts as variant 0, which selects the plain picture for portrait 7.
    const CZp* chara = CCharaMgr::GetPlayerChara(slot);
    return chara != nullptr ? chara->GetVariant() : 0;
}

}  // namespace

int32_t TCSprCharaIcon::PortraitScene(bool alternate, int32_t index) {
    if (index < 0 || index >= SPR_PORTRAIT_INDICES) return -1;
    return kPortraitRows[alternate ? 1 : 0][index];
}

TCSprCharaIcon::TCSprCharaIcon(MlTask* parent, const float info[4], const int32_t record[2])
    : TCSpr(parent), m_kind(record[0]), m_portrait(record[1]) {
    SetPlacement(info);
    m_bank = SPR_HUD_BANK;
}

void TCSprCharaIcon::Main() {
    if (m_step < 2) {
        ++m_step;  // a frame each; the bank is not requested
        return;
    }
    if (m_step == 2) {
        Build();
        return;
    }
    if (m_player.IsTimerOn() != 0) m_player.Evaluate(false);
}

void TCSprCharaIcon::Build() {
    int32_t sceneItem = -1;
    bool mirrored = false;
    switch (m_kind) {
        case 2:
            sceneItem = 39;
            break;
        case 3:
            sceneItem = 40;
            break;
        case 4: {
            const bool alternate = m_portrait == 7 && PortraitVariantOf(0) == 1;
            sceneItem = PortraitScene(alternate, m_portrait);
            mirrored = alternate;
            break;
        }
        case 5: {
            const bool variant1 = m_portrait == 7 && PortraitVariantOf(1) == 1;
            // Each index but 7 reads the alternate row; 7 does so only when slot 1's character is
            // variant 1. Portrait 2 gives item 96 flipped, portrait 6 gives 101 unflipped, and
            // portrait 7 gives 102 flipped or, as variant 1, 103 unflipped.
            sceneItem = PortraitScene(m_portrait != 7 || variant1, m_portrait);
            mirrored = !(m_portrait == 1 || m_portrait == 6 || m_portrait == 8 || m_portrait == 9 ||
                         variant1);
            break;
        }
        default:
            break;
    }
    // No item or a failed build keeps step 2, so Main calls Build again next frame.
    if (sceneItem < 0 || !BuildBase(m_bank, sceneItem, 115, 122)) return;
    m_player.Setup(m_texList, m_scene, true, 1.0f, GetPriority());
    m_player.SetTimerOn(1);
    m_player.SetFlipX(mirrored ? 1 : 0);
    m_player.SetFrame(0.0f);
    m_sceneItem = sceneItem;
    m_step = 3;
}

void TCSprCharaIcon::Draw() {
    if (THudMgr::IsDrawEnabled() == 0 || IsAllHidden() != 0 || m_visible == 0) return;
    if (m_scene == nullptr || m_player.IsTimerOn() == 0) return;
    QvMatrix m = PlaceMatrix(true);
    if (m_kind == 5) qvMtxScale(&m, &m, m_extra, m_extra, m_extra);
    DrawOnSpritePass(&m_player, m);
}
