/*
 * Counts the player down from 9 and ends either with a paid continue or with the count run out.
 * Main waits for the sprite bank, holds the title for the opening time, then hands each frame to
 * Countdown until a payment or the end moves the state on. The length of each number is the length
 * of its sprite entry: when that entry reaches its end, the next number starts. m_count selects
 * the entry, the voice and what Draw shows, while m_voiceDue makes each number speak once.
 */
#include "game/flow/continue/game_continue.h"

#include <new>

#include "game/flow/credit/credit_ctrl.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/lamp/lamp.h"
#include "game/flow/select_screen/select_list.h"
#include "game/sprite/list/spr_anim_list.h"
#include "graphics/sprite/player/spr_player.h"
#include "sound/manager/sound_manager.h"

namespace {

// Entry 0 is the title, entries 1 to 10 are the numbers 9 down to 0, and entry 11 is the extra
// shown from 5 on.
constexpr int32_t kContinueEntries = 12;
constexpr int32_t kContinueTitle = 0;
constexpr int32_t kContinueExtra = 11;
constexpr int32_t kContinuePaidLamp = 10;

// Entry priorities: 4900 but entry 9 (5000).
constexpr int32_t kContinueDrawOrders[kContinueEntries] = {4900, 4900, 4900, 4900, 4900, 4900, 4900, 4900, 4900, 5000, 4900, 4900};

float ContinueStep() { return CFrameTimer::GetScaledStep(); }

InputFrame ContinueInput() {
    const InputFrame* input = TGameMain::GetInputFrame(0);
    // Without an input frame a zeroed one is returned, which reads as nothing pressed.
    return input != nullptr ? *input : InputFrame{};
}

}  // namespace

TGameContinue* TGameContinue::Create(MlTask* parent) { return new TGameContinue(parent); }

TGameContinue::TGameContinue(MlTask* parent) : ApTask(parent) {
    LampSetPattern(0);
    SelectRequestBank("TGameContinue::TGameContinue(ApTask *)", kBank);
}

TGameContinue::~TGameContinue() {
    // The list was built from the bank, so it goes before the bank is released.
    delete m_list;
    // One release for the one request, also when the bank never became ready.
    SelectReleaseBank("TGameContinue::~TGameContinue()", kBank);
}

void TGameContinue::MarkFinished() {
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    // State 4 has no case in Main and is not drawn, so the screen stays still until its owner
    // removes it.
    m_state = 4;
}

void TGameContinue::PlayVoice(int32_t file) {
    SoundVoiceStreamPlay(file);
    m_lastVoice = file;
}

// Steps to the next number and marks its voice as due; Countdown, spelt with a small d, is the
// per-frame step that calls it.
void TGameContinue::CountDown() {
    m_voiceDue = 1;
    --m_count;
}

void TGameContinue::Countdown() {
    const InputFrame input = ContinueInput();
    if (input.extra1Pressed != 0) {
        // Cost indexes: 3 is the story continue, 1 the versus continue.
        // CCreditCtrl::RefreshStartPossible checks the same two for the start lamp.
        const int32_t kind = GameDataGetStatus(GAME_STATUS_VERSUS) == 0 ? 3 : 1;
        // Both 1 (paid) and 2 (free play) count as success; on 0 the countdown simply goes on.
        if (CCreditCtrl::Pay(kind) != 0) {
            GameDataSetStatus(GAME_STATUS_CONTINUE_PAID, 1);
            SoundPlayCueOn(1, kPaidCue, 1.0f);
            // With the timer at 0 the paid state finishes on the next Main call.
            m_timer = 0.0f;
            LampSetPattern(kContinuePaidLamp);
            m_state = 3;
            return;
        }
    }
    const bool hurry = input.triggerPressed != 0 || input.pedalAPressed != 0 || input.pedalBPressed != 0;
    if (hurry && m_count <= kHurryFrom) {
        CountDown();
        // Hurrying from 1 to 0 ends the screen at once, without the cue or voice of 0; a 0 reached
        // by waiting is still spoken and played to its end.
        if (m_count <= 0) {
            MarkFinished();
            return;
        }
    }
    SelectEntryTick(m_list, kContinueTitle);
    SelectEntryTick(m_list, kContinueExtra);
    SelectEntryTick(m_list, EntryOf(m_count));
    if (m_voiceDue != 0) {
        SoundPlaySe(kNumberCue);
        // Number 9 plays file 1076 and number 0 plays 1085.
        PlayVoice(kLastVoice - m_count);
        m_voiceDue = 0;
    }
    // The step to the next number happens after this frame's voice check, so its voice starts on
    // the following frame.
    if (SelectEntryAtEnd(m_list, EntryOf(m_count))) {
        if (m_count == 0) {
            MarkFinished();
            return;
        }
        CountDown();
    }
    if (CCreditCtrl::HasCreditChanged() != 0) {
        m_count = 9;
        m_voiceDue = 1;
        // Every number is rewound, since those already counted stand at their end and would
        // otherwise be skipped at once on the second pass.
        for (int32_t n = 0; n <= 9; ++n) {
            if (CSprPlayer* p = SelectEntry(m_list, EntryOf(n))) {
                p->SetFrame(0.0f);
                p->Evaluate(true);
            }
        }
    }
}

void TGameContinue::Main() {
    switch (m_state) {
        case 0:
            // Tried again every frame until the requested bank is ready.
            if (!SelectBankReady(kBank)) break;
            m_list = new (std::nothrow) CSprAnimList;
            if (m_list != nullptr &&
                !SelectBuildList(m_list, kBank, 0, kContinueEntries - 1, kContinueDrawOrders, nullptr, 0, nullptr, 0)) {
                delete m_list;
                // A list that could not be built is dropped, and the state machine goes on with a
                // null list.
                m_list = nullptr;
            }
            for (int32_t n = 0; n <= 9; ++n) SelectEntryPlayOnce(m_list, EntryOf(n));
            PlayVoice(kOpenVoice);
            m_timer = kOpenFrames;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            break;
        case 1:
            // The voice of the first number is due from the start: the first
            // frame of the countdown plays it with the number's cue, once.
            if (!(m_timer > 0.0f)) m_state = 2;
            // Lowered after the test: with a step of 1.0 the 60 frames are used up by 60 calls,
            // and the 61st moves to the countdown.
            m_timer -= ContinueStep();
            break;
        case 2:
            Countdown();
            break;
        case 3:
            if (ContinueInput().extra1Pressed != 0 || !(m_timer > 0.0f)) MarkFinished();
            m_timer -= ContinueStep();
            break;
        default:
            break;
    }
}

void TGameContinue::Draw() {
    if ((GetStatusWord() & ML_TASK_STATUS_READY) == 0) return;
    if (m_state != 1 && m_state != 2) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    SelectEntryDraw(m_list, kContinueTitle);
    // During the opening time only the title is shown.
    if (m_state != 2) return;
    if (m_count <= kExtraFrom) SelectEntryDraw(m_list, kContinueExtra);
    SelectEntryDraw(m_list, EntryOf(m_count));
}
