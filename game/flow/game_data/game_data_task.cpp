// The battle introduction task.
#include "game/flow/game_data/game_data_task.h"

#include "engine/fade/fade.h"
#include "game/flow/rival_appear/rival_appear.h"
#include "game/link/manager/private_network_mgr.h"

namespace {

// Non-owning. The task system holds the task itself, and the constructor and destructor keep this
// pointer in step with it.
TGameDataTask* g_gameDataTask = nullptr;

}  // namespace

TGameDataTask* TGameDataTask::Create(MlTask* parent) { return new TGameDataTask(parent); }

TGameDataTask::TGameDataTask(MlTask* parent) : ApTask(parent) { g_gameDataTask = this; }

TGameDataTask::~TGameDataTask() {
    // A later instance may have registered itself in the meantime, and its entry must survive this
    // one's destruction.
    if (g_gameDataTask == this) g_gameDataTask = nullptr;
}

void TGameDataTask::End() {
    if (m_rival != nullptr) m_rival->Kill();
    m_rival = nullptr;
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    m_state = 4;
}

void TGameDataTask::Main() {
    if (m_state == 0) {
        Fade_Reset();
        m_rival = RivalAppear::TRoot::Create(this);
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
        m_state = 1;
        // Without an appearance there is nothing to wait for.
        if (m_rival == nullptr) End();
        return;
    }
    // End has nulled m_rival by state 4, so this return must stay ahead of the status read below.
    // In states 1 to 3 the pointer is set, because state 0 goes straight to End without it.
    if (m_state == 4) return;
    // An appearance that ends early (no status block) ends the introduction.
    const bool rivalDone = (m_rival->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
    switch (m_state) {
        case 1:
            if (rivalDone) {
                End();
            } else if (m_rival->IsPrepared() != 0) {
                m_frame = 0;
                m_state = 2;
            }
            break;
        case 2:
            if (rivalDone) {
                End();
                break;
            }
            CPrivateNetworkMgr::SendGameDataReady();
            // The ready signal goes out before this test, so it is sent at least once. With
            // m_frame at 0 only the partner's answer lets the appearance proceed; on the second
            // pass m_frame is 1 and it proceeds regardless.
            if (m_partnerReady != 0 || m_frame >= 1) {
                m_rival->Proceed();
                m_state = 3;
            }
            ++m_frame;
            break;
        case 3:
            if (m_rival->IsClimax() != 0) SetStatusWord(GetStatusWord() | GAME_DATA_TASK_CLIMAX);
            if (rivalDone) End();
            break;
        default:
            break;
    }
}

void GameDataTaskSetPartnerReady() {
    // A signal without a live task is dropped. One that comes before state 2 is kept in the flag
    // and used on that state's first pass.
    if (g_gameDataTask != nullptr) g_gameDataTask->SetPartnerReady();
}

TGameDataTask* GameDataTaskGet() { return g_gameDataTask; }
