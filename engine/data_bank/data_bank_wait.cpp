// Waits for banks that may never come: a bank whose load failed, or that
// nobody asked for, ends the wait with a message.
#include "engine/data_bank/data_bank_internal.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/debug.h"

bool DataBank_IsUnreachable(int32_t bank) {
    if (!DataBank_Exists()) return false;
    const DataBankRecord* r = DataBankRecordGet(bank);
    if (r == nullptr || r->refCount == 0) return true;
    // A failed bank asked for again is read again: not while that load is queued.
    return r->state == DATA_BANK_FAILED &&
           (CJobQue_Exists() == 0 || CJobQue::FindPending(CJOBQUE_KIND_BANK, DATA_BANK_JOB_LOAD, bank) == nullptr);
}

int32_t DataBank_Await(int32_t bank, const char* who, const char* after) {
    if (DataBank_IsReady(bank)) return DATA_BANK_AWAIT_READY;
    if (!DataBank_IsUnreachable(bank)) return DATA_BANK_AWAIT_LOADING;
    DataBank_ReportUnreachable(bank, who, after);
    return DATA_BANK_AWAIT_NEVER;
}

void DataBank_ReportUnreachable(int32_t bank, const char* who, const char* after) {
    const char* stem = DataBank_GetName(bank);
    const char* why =
        DataBank_GetState(bank) == DATA_BANK_FAILED ? "cannot be read" : "was asked for by nobody";
    PlErrorPrintf("%s bank %d \"%s.bnk\" %s: %s", who, bank, stem != nullptr ? stem : "?", why,
                  after);
}
