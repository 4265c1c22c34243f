/*
 * Drives an overlay through its steps: one check of its data, one build, then an update on each
 * pass until the subclass asks to stop. Subclasses supply these parts and the drawing, and share
 * the texture and handle helpers. A failed check or build leads to End, which a running overlay
 * also reaches when Update answers non-zero.
 */
#include "game/sprite/fight_overlay/load_task.h"

#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_main/game_main.h"
#include "game/sprite/handle/spr_anim.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

constexpr int32_t kOverlayStageReadyByte = 25;

bool OverlayIsVersusPlay(uint8_t playType) { return playType == 1 || playType == 2; }

}  // namespace

TLoadTask::TLoadTask(MlTask* parent, const SOverlayLayout* layout) : ApTask(parent), m_layout(layout) {}

// Subclass destructors run first, so they can release their handles while the list still exists.
TLoadTask::~TLoadTask() { delete m_texList; }

bool TLoadTask::IsFighting() { return TGameMain::GetState() == GAME_MAIN_STATE_PLAY; }

bool TLoadTask::IsLinkBattle() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    if (block == nullptr) return false;
    return OverlayIsVersusPlay(block->slot[0].status.byte[PLAYER_STATUS_PLAY_TYPE]) &&
           OverlayIsVersusPlay(block->slot[1].status.byte[PLAYER_STATUS_PLAY_TYPE]) &&
           block->slot[1].status.byte[kOverlayStageReadyByte] != 0;
}

void TLoadTask::End() {
    // Adding the bit by OR keeps the other status bits.
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    m_step = kEnded;
}

void TLoadTask::Main() {
    switch (m_step) {
    case kCheckData:
        if (IsDataReady() != 0) {
            m_step = kBuild;
        } else {
            End();
        }
        break;
    case kBuild:
        if (Build() != 0) {
            m_step = kRun;
        } else {
            End();
        }
        break;
    case kRun:
        // Update answers 0 outside play (the win count goes back to choosing).
        if (Update() != 0) End();
        break;
    default:
        break;
    }
}

void TLoadTask::Draw() {
    // An ended task still reaches DrawOverlay during play, even one whose build failed, so a
    // subclass needs a state in which it draws nothing.
    if ((m_step == kRun || m_step == kEnded) && IsFighting()) DrawOverlay();
}

void TLoadTask::BuildTexture(int32_t bank, int32_t textureItem, int32_t texListItem) {
    m_texture = SprTextureFromBank(bank, textureItem);
    // A second call replaces the list, so the old one is released first.
    delete m_texList;
    m_texList = SprNewTexListFromBank(bank, texListItem);
    if (m_texList != nullptr) m_texList->SetTexture(m_texture);
}

void TLoadTask::InitHandles(CSprAnim* handles, int32_t count) {
    for (int32_t i = 0; i < count; ++i) handles[i].Init();
}

void TLoadTask::TermHandles(CSprAnim* handles, int32_t count) {
    for (int32_t i = 0; i < count; ++i) handles[i].Term();
}

void TLoadTask::DrawAt(CSprAnim* handle, float x, float y) {
    QvMatrix m;
    qvMtxIdentity(&m);
    qvMtxTranslateXYZ(&m, &m, x, y, 0.0f);
    handle->Draw(&m);
}
