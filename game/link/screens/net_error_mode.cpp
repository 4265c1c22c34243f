/*
 * Shows the link-error picture as three sprites: a background, one digit and a looping element.
 * The constructors take the error from the link manager, register the screen and request its bank.
 * The first Main builds the sprites once the queued jobs have run, and later calls just advance
 * them. No path here marks the task finished.
 */
#include "game/link/screens/net_error_mode.h"

#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/link/screens/net_sorry_task.h"
#include "game/sprite/sight/spr_holder.h"

namespace {
constexpr const char* kErrorMade = "CNetErrorMode::CNetErrorMode(ApTask *)";
constexpr const char* kErrorGone = "CNetErrorMode::~CNetErrorMode()";
constexpr int32_t kErrorTextureItem = 17, kErrorTexListItem = 16;
constexpr int32_t kErrorBackgroundItem = 0, kErrorLoopItem = 11;

// The last decimal digit of a display number.
int32_t NetErrorDigit(int32_t number) {
    // The remainder takes the sign of the number in C++, so it is turned positive: 37 gives 7 and
    // -25 gives 5.
    const int32_t d = number % 10;
    return d < 0 ? -d : d;
}
}  // namespace

CNetErrorMode::CNetErrorMode(MlTask* parent) : ApTask(parent) {
    m_code = CPrivateNetworkMgr::GetErrorCode();
    m_file = CPrivateNetworkMgr::GetErrorFile();
    m_line = CPrivateNetworkMgr::GetErrorLine();
    m_digit = NetErrorDigit(GetErrorName(m_code).number);
    CPrivateNetworkMgr::TraceScreen("error screen", GetErrorName(m_code).number);
    // The manager receives the address of a member, so the destructor has to unregister it before
    // the object goes.
    CPrivateNetworkMgr::RegisterSorryScreen(&m_registered);
    DataBank_RequestLoad(kErrorMade, NET_SCREEN_BANK);
}

CNetErrorMode::CNetErrorMode(MlTask* parent, int32_t number) : ApTask(parent) {
    m_code = CPrivateNetworkMgr::GetErrorCode();
    m_digit = NetErrorDigit(number);
    CPrivateNetworkMgr::TraceScreen("error screen", number);
    CPrivateNetworkMgr::RegisterSorryScreen(&m_registered);
    DataBank_RequestLoad(kErrorMade, NET_SCREEN_BANK);
}

CNetErrorMode::~CNetErrorMode() {
    CPrivateNetworkMgr::UnregisterSorryScreen(&m_registered);
    DataBank_RequestRelease(kErrorGone, NET_SCREEN_BANK);
    // The sprites were given a pointer to m_holder, so they let go of it before the holder is
    // released.
    for (CSprite2DObj& s : m_sprites) s.ReleaseAnim();
    m_holder.Release();
}

void CNetErrorMode::Main() {
    SprHolderSetVisible(0);
    if (m_phase != 0) {
        for (CSprite2DObj& s : m_sprites) s.Advance();
        return;
    }
    // Runs the queued jobs here, so the bank requested by the constructor is loaded before the
    // holder and sprites use it.
    CJobQue::DoAllJobs();
    m_holder.Set(NET_SCREEN_BANK, kErrorTextureItem, kErrorTexListItem);
    // Item 0 is the background, so the digits 0 to 9 sit in items 1 to 10: digit 7 uses item 8.
    // Item 11 is the looping element.
    const int32_t items[3] = {kErrorBackgroundItem, m_digit + 1, kErrorLoopItem};
    const int32_t layers[3] = {5000, 3000, 2000};
    for (int32_t i = 0; i < 3; ++i) {
        m_sprites[i].SetTexAnim(&m_holder);
        m_sprites[i].CreateTexSprite(NET_SCREEN_BANK, items[i]);
        m_sprites[i].SetLayerWord(layers[i]);
    }
    m_sprites[2].SetLoop(1);
    Fade_InFromBlack(1);
    // Or-ing the bit in keeps the other status bits.
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
    m_phase = 1;
}

void CNetErrorMode::Draw() {
    for (CSprite2DObj& s : m_sprites) s.Draw();
}

MlTask* CNetErrorModeCreate(MlTask* parent) { return new CNetErrorMode(parent); }
