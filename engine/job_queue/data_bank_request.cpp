/*
 * Turns requests for banks into reference counts and queue jobs. A request passes the range and
 * hook checks, changes the count, then either drops the pending opposite job or queues a new one.
 * A request that finds the pool full takes its count change back. The two free functions reset
 * counts first, then queue a free job and run the queue dry.
 */
#include "engine/job_queue/data_bank_request.h"

#include "engine/archive/bank_stems.h"
#include "engine/job_queue/data_bank_jobs.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/debug.h"

namespace {

// The hooks for a bank in range while the queue exists; else null.
const DataBankJobHooks* Ready(const char* who, int32_t bank) {
    if (bank < 0 || bank >= DATA_BANK_COUNT) {
        PlErrorPrintf("[%s] bank %d is outside 0 to %d; refused", who, bank, DATA_BANK_COUNT - 1);
        return nullptr;
    }
    // Hooks may be installed while no queue exists, so both are needed before a count may change.
    return CJobQue_Exists() != 0 ? CJobQue_GetBankHooks() : nullptr;
}

bool PoolFull(const char* who, int32_t bank) {
    if (CJobQue::GetUsedCount() < CJobQue::kJobCount) return false;
    PlErrorPrintf("[%s] all %d job records are taken; bank %d refused", who, CJobQue::kJobCount, bank);
    return true;
}

CJobQue::Job* PendingBankJob(int32_t operation, int32_t bank) {
    return CJobQue::FindPending(CJOBQUE_KIND_BANK, operation, bank);
}

int32_t RequestLoad(const char* who, int32_t bank, int32_t number) {
    const DataBankJobHooks* hooks = Ready(who, bank);
    if (hooks == nullptr) return 0;
    const int32_t count = hooks->addRef(bank);
    CJobQue::Job* release = PendingBankJob(DATA_BANK_JOB_RELEASE, bank);
    if (hooks->getState(bank) == DATA_BANK_FAILED) {
        // A failed bank loads again on the next request, whatever its count.
        if (PendingBankJob(DATA_BANK_JOB_LOAD, bank) != nullptr) return 1;
        // AddJob would otherwise find this release as the load's opposite, drop it and queue
        // nothing, leaving the failed bank unloaded.
        if (release != nullptr) CJobQue::Drop(release);
    } else {
        if (count != 1) return 1;
        if (release != nullptr) return CJobQue::Drop(release);  // stays loaded
    }
    if (PoolFull(who, bank)) {
        // Without a job the new reference would stand for a load that is not coming.
        hooks->subRef(bank);
        return 0;
    }
    // Bank 5 with number 3 gives 0x30005, and 0x40030005 with the model flag. The mask keeps the
    // number to 14 bits, clear of the flag and the sign bit; AddJob refuses negative arguments.
    int32_t argument = bank | (number & 0x3FFF) << 16;
    if (hooks->getFlag(bank) != 0) argument |= DATA_BANK_JOB_MODEL_FLAG;
    return CJobQue::AddJob(CJOBQUE_KIND_BANK, DATA_BANK_JOB_LOAD, argument, 0);
}

}  // namespace

int32_t DataBank_RequestLoad(const char*, int32_t bank) { return RequestLoad("DataBank_RequestLoad", bank, 0); }

int32_t DataBank_RequestLoadGroup(const char*, int32_t bank, int32_t number) {
    return RequestLoad("DataBank_RequestLoadGroup", bank, number);
}

int32_t DataBank_RequestRelease(const char*, int32_t bank) {
    const char* who = "DataBank_RequestRelease";
    const DataBankJobHooks* hooks = Ready(who, bank);
    if (hooks == nullptr) return -1;
    if (hooks->getRefCount(bank) == 0) return 0;
    const int32_t count = hooks->subRef(bank);
    if (count > 0) return count;
    CJobQue::Job* load = PendingBankJob(DATA_BANK_JOB_LOAD, bank);
    // The load has not started, so dropping it is enough and no release job is needed.
    if (load != nullptr) return CJobQue::Drop(load);
    if (PoolFull(who, bank)) {
        hooks->addRef(bank);
        return -1;
    }
    // Cancelling is off because the pending load was looked for above. The result tells only of
    // dropped jobs, so it is not used.
    CJobQue::AddJobEx(CJOBQUE_KIND_BANK, DATA_BANK_JOB_RELEASE, bank, 0, 0);
    return 1;
}

void DataBank_FreeAllNow() {
    const DataBankJobHooks* hooks = CJobQue_GetBankHooks();
    if (hooks != nullptr) hooks->clearRefCounts();
    // The job goes behind those already pending, so they run before it.
    CJobQue::AddJobEx(CJOBQUE_KIND_BANK, DATA_BANK_JOB_FREE_ALL, 0, 0, 0);
    CJobQue::DoAllJobs();
}

void DataBank_FreeGroupNow(int32_t group) {
    const DataBankJobHooks* hooks = CJobQue_GetBankHooks();
    if (hooks != nullptr) hooks->resetRefCounts(group);
    // A negative group still gets the count reset and the run, just no free job.
    if (group >= 0) CJobQue::AddJobEx(CJOBQUE_KIND_BANK, DATA_BANK_JOB_FREE_GROUP, group, 0, 0);
    CJobQue::DoAllJobs();
}
