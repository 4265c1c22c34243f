/*
 * Runs the screen shown while a failed link is checked again. Its states go from Wait, for the
 * bank, to Check, WaitSorryOK, Finish and End, and fall back from WaitSorryOK to Check when the
 * link stops being synchronous. Main steps the state machine and then looks at the timer, which
 * only Check and WaitSorryOK count down. The link manager holds the address of m_ok, the word that
 * tells this task the other cabinet agrees.
 */
#include "game/link/screens/net_sorry_task.h"

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/link/manager/private_network_mgr.h"

namespace {
constexpr const char* kSorryMade = "CNetSorryTask::CNetSorryTask(ApTask *, ENetSorryType)";
constexpr const char* kSorryGone = "CNetSorryTask::~CNetSorryTask()";
constexpr int32_t kSorryFrames = 600;
constexpr int32_t kSorryMessageFrames = 120;
constexpr int32_t kSorryTextureItem = 17, kSorryTexListItem = 16;
constexpr int32_t kSorryBaseItem = 12;
// Indexed by type - 1 and not in item order: type 2 shows item 15 and type 3 item 14.
constexpr int32_t kSorryMessageItems[3] = {13, 15, 14};
constexpr const char* kSorryUnit = "netcheck";
}  // namespace

// Fills a state record by position, so the order must follow the fields of CZpStateRec. The states
// differ in name, entry method and per-frame method.
#define SORRY_STATE(name, init, exec) \
    {"CNetSorryTask::" #name, 1, nullptr, &CNetSorryTask::init, &CNetSorryTask::exec, nullptr, 1, 0}
const CNetSorryTask::Rec CNetSorryTask::kWait = SORRY_STATE(Wait, Nothing, WaitExec);
const CNetSorryTask::Rec CNetSorryTask::kCheck = SORRY_STATE(Check, CheckInit, CheckExec);
const CNetSorryTask::Rec CNetSorryTask::kWaitSorryOK = SORRY_STATE(WaitSorryOK, WaitSorryOKInit, WaitSorryOKExec);
const CNetSorryTask::Rec CNetSorryTask::kFinish = SORRY_STATE(Finish, FinishInit, FinishExec);
const CNetSorryTask::Rec CNetSorryTask::kEnd = SORRY_STATE(End, EndInit, Nothing);
#undef SORRY_STATE

CNetSorryTask* CNetSorryTask::Create(MlTask* parent, int32_t type) {
    return new CNetSorryTask(parent, ENetSorryType(type));
}

CNetSorryTask::CNetSorryTask(MlTask* parent, ENetSorryType type) : ApTask(parent), m_type(type) {
    if (CBackupMgr::IsNarrowScreen() != 0) {
        m_textX = 220;
        m_textY = 400;
    }
    CPrivateNetworkMgr::RegisterSorryScreen(&m_ok);
    CPrivateNetworkMgr::TraceScreen("sorry", type);
    DataBank_RequestLoad(kSorryMade, NET_SCREEN_BANK);
    m_states.Switch(kWait);
}

CNetSorryTask::~CNetSorryTask() {
    CPrivateNetworkMgr::UnregisterSorryScreen(&m_ok);
    DataBank_RequestRelease(kSorryGone, NET_SCREEN_BANK);
    m_spriteA.ReleaseAnim();
    m_spriteB.ReleaseAnim();
    m_holder.Release();
}

int32_t CNetSorryTask::MessageItem(int32_t type) {
    return type >= NET_SORRY_1 && type <= NET_SORRY_3 ? kSorryMessageItems[type - 1] : -1;
}

void CNetSorryTask::Main() {
    // The result is dropped on purpose of clearing: an error raised during the check is handled by
    // CheckExec instead.
    CPrivateNetworkMgr::TakeErrorFlag();
    m_states.Step();
    m_spriteA.Advance();
    m_spriteB.Advance();
    // Tested after the step, so a count that reaches 0 in this frame acts in this frame. If Finish
    // is reached earlier the timer stands still above 0, and type 1 does not turn the link to
    // Error.
    if (m_timer > 0) return;
    m_timer = 0;
    if (m_type == NET_SORRY_1) {
        // Its check ran out: with no link error recorded the link-error
        // screen shows the check's time-out, never the number of "no error".
        if (CPrivateNetworkMgr::GetErrorCode() == NET_ERROR_NONE)
            CPrivateNetworkMgr::FatalError(NET_ERROR_CHECK_TIMEOUT, kSorryUnit, __LINE__);
        // The test on kFinish below keeps the other types from requesting that state on each frame
        // while their message is up.
        CPrivateNetworkMgr::SetError();
    } else if (!m_states.IsCurrent(kFinish)) {
        m_states.Request(kFinish);
    }
}

void CNetSorryTask::Draw() {
    m_spriteA.Draw();
    m_spriteB.Draw();
    m_text.Clear();
    m_text.Countdown(m_textX, m_textY, m_timer);
}

void CNetSorryTask::WaitExec() {
    // The timer does not run here, so a slow load takes nothing from the 600 frames.
    if (!DataBank_IsReady(NET_SCREEN_BANK)) return;
    m_holder.Set(NET_SCREEN_BANK, kSorryTextureItem, kSorryTexListItem);
    m_spriteA.SetTexAnim(&m_holder);
    m_spriteB.SetTexAnim(&m_holder);
    m_spriteA.CreateTexSprite(NET_SCREEN_BANK, kSorryBaseItem);
    m_spriteA.SetLayerWord(3000);
    m_states.Request(kCheck);
}

void CNetSorryTask::CheckInit() { CPrivateNetworkMgr::SetCheck(); }

// The count falls before the Off test, so the frame that reaches 0 starts no new check and leaves
// the result to Main.
void CNetSorryTask::CheckExec() {
    --m_timer;
    // A fault during the check left the link Off: check again while time is left.
    if (m_timer > 0 && CPrivateNetworkMgr::GetState() == CPrivateNetworkMgr::STATE_OFF)
        CPrivateNetworkMgr::SetCheck();
    if (CPrivateNetworkMgr::IsSynchronous() != 0) m_states.Request(kWaitSorryOK);
}

void CNetSorryTask::WaitSorryOKInit() {
    CPrivateNetworkMgr::SetCheck();
    // Forgets an agreement from an earlier round; Finish needs one that arrives after this state
    // was entered.
    m_ok = 0;
}

void CNetSorryTask::WaitSorryOKExec() {
    --m_timer;
    // Sent on each frame, because the other cabinet clears its own flag on entering this state and
    // would lose a single early record.
    CPrivateNetworkMgr::SendSorryOk();
    if (CPrivateNetworkMgr::IsSynchronous() == 0) m_states.Request(kCheck);
    if (m_ok != 0) m_states.Request(kFinish);
}

// Type 0 has no item, so spriteB stays without a picture, but the state lasts as long as for the
// other types.
void CNetSorryTask::FinishInit() {
    const int32_t item = MessageItem(m_type);
    if (item >= 0) {
        m_spriteB.CreateTexSprite(NET_SCREEN_BANK, item);
        m_spriteB.SetLayerWord(2000);
    }
    m_finishCounter = 0;
}

void CNetSorryTask::FinishExec() {
    // The counter is raised before the test, so 120 passes and the 121st call requests End.
    if (++m_finishCounter > kSorryMessageFrames) m_states.Request(kEnd);
}

void CNetSorryTask::EndInit() { SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED); }
