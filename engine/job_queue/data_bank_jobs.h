// What the job queue asks of the data-bank module. The module hands the queue
// its functions with CJobQue_SetBankHooks when it starts (null when it ends);
// bank jobs then run through them. Without hooks, bank jobs finish at once
// and bank requests are refused.
#pragma once

#include <cstdint>

// Bank states as the bank records keep them. A load that failed leaves its
// bank failed: not ready, and a new request queues a new load whatever the
// bank's reference count, so the load step takes a failed bank as unloaded.
enum : int32_t {
    DATA_BANK_UNLOADED = 0,
    DATA_BANK_LOADING = 1,
    DATA_BANK_LOADED = 2,
    DATA_BANK_FREEING = 3,
    DATA_BANK_FAILED = 4,
};

// Operations of bank jobs (job kind 2); the argument holds the bank number in
// bits 0 to 15, a second number in bits 16 to 29 and the model flag in bit 30
// (load jobs), or the group (free-group jobs).
enum : int32_t {
    DATA_BANK_JOB_LOAD = 1,
    DATA_BANK_JOB_RELEASE = 2,
    DATA_BANK_JOB_FREE_GROUP = 3,
    DATA_BANK_JOB_FREE_ALL = 4,
};
inline constexpr int32_t DATA_BANK_JOB_MODEL_FLAG = 0x40000000;

// Answers of a job step.
enum : int32_t {
    DATA_BANK_STEP_DONE = 0,     // finished; the next job starts in the same call
    DATA_BANK_STEP_BUILT = 1,    // finished; the call ends
    DATA_BANK_STEP_AGAIN = 2,    // stays current; runs on in the next call
    DATA_BANK_STEP_REQUEUE = 3,  // goes behind the pending jobs; the next one starts
    DATA_BANK_STEP_ENDED = 4,    // finished; the call ends
};

struct DataBankJobHooks {
    // One step of a bank job (DataBank_RunJob). Other answers than the five
    // above end the call with the job still current.
    int32_t (*runJob)(int32_t operation, int32_t argument);
    // The bank-name row's group and model flag, and the file stem after
    // variant substitution; bank numbers are 0 to 491.
    int32_t (*getGroup)(int32_t bank);
    int32_t (*getFlag)(int32_t bank);
    const char* (*getName)(int32_t bank);
    // The record's raw fields: state, reference count. addRef and subRef
    // (which stops at 0) answer the new count.
    int32_t (*getState)(int32_t bank);
    int32_t (*getRefCount)(int32_t bank);
    int32_t (*addRef)(int32_t bank);
    int32_t (*subRef)(int32_t bank);
    // Every count to 0 (DataBank_ClearRefCounts); with a non-zero flag only
    // those of banks whose group is not 0 (DataBank_ResetRefCounts).
    void (*clearRefCounts)();
    void (*resetRefCounts)(int32_t flag);
};

// Installs the hooks (kept; null removes them); they outlive the queue.
void CJobQue_SetBankHooks(const DataBankJobHooks* hooks);
const DataBankJobHooks* CJobQue_GetBankHooks();
