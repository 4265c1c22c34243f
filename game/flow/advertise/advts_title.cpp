/*
 * Shows the animated title, reacts to coins and ends after a timed run. Main sets up in state 0,
 * counts time in state 1 while OnCoin restarts one-shot animations and Animate advances them, and
 * waits for the fade-out in state 2. The playing flags link the two: OnCoin raises them and
 * Animate lowers them when an animation reaches its end. The status word tells the outside when
 * the title is ready, near its end and finished.
 */
#include "game/flow/advertise/advts_title.h"

#include "board/backup/backup_mgr.h"
#include "game/flow/credit/credit_ctrl.h"
#include "engine/fade/fade.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/input_command/input_command.h"
#include "game/flow/input_command/input_command_task.h"
#include "game/sprite/list/spr_anim_list.h"
#include "game/sprite/list/spr_list.h"
#include "game/sprite/list/spr_pair.h"
#include "graphics/sprite/player/spr_player.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kTitleDrawOrders[5] = {5000, 4800, 4800, 4900, 4500};
constexpr SSprListInfo kTitleFramePicture = {ADVTS_BANK, 2, 17, 21, 0, -1, 4700, 0};

// Entries carry scene item numbers, so the first one is subtracted to get the list index: entry 12
// is index 2. Answers null before SetUp or when the entry has no player, and callers must check
// for it.
CSprPlayer* TitleEntryPlayer(const CSprAnimList* parts, int32_t entry) {
    if (parts == nullptr) return nullptr;
    const SSprPair* pair = parts->GetEntry(entry - TAdvtsTitle::kFirstEntry);
    return pair != nullptr ? pair->player : nullptr;
}

void TitleRestart(CSprPlayer* player, int32_t* playing) {
    if (player != nullptr) player->SetFrame(0.0f);
    *playing = 1;
}

}  // namespace

// Switches off every command, not just the two enabled in state 0, so none stays enabled once the
// title is gone.
TAdvtsTitle::~TAdvtsTitle() {
    for (int32_t n = 0; n < INPUT_COMMAND_COUNT; ++n) InputCommandSetEnabled(n, 0);
    delete m_parts;
    delete m_frame;
}

int32_t TAdvtsTitle::IsEntryPlaying(int32_t entry) const {
    return entry == 11 ? m_playing11 : entry == 12 ? m_playing12 : entry == 13 ? m_playing13 : 0;
}

void TAdvtsTitle::SetUp() {
    SSprAnimListInfo info{};
    info.bank = ADVTS_BANK;
    info.firstItem = 10;
    info.lastItem = 14;
    info.texListItem = 17;
    info.textureItem = 21;
    info.animation = 0;
    info.unused = -1;
    info.drawOrders = kTitleDrawOrders;
    m_parts = new CSprAnimList;
    m_parts->Build(info);
    m_frame = new CSprList;
    m_frame->Build(kTitleFramePicture);
    // These three play once per coin, and Animate ends them when the frame reaches the length, so
    // looping is turned off.
    for (int32_t entry = 11; entry <= 13; ++entry) {
        if (CSprPlayer* p = TitleEntryPlayer(m_parts, entry)) p->SetLoop(false);
    }
}

// The first coin restarts entry 11, the second entry 12, the third entry 11 again; entry 13
// restarts with each of them.
void TAdvtsTitle::OnCoin() {
    if (CCreditCtrl::HasCreditChanged() == 0) return;
    m_timer = 0.0f;
    if (m_coinCount == 0) {
        m_coinCount = 1;
        TitleRestart(TitleEntryPlayer(m_parts, 11), &m_playing11);
    } else {
        TitleRestart(TitleEntryPlayer(m_parts, 12), &m_playing12);
        m_coinCount = 0;
    }
    TitleRestart(TitleEntryPlayer(m_parts, 13), &m_playing13);
    SoundPlaySe(ADVTS_CUE_TITLE_COIN);
}

void TAdvtsTitle::Animate() {
    // The order must match entries 11, 12 and 13, since the index k picks both the flag and the
    // player.
    int32_t* playing[3] = {&m_playing11, &m_playing12, &m_playing13};
    for (int32_t k = 0; k < 3; ++k) {
        CSprPlayer* p = TitleEntryPlayer(m_parts, 11 + k);
        if (*playing[k] == 0 || p == nullptr) continue;
        p->TickLife(1.0f);
        p->Evaluate(false);
        // A finished entry is rewound and its flag cleared, so it stays at frame 0 until the next
        // coin.
        if (p->GetFrame() >= float(p->GetAnimLength())) {
            p->SetFrame(0.0f);
            *playing[k] = 0;
        }
    }
    for (int32_t entry : {10, 14}) {
        if (CSprPlayer* p = TitleEntryPlayer(m_parts, entry)) {
            p->TickLife(1.0f);
            p->Evaluate(false);
        }
    }
}

void TAdvtsTitle::Main() {
    switch (m_state) {
        case 0:
            SetUp();
            Fade_InFromBlack(kFadeFrames);
            SoundVoiceStreamPlay(ADVTS_TITLE_VOICE);
            InputCommandSetEnabled(0, 1);
            InputCommandSetEnabled(1, 1);
            InputCommandSetEnabled(2, 0);
            TInputCommand::Create(this);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            break;
        case 1:
            // Coins and animation wait for the fade-in to finish, but the timer below already runs
            // during it.
            if (Fade_IsDone() != 0) {
                OnCoin();
                Animate();
            }
            m_timer += AdvtsFrameAdvance();
            if (m_timer >= kSignalFrames) SetStatusWord(GetStatusWord() | ADVTS_TITLE_NEAR_END);
            if (m_timer >= kShowFrames) {
                Fade_OutToBlack(kFadeFrames);
                m_state = 2;
            }
            break;
        case 2:
            // The finished bit waits for the fade, so the title is not reported as over while
            // still partly visible.
            if (Fade_IsDone() != 0) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            break;
        default:
            break;
    }
    if ((GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) m_state = 3;
}

void TAdvtsTitle::Draw() {
    // A coin's reset of the timer does not blank the title, because Main adds the frame's advance
    // after OnCoin in the same call.
    if ((m_state != 1 && m_state != 2) || m_timer <= 0.0f || m_parts == nullptr) return;
    RenderPassMgr_SetCurrent(13);
    for (int32_t entry = 10; entry <= 14; ++entry) {
        if (CSprPlayer* p = TitleEntryPlayer(m_parts, entry)) p->Draw(nullptr);
    }
    if (CBackupMgr::IsNarrowScreen() != 0 && m_frame != nullptr) m_frame->Draw();
}
