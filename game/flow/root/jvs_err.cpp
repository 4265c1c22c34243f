/*
 * Shows the I/O error animation. The constructor requests the sprite bank and stops all sound,
 * Prepare builds the scene, texture list and player once the bank is in, and Main and Draw return
 * at once until Prepare has set the ready bit. The animation is picked only at that point, so a
 * later change of error kind or screen mode leaves the picture as it is.
 */
#include "game/flow/root/jvs_err.h"

#include "board/io/board.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/sprite/task/tc_spr.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kJvsErrBank = 162;  // "commonspr"
constexpr int32_t kJvsErrSceneItem = 9, kJvsErrTexListItem = 16, kJvsErrTextureItem = 22;

}  // namespace

CJvsErr::CJvsErr(MlTask* parent) : ApTask(parent) {
    DataBank_RequestLoad("CJvsErr::CJvsErr(ApTask *)", kJvsErrBank);
    SoundStopAll();
}

CJvsErr::~CJvsErr() {
    // The player was given m_scene in Prepare, so it is detached before the scene goes. Both
    // pointers are still null if the bank never arrived, which delete accepts.
    m_player.SetScene(nullptr);
    delete m_scene;
    delete m_texList;
}

int32_t CJvsErr::AnimationFor(int32_t errorKind, bool wide) {
    switch (errorKind) {
        case 0:
            return wide ? 0 : 4;
        case 1:
            return wide ? 1 : 5;
        case 3:
            return 8;
        default:
            return wide ? 3 : 7;  // 2 and any value outside 0 to 3
    }
}

void CJvsErr::Prepare() {
    // Without the ready test a repeated call would build a second scene and texture list and lose
    // the pointers to the first.
    if ((GetStatusWord() & ML_TASK_STATUS_READY) != 0 || !DataBank_IsLoaded(kJvsErrBank)) return;
    m_scene = SprNewSceneFromBank(kJvsErrBank, kJvsErrSceneItem);
    m_texList = SprTaskNewTexList(kJvsErrBank, kJvsErrTexListItem, kJvsErrTextureItem);
    m_player.Setup(m_texList, m_scene, false, 1.0f, SPR_DEFAULT_DRAW_ORDER);
    const int32_t mode = ScreenModeGet();
    m_player.SetAnimation(AnimationFor(CBoard::GetIoErrorKind(), mode == 7 || mode == 9));
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
    Fade_Reset();
}

void CJvsErr::Main() {
    if ((GetStatusWord() & ML_TASK_STATUS_READY) == 0) return;
    SprHolderSetVisible(0);
    m_player.TickLife(1.0f);
    m_player.Evaluate(false);
    m_elapsed += CFrameTimer::GetScaledStep();
}

void CJvsErr::Draw() {
    if ((GetStatusWord() & ML_TASK_STATUS_READY) == 0) return;
    if (RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE) == nullptr) return;
    m_player.Draw(nullptr);
}

MlTask* CJvsErrCreate(MlTask* parent) { return new CJvsErr(parent); }
