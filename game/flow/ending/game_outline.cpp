/*
 * Runs the outline as a state machine in Main: ask for the bank and start the music, wait for the
 * bank, build a sprite list and fade in, play, fade out, then report finished. Main sets the
 * state, and Draw and Finish read it to decide whether the two list entries are drawn and
 * advanced. The list is built once the bank is ready, and the destructor gives back both. A failed
 * list build does not stop the sequence, since playing without a list counts as ended.
 */
#include "game/flow/ending/game_outline.h"

#include <new>

#include "engine/fade/fade.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/flow/select_screen/select_list.h"
#include "game/sprite/list/spr_anim_list.h"
#include "game/sprite/sight/spr_holder.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kOutlineBank = 317;
constexpr int32_t kOutlineMusic = 27;
constexpr float kOutlineMusicVolume = 0.8f;
constexpr int32_t kDrawOrders[2] = {5000, 4900};
constexpr int32_t kFadeFrames = 30;

}  // namespace

TGameOutline* TGameOutline::Create(MlTask* parent) { return new TGameOutline(parent); }

TGameOutline::TGameOutline(MlTask* parent) : ApTask(parent) { SprHolderSetVisible(0); }

TGameOutline::~TGameOutline() {
    // Main may never have run, so the bank is released only when state 0 has asked for it; this
    // keeps requests and releases paired.
    if (m_requested != 0) SelectReleaseBank("TGameOutline::~TGameOutline()", kOutlineBank);
    delete m_list;
}

void TGameOutline::Main() {
    switch (m_state) {
        case 0:
            SelectRequestBank("void TGameOutline::Main()", kOutlineBank);
            m_requested = 1;
            SoundBgmPlay(kOutlineMusic);
            SoundSetBgmVolume(kOutlineMusicVolume);
            // Ready is reported at once, before the bank has loaded; the wait itself happens in
            // state 1.
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            break;
        case 1:
            if (!SelectBankReady(kOutlineBank)) break;
            m_list = new (std::nothrow) CSprAnimList;
            // A failed build drops the list. State 3 takes a null list as ended, so the task still
            // fades out and sets the finished bit instead of waiting for an animation that cannot
            // come.
            if (m_list != nullptr && !SelectBuildList(m_list, kOutlineBank, 0, 1, kDrawOrders, nullptr, 0, nullptr, 0)) {
                delete m_list;
                m_list = nullptr;
            }
            SelectEntryPlayOnce(m_list, 0);
            SelectEntryPlayOnce(m_list, 1);
            m_timer = 0.0f;
            Fade_InFromBlack(kFadeFrames);
            m_state = 2;
            break;
        case 2:
            if (Fade_IsDone() != 0) m_state = 3;
            break;
        case 3: {
            // Entry 1 alone decides the end; entry 0 is not asked.
            const bool ended = m_list == nullptr || SelectEntryAtEnd(m_list, 1);
            // The button counts only in this state, so a press during the fade in does not skip.
            // The parent's permission bit is read on each pass and may be set at any moment of the
            // play.
            const bool skipped = (GetStatusWord() & GAME_OUTLINE_MAY_END) != 0 && SelectInput().extra1Pressed != 0;
            if (ended || skipped) {
                m_timer = 0.0f;
                Fade_OutToBlack(kFadeFrames);
                m_state = 4;
            }
            m_timer += SelectFrameStep();
            break;
        }
        case 4:
            // The music stops and the finished bit is set only after the fade out is done, so the
            // sound lasts as long as the picture. State 5 then does nothing, which keeps both
            // steps from running twice.
            if (Fade_IsDone() == 0) break;
            SoundBgmStop();
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_state = 5;
            break;
        default:
            break;
    }
}

void TGameOutline::Draw() {
    // States 2 to 4 are the ones after the list build and before the finish, so the picture stays
    // up during both fades. Finish uses the same range, which keeps the animation moving while the
    // screen fades.
    if (m_state < 2 || m_state > 4) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    SelectEntryDraw(m_list, 0);
    SelectEntryDraw(m_list, 1);
}

void TGameOutline::Finish() {
    if (m_state < 2 || m_state > 4) return;
    SelectEntryTick(m_list, 0);
    SelectEntryTick(m_list, 1);
}
