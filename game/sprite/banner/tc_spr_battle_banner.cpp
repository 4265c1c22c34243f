/*
 * Shows a battle call as two sprite layers over each other, the second chosen by variant together
 * with a sound cue. Main waits for the bank, builds both layers in one call and from the next call
 * on runs them through SprBannerRunLayer, which other banners can share. Whichever layer ends
 * first finishes the task.
 */
#include "game/sprite/banner/tc_spr_battle_banner.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/flow/game_data/game_data.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "engine/helpers/spr_bank_items.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kBannerFirstScene = 10;
constexpr int32_t kBannerTexList = 115;
constexpr int32_t kBannerTexture = 120;
constexpr int32_t kBannerPriority = 3000;

}  // namespace

// Variants count from 1, so variant 1 reads entry 0 and variant 7 the last entry, scene 20. On
// false the outputs are left untouched.
bool TCSprBattleBanner::VariantCall(int32_t variant, int32_t* sceneItem, uint32_t* cue) {
    static constexpr struct {
        int32_t scene;
        uint32_t cue;
    } kCalls[] = {{0, 0x800027a8}, {3, 0x800027a9}, {5, 0x800027aa}, {6, 0x800027db},
                  {7, 0x800027dc}, {8, 0x800027dd}, {20, 0x800027ab}};
    if (variant < 1 || variant > 7) return false;
    *sceneItem = kCalls[variant - 1].scene;
    *cue = kCalls[variant - 1].cue;
    return true;
}

void SprBannerRunLayer(TCSpr* banner, CSprPlayer* layer) {
    if (layer->GetScene() == nullptr) return;
    // Tested before advancing, so the step that reaches the length is still evaluated visibly and
    // the layer is hidden on the next call.
    if (layer->GetFrame() >= float(layer->GetAnimLength())) {
        layer->SetVisible(0);
        banner->SetStatusWord(banner->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    } else {
        layer->Advance(CFrameTimer::GetScaledStep());
    }
    layer->Evaluate(false);
}

TCSprBattleBanner::TCSprBattleBanner(MlTask* parent, int32_t variant)
    : TCSpr(parent), m_variant(variant) {
    m_bank = SPR_HUD_BANK;
    // The caller's variant is overridden when both sides are one win short: with 2 wins needed and
    // both statuses at 1, the last-win call is shown.
    const int32_t needed = GameDataGetWinsNeeded();
    if (needed == GameDataGetStatus(16) + 1 && needed == GameDataGetStatus(17) + 1)
        m_variant = SPR_BANNER_LAST_WIN;
}

TCSprBattleBanner::~TCSprBattleBanner() {
    delete m_secondTexList;
    delete m_secondScene;
}

void TCSprBattleBanner::Main() {
    if (m_state == 0) {
        if (DataBank_IsReady(m_bank)) Build();
        return;
    }
    SprBannerRunLayer(this, &m_player);
    SprBannerRunLayer(this, &m_second);
}

// The two layers are built apart from each other, so one with a missing item does not stop the
// other.
void TCSprBattleBanner::Build() {
    if (BuildBase(m_bank, kBannerFirstScene, kBannerTexList, kBannerTexture)) {
        m_player.Setup(m_texList, m_scene, false, 1.0f, kBannerPriority);
        m_player.SetAnimation(0);
        m_player.SetFrame(0.0f);
        m_player.SetVisible(1);
    }
    int32_t sceneItem = 0;
    uint32_t cue = 0;
    if (VariantCall(m_variant, &sceneItem, &cue)) {
        m_secondScene = SprNewSceneFromBank(m_bank, sceneItem);
        m_secondTexList = SprTaskNewTexList(m_bank, kBannerTexList, kBannerTexture);
        // The cue belongs to the variant, not to the art, and plays even if the scene or texture
        // list could not be made.
        SoundPlaySe(cue);
        if (m_secondScene != nullptr && m_secondTexList != nullptr) {
            m_second.Setup(m_secondTexList, m_secondScene, false, 1.0f, kBannerPriority);
            m_second.SetAnimation(0);
            m_second.SetFrame(0.0f);
            m_second.SetVisible(1);
        }
    }
    // Set whatever was built, so a missing item is not tried again.
    m_state = 1;
}

void TCSprBattleBanner::Draw() {
    if (THudMgr::IsDrawEnabled() == 0 || m_visible == 0) return;
    QvMatrix m;
    qvMtxIdentity(&m);
    qvMtxTranslateXYZ(&m, &m, m_place[0], m_place[1], m_place[2]);
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    // For the last-win call the first layer is only left undrawn. Main still runs it, so its
    // length can still end the banner.
    if (m_variant != SPR_BANNER_LAST_WIN && m_player.GetScene() != nullptr) m_player.Draw(&m);
    if (m_second.GetScene() != nullptr) m_second.Draw(&m);
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
