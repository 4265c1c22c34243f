// The character manager's data requests: the banks of every requested type
// loaded, tested and released together.
#include "game/chara/chara_mgr/chara_mgr.h"

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/fighter/types/zp_types.h"

CharaTypeBanks CCharaMgr::GetTypeBanks(CHType type) { return ZpTypeGetBanks(type); }

void CCharaMgr::DataReady(CHType type) {
    CCharaMgr* mgr = s_manager;
    if (mgr == nullptr) return;
    const CharaTypeBanks banks = GetTypeBanks(type);
    if (banks.count == 0) return;
    // The count goes up before the store, so the first type lands in m_requests[1], entry 0 stays
    // unused and the limit of 7 fits the array of eight. A type requested twice takes two entries.
    if (mgr->m_requestCount < 7) mgr->m_requests[++mgr->m_requestCount] = type;
    for (int32_t i = 0; i < banks.count; ++i) {
        DataBank_RequestLoad("void CCharaMgr::DataReady(CHType)", banks.banks[i]);
    }
    CJobQue::DoAllJobs();
}

// True without a manager and also with no recorded requests, so a caller that waits on it is not
// held up when there is nothing to load.
bool CCharaMgr::IsDataReady() {
    const CCharaMgr* mgr = s_manager;
    if (mgr == nullptr) return true;
    for (int32_t n = 1; n <= mgr->m_requestCount; ++n) {
        const CharaTypeBanks banks = GetTypeBanks(mgr->m_requests[n]);
        for (int32_t i = 0; i < banks.count; ++i) {
            if (!DataBank_IsReady(banks.banks[i])) return false;
        }
    }
    return true;
}

// Searches in the order of the requests and returns the first failed bank, so with several
// failures the others show up only once that one is dealt with.
int32_t CCharaMgr::GetUnreachableBank() {
    const CCharaMgr* mgr = s_manager;
    if (mgr == nullptr) return -1;
    for (int32_t n = 1; n <= mgr->m_requestCount; ++n) {
        const CharaTypeBanks banks = GetTypeBanks(mgr->m_requests[n]);
        for (int32_t i = 0; i < banks.count; ++i) {
            if (DataBank_GetState(banks.banks[i]) == DATA_BANK_FAILED)
                return banks.banks[i];
        }
    }
    return -1;
}

void CCharaMgr::DataRelease() {
    CCharaMgr* mgr = s_manager;
    if (mgr == nullptr) return;
    // Walks the same entries as the load, so a type requested twice is also released twice.
    // Clearing the list afterwards makes a second call release nothing.
    for (int32_t n = 1; n <= mgr->m_requestCount; ++n) {
        const CharaTypeBanks banks = GetTypeBanks(mgr->m_requests[n]);
        for (int32_t i = 0; i < banks.count; ++i) {
            DataBank_RequestRelease("void CCharaMgr::DataRelease()", banks.banks[i]);
        }
    }
    mgr->ClearRequests();
}
