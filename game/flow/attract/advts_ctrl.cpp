/*
 * Runs the attract cycle as a state machine inside one task. The constructor requests the sprite
 * banks, and Main then handles coin and start, sends the link record, runs one state and updates
 * the link notice, in that order. The usual path is info, movie, title, game explanation, demo and
 * ranking, after which mode 3 is requested. The current screen is held in m_screen and the
 * explanation in m_gameExp, so that the two can overlap during the hand-over. A coin jumps to the
 * title, and an accepted start leaves through state 10.
 */
#include "game/flow/attract/advts_ctrl.h"

#include "board/backup/backup_mgr.h"
#include "game/flow/credit/credit_ctrl.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/advertise/advts_demo.h"
#include "game/flow/advertise/advts_movie.h"
#include "game/flow/advertise/advts_title.h"
#include "game/flow/attract/advts_link.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_exp/game_exp_ctrl.h"
#include "game/flow/info/advts_info.h"
#include "game/flow/input_command/input_command.h"
#include "game/flow/lamp/lamp.h"
#include "game/flow/root/system_root.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/result/ranking/ranking_screen.h"
#include "game/result/rating/rating_screen.h"
#include "game/sprite/sight/spr_holder.h"
#include "sound/manager/sound_manager.h"
#include "sound/movie/task/movie_task.h"

namespace {

constexpr const char* kAdvtsRequester = "TAdvtsCtrl::TAdvtsCtrl(ApTask *, AdvtsStartPoint)";
constexpr const char* kAdvtsReleaser = "TAdvtsCtrl::~TAdvtsCtrl()";
constexpr int32_t kAdvtsNoticeLayer = 15;
constexpr float kPartnerWaitFrames = 60.0f;
// The ranking kind of a cycle, by ranking turn.
constexpr int32_t kRankingKinds[4] = {0, 1, 0, 2};

// Set by the constructor and cleared by the destructor; the static accessors depend on it.
TAdvtsCtrl* g_advtsCtrl = nullptr;

// A null task counts as not finished, so a state whose screen is gone simply waits.
bool AdvtsFinished(const MlTask* task) {
    return task != nullptr && (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
}

// Maps the internal state to the step number that is traced and given to other code. Both rating
// states, 13 and 14, share step 8, and 9 means that no step is showing, as in states 1 to 3, 10
// and 15.
int32_t AdvtsStepOfState(int32_t state) {
    switch (state) {
        case 4: return 0;
        case 5: return 1;
        case 6: return 2;
        case 8: return 4;
        case 9: return 5;
        case 7: return 6;
        case 13:
        case 14: return 8;
        default: return 9;
    }
}

// Attract-sound setting 0 (OFF) to 4 (1/4): the mix preset and movie level.
void SetAttractSoundLevel(int32_t setting) {
    // Setting 0 (OFF) takes level 4, while settings 1 to 4 take levels 0 to 3. A setting outside
    // the table returns early and leaves the present levels alone.
    static const int32_t kLevels[5] = {4, 0, 1, 2, 3};
    if (setting < 0 || setting > 4) return;
    SoundSetMixPreset(kLevels[setting]);
    MovieSetVolumeLevel(kLevels[setting]);
}

}  // namespace

float AdvtsFrameAdvance() { return CFrameTimer::GetScaledStep(); }

// Sets up the cycle but shows nothing: the screen goes black, both banks are requested and state 1
// waits for them. The task already reports itself ready at this point, before the banks have
// loaded.
TAdvtsCtrl::TAdvtsCtrl(MlTask* parent, int32_t startPoint) : ApTask(parent), m_startPoint(startPoint) {
    g_advtsCtrl = this;
    PlayerSync::ResetStatus(0);
    const uint8_t phase = 0;
    PlayerSync::WriteStatus(&phase, 0, 1, 0);
    AdvtsClearPartnerRecord();
    SetAttractSoundLevel(CBackupMgr::GetAdvertiseSound());
    Fade_OutToBlack(0);
    DataBank_RequestLoad(kAdvtsRequester, ADVTS_BANK);
    DataBank_RequestLoad(kAdvtsRequester, ADVTS_NOTICE_BANK);
    SprHolderSetVisible(0);
    if (GameDataIsNetworkEventMode() == 0) InputCommandClearAll();
    m_state = 1;
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
    // Each new controller moves both turns on by one, ranking modulo 4 and demo modulo 3, so turns
    // 3 and 2 become 0 and 0. The pairs repeat only after 12 cycles.
    AdvtsSetTurns((AdvtsGetRankingTurn() + 1) % 4, (AdvtsGetDemoTurn() + 1) % 3);
}

TAdvtsCtrl::~TAdvtsCtrl() {
    // Main sends 1 in the first word; the zero here marks the controller as gone.
    const int32_t none[4] = {0, 0, 0, 0};
    CPrivateNetworkMgr::SendGameData(none);
    DataBank_RequestRelease(kAdvtsReleaser, ADVTS_BANK);
    DataBank_RequestRelease(kAdvtsReleaser, ADVTS_NOTICE_BANK);
    // A newer controller may already have registered itself, and its pointer must survive the
    // deletion of the old one.
    if (g_advtsCtrl == this) g_advtsCtrl = nullptr;
    SoundSetMixPreset(0);
    MovieSetVolumeLevel(0);
    // The sprite was given the address of m_noticeAnim, so it lets go before the animation is
    // released.
    m_notice.ReleaseAnim();
    m_noticeAnim.Release();
}

TAdvtsCtrl* TAdvtsCtrl::Get() { return g_advtsCtrl; }

int32_t TAdvtsCtrl::GetCurrentStep() { return g_advtsCtrl != nullptr ? AdvtsStepOfState(g_advtsCtrl->m_state) : 9; }

// The pointer is dropped together with the kill, because the task system deletes killed tasks in a
// later pass.
void TAdvtsCtrl::KillScreen() {
    if (m_screen != nullptr) m_screen->Kill();
    m_screen = nullptr;
}

void TAdvtsCtrl::KillGameExp() {
    if (m_gameExp != nullptr) m_gameExp->Kill();
    m_gameExp = nullptr;
}

// The title state may create the explanation early; further calls then do nothing until
// KillGameExp clears the pointer.
void TAdvtsCtrl::CreateGameExpOnce() {
    if (m_gameExp == nullptr) m_gameExp = TAdvtsGameExpCtrl::Create(this);
}

// Overwrites m_screen without killing what it held, so callers with a screen up call KillScreen
// first.
void TAdvtsCtrl::CreateRanking() { m_screen = RankingCreateScreen(this); }

void TAdvtsCtrl::OnCoin() {
    if (CCreditCtrl::HasCreditChanged() == 0) return;
    // States 1 to 3 have no screen up yet, 6 already shows the title and 10 is leaving for the
    // game.
    if (m_state == 1 || m_state == 2 || m_state == 3 || m_state == 6 || m_state == 10) return;
    KillScreen();
    KillGameExp();
    m_screen = new TAdvtsTitle(this);
    m_state = 6;
}

void TAdvtsCtrl::OnStart() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    if (block == nullptr || block->slot[0].input.extra1Pressed == 0) return;
    // In network event mode a start is refused, with its own cue and before any payment, while the
    // link is not synchronous.
    if (GameDataIsNetworkEventMode() == 1 && CPrivateNetworkMgr::IsSynchronous() == 0) {
        SoundPlaySe(ADVTS_CUE_START_REFUSED);
        return;
    }
    const int32_t freePlay = CCreditCtrl::IsFreePlay();
    // Pay is reached only when free play is 0, so free play takes no credit. Any other value than
    // 0 or 1 refuses the start.
    if (freePlay == 1 || (freePlay == 0 && CCreditCtrl::Pay(CREDIT_KIND_GAME_START) != 0)) {
        SoundPlayCueOnSub(ADVTS_CUE_START);
        // State 10 acts once the timer is at or below zero, so the start takes effect in this same
        // frame, when Main reaches RunState.
        m_timer = 0.0f;
        m_state = 10;
    }
}

void TAdvtsCtrl::Main() {
    OnCoin();
    LampSetPattern(CCreditCtrl::Check(CREDIT_KIND_GAME_START) == 2 ? 0 : 10);
    OnStart();
    // Built after the coin and start checks but before RunState, so it carries the state this
    // frame begins with and not the one it moves to.
    const int32_t record[4] = {1, m_state, AdvtsGetRankingTurn(), AdvtsGetDemoTurn()};
    CPrivateNetworkMgr::SendGameData(record);
    RunState();
    UpdateNotice();
    CPrivateNetworkMgr::TakeErrorFlag();
    if (CPrivateNetworkMgr::IsSynchronous() == 0 && CPrivateNetworkMgr::IsState4() == 0 &&
        CPrivateNetworkMgr::IsState9() == 0) {
        CPrivateNetworkMgr::SetCheck();
    }
    // State 10 sets the finished bit within RunState. Moving to 15, which has no case there, keeps
    // its fade and mode request from running again next frame.
    if ((GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) m_state = 15;
    const int32_t step = AdvtsStepOfState(m_state);
    // Traces only a change of step. Step 9 is not traced but is remembered, so the same step is
    // traced again after a gap.
    if (step != m_tracedStep && step != 9) AppTraceFlow("attract", step);
    m_tracedStep = step;
}

// Runs one state a frame: a state that moves on returns at once, and the new state first runs on
// the next frame.
void TAdvtsCtrl::RunState() {
    switch (m_state) {
        case 1:
            // An unreadable bank is named once and the cycle goes on without it.
            for (int32_t bank : {ADVTS_BANK, ADVTS_NOTICE_BANK})
                if (!DataBank_IsReady(bank) && !DataBank_IsUnreachable(bank)) return;
            DataBank_Await(ADVTS_BANK, "[Advertise]", "the attract screens go on without their art");
            // Only a ready bank sets m_noticeBound; without it UpdateNotice never creates the
            // sprite.
            if (DataBank_Await(ADVTS_NOTICE_BANK, "[Advertise]", "the notice is not shown") ==
                DATA_BANK_AWAIT_READY) {
                m_noticeAnim.Set(ADVTS_NOTICE_BANK, 2, 1);
                m_notice.SetTexAnim(&m_noticeAnim);
                m_notice.SetLayerWord(kAdvtsNoticeLayer);
                m_noticeBound = 1;
            }
            m_state = 2;
            return;
        case 2:
            // A ranking start goes straight to state 9, and a rating start shows the rating in
            // state 14 and then the ranking. Other values play the full cycle from state 3.
            if (m_startPoint == ADVTS_START_RANKING) {
                CreateRanking();
                m_startPoint = ADVTS_START_INFO;
                m_state = 9;
            } else if (m_startPoint == ADVTS_START_RATING) {
                m_screen = RatingCreateScreen(this);
                m_startPoint = ADVTS_START_INFO;
                m_state = 14;
            } else {
                m_timer = 0.0f;
                m_state = 3;
            }
            return;
        case 3: {
            m_timer += AdvtsFrameAdvance();
            const AdvtsLinkRecord& partner = AdvtsGetPartnerRecord();
            // The partner is ready when it waits here too (3) or already shows its info screen
            // (4).
            const bool partnerReady = partner.active == 1 && (partner.state == 3 || partner.state == 4);
            // Without a synchronous link there is no wait. Otherwise the limit must be exceeded:
            // with a step of 1.0 a frame, 60 frames give exactly 60 and the 61st goes on.
            if (CPrivateNetworkMgr::IsSynchronous() == 0 || m_timer > kPartnerWaitFrames || partnerReady) {
                m_screen = new TAdvtsInfo(this);
                m_timer = 0.0f;
                m_state = 4;
            }
            return;
        }
        case 4:
            if (!AdvtsFinished(m_screen)) return;
            KillScreen();
            m_screen = new TAdvtsMovie(this);
            m_state = 5;
            return;
        case 5:
            if (!AdvtsFinished(m_screen)) return;
            KillScreen();
            m_screen = new TAdvtsTitle(this);
            m_state = 6;
            return;
        case 6:
            // Creates the explanation while the title is still ending, which gives it time to get
            // ready before it is needed.
            if (m_gameExp == nullptr && m_screen != nullptr &&
                (m_screen->GetStatusWord() & ADVTS_TITLE_NEAR_END) != 0) {
                CreateGameExpOnce();
            }
            if (!AdvtsFinished(m_screen)) return;
            // Region 1 puts the rating screen between title and explanation. Elsewhere the
            // finished title stays up until state 7 replaces it.
            if (GetRegion() == 1) {
                KillScreen();
                m_screen = RatingCreateScreen(this);
                m_state = 13;
            } else {
                CreateGameExpOnce();
                m_state = 7;
            }
            return;
        case 7:
            // The old screen is held until the explanation reports ready, then killed as the
            // explanation is told to go. With m_screen null afterwards, this happens once.
            if (m_screen != nullptr && m_gameExp != nullptr &&
                (m_gameExp->GetStatusWord() & ADVTS_GAME_EXP_READY) != 0) {
                KillScreen();
                m_gameExp->SetStatusWord(m_gameExp->GetStatusWord() | ADVTS_GAME_EXP_GO);
            }
            if (!AdvtsFinished(m_gameExp)) return;
            KillGameExp();
            KillScreen();  // still up when the explanation ended before it was ready
            m_screen = new TAdvtsDemo(this, AdvtsGetDemoTurn());
            m_state = 8;
            return;
        case 8:
            if (!AdvtsFinished(m_screen)) return;
            KillScreen();
            // The mask keeps the index inside the four entries. Turns 0 and 2 ask for kind 0, turn
            // 1 for kind 1 and turn 3 for kind 2.
            RankingRequestKind(kRankingKinds[AdvtsGetRankingTurn() & 3]);
            CreateRanking();
            m_state = 9;
            return;
        case 9:
            if (!AdvtsFinished(m_screen)) return;
            // This also clears m_screen, so the finished test above fails on later frames and the
            // restart and mode request are made only once.
            KillScreen();
            CPrivateNetworkMgr::SendAttractRestart();
            AppRequestMode(3);
            return;
        case 10:
            if (m_timer <= 0.0f) {
                Fade_OutToBlack(1);
                AppRequestNextModeFrom(this);
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            }
            m_timer -= AdvtsFrameAdvance();
            return;
        // The finished rating screen is not killed here; state 7 does that when the explanation is
        // ready to take over.
        case 13:
            if (!AdvtsFinished(m_screen)) return;
            CreateGameExpOnce();
            m_state = 7;
            return;
        // Reached only from the rating start point. Unlike state 8, it asks for no ranking kind
        // before creating the ranking.
        case 14:
            if (!AdvtsFinished(m_screen)) return;
            KillScreen();
            CreateRanking();
            m_state = 9;
            return;
        default:
            return;
    }
}

// The notice shows while the link is open but not synchronous, except over the rating screens of
// states 13 and 14.
void TAdvtsCtrl::UpdateNotice() {
    const bool show = CPrivateNetworkMgr::IsOpen() != 0 && m_state != 13 && m_state != 14 &&
                      CPrivateNetworkMgr::IsSynchronous() == 0;
    if (show) {
        // The HasAnim test makes the sprite once for each showing and not every frame.
        if (m_noticeBound != 0 && m_notice.HasAnim() == 0) {
            m_notice.CreateTexSprite(ADVTS_NOTICE_BANK, 0);
            m_notice.SetLoop(1);
            m_notice.SetLayerWord(kAdvtsNoticeLayer);
        }
    } else if (m_notice.HasAnim() != 0) {
        m_notice.ReleaseScene();
    }
    m_notice.Advance();
}

void TAdvtsCtrl::Draw() { m_notice.Draw(); }

MlTask* TAdvtsCtrlCreate(MlTask* parent, int32_t startPoint) {
    return new TAdvtsCtrl(parent, startPoint);
}
