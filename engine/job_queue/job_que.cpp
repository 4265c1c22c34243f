// The queue's records, pending list, requests, dropping and flags.
#include "engine/job_queue/job_que.h"

#include "engine/job_queue/data_bank_jobs.h"
#include "engine/job_queue/job_que_internal.h"
#include "framework/core/debug.h"

// CJobQue_Create allocates this and CJobQue_Delete frees it.
JobQueState* g_jobQue = nullptr;

namespace {

// Kept outside the queue state, so making or deleting the queue leaves the hooks installed.
const DataBankJobHooks* g_bankHooks = nullptr;

bool Matches(const CJobQue::Job& job, int32_t kind, int32_t operation, int32_t argument) {
    if (job.kind != kind || job.operation != operation) return false;
    // The high bits of a load job carry a second number and the model flag, so a job with argument
    // 0x40030005 matches the key 5.
    if (kind == CJOBQUE_KIND_BANK) return (job.argument & 0xFFFF) == (argument & 0xFFFF);
    return job.argument == argument;
}

int32_t FlagSlot(int32_t argument) { return argument & 0xFFFF; }

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < CJobQue::kFlagCount; }

// Drops every pending set-flag job of the slot.
void DropFlagJobs(JobQueState& q, int32_t slot) {
    for (CJobQue::Job* job = q.head; job != nullptr;) {
        // Read before the job goes, since unlinking clears its links.
        CJobQue::Job* next = job->next;
        if (job->kind == CJOBQUE_KIND_FLAG && FlagSlot(job->argument) == slot) {
            JobQue_Unlink(q, job);
            JobQue_Give(q, job);
        }
        job = next;
    }
}

// Queues one job; 1, or 0 when no record is free.
int32_t Queue(JobQueState& q, int32_t kind, int32_t operation, int32_t argument, bool front) {
    CJobQue::Job* job = JobQue_Take(q, "a job");
    if (job == nullptr) return 0;
    job->kind = kind;
    job->operation = operation;
    job->argument = argument;
    // On an empty list a front job takes the append path, which sets both head and tail.
    if (front && q.head != nullptr) {
        job->prev = nullptr;
        job->next = q.head;
        q.head->prev = job;
        q.head = job;
    } else {
        JobQue_Append(q, job);
    }
    return 1;
}

// AddJob and AddJobEx: dropped tells whether an opposite job was dropped.
int32_t Add(int32_t kind, int32_t operation, int32_t argument, bool cancel, bool front,
            bool* dropped) {
    *dropped = false;
    JobQueState* q = g_jobQue;
    if (q == nullptr || argument < 0) return 0;
    if (kind == CJOBQUE_KIND_FLAG) {
        if (!ValidSlot(FlagSlot(argument))) {
            PlErrorPrintf("[CJobQue::AddJob] flag slot %d is outside 0 to %d; refused",
                          FlagSlot(argument), CJobQue::kFlagCount - 1);
            return 0;
        }
        // These drops are not reported through dropped, so AddJobEx answers 0 for them.
        if (cancel) DropFlagJobs(*q, FlagSlot(argument));
    } else if (cancel && (operation == 1 || operation == 2)) {
        // 3 - operation swaps 1 and 2: adding a load (1) looks for a pending release (2), and the
        // reverse.
        CJobQue::Job* opposite = CJobQue::FindPending(kind, 3 - operation, argument);
        if (opposite != nullptr) {
            CJobQue::Drop(opposite);
            *dropped = true;
            // The two jobs cancel out, so nothing is queued and AddJob answers 0 here as well.
            return 0;
        }
    }
    return Queue(*q, kind, operation, argument, front);
}

}  // namespace

CJobQue::Job* JobQue_Take(JobQueState& q, const char* what) {
    if (q.used >= CJobQue::kJobCount) {
        PlErrorPrintf("[CJobQue] all %d job records are taken; %s refused", CJobQue::kJobCount, what);
        return nullptr;
    }
    // The pool works as a stack: entries from used upwards are free, those below it are leftovers
    // that Give overwrites.
    CJobQue::Job* job = q.pool[q.used++];
    job->next = job->prev = nullptr;
    return job;
}

// The job must be off the pending list already, because clearing its links here does not mend its
// neighbours. With used at 3, the record goes into pool[2] and is the next one taken.
void JobQue_Give(JobQueState& q, CJobQue::Job* job) {
    job->next = job->prev = nullptr;
    q.pool[--q.used] = job;
}

void JobQue_Append(JobQueState& q, CJobQue::Job* job) {
    job->next = nullptr;
    job->prev = q.tail;
    if (q.tail != nullptr)
        q.tail->next = job;
    else
        q.head = job;
    q.tail = job;
}

// The job must be on the list. A missing neighbour is taken to mean an end of the list, so a
// record with both links null would empty head and tail and lose the pending jobs.
void JobQue_Unlink(JobQueState& q, CJobQue::Job* job) {
    if (job->prev != nullptr)
        job->prev->next = job->next;
    else
        q.head = job->next;
    if (job->next != nullptr)
        job->next->prev = job->prev;
    else
        q.tail = job->prev;
    job->next = job->prev = nullptr;
}

// The record still counts as used until JobQue_Give gets it.
CJobQue::Job* JobQue_PopOldest(JobQueState& q) {
    CJobQue::Job* job = q.head;
    if (job != nullptr) JobQue_Unlink(q, job);
    return job;
}

void CJobQue_SetBankHooks(const DataBankJobHooks* hooks) { g_bankHooks = hooks; }

const DataBankJobHooks* CJobQue_GetBankHooks() { return g_bankHooks; }

int CJobQue_Create() {
    CJobQue_Delete();
    // The braces zero the count, list ends, current job and flags; only the pool pointers need
    // filling in.
    JobQueState* q = new JobQueState{};
    for (int32_t i = 0; i < CJobQue::kJobCount; ++i) q->pool[i] = &q->records[i];
    g_jobQue = q;
    return 1;
}

int CJobQue_Delete() {
    if (g_jobQue == nullptr) return 0;
    // The records live inside this block, so Job pointers handed out earlier die with it.
    delete g_jobQue;
    g_jobQue = nullptr;
    return 1;
}

int CJobQue_Exists() { return g_jobQue != nullptr ? 1 : 0; }

// Takes effect at once, ahead of pending set-flag jobs; those call this too when they run.
int32_t CJobQue::SetFlag(int32_t slot, int32_t value) {
    if (g_jobQue == nullptr) return 0;
    if (!ValidSlot(slot)) {
        PlErrorPrintf("[CJobQue::SetFlag] flag slot %d is outside 0 to %d; refused", slot, kFlagCount - 1);
        return 0;
    }
    g_jobQue->flags[slot] = value;
    return 1;
}

int32_t CJobQue::GetFlag(int32_t slot) {
    return g_jobQue != nullptr && ValidSlot(slot) ? g_jobQue->flags[slot] : 0;
}

int32_t CJobQue::AddJob(int32_t kind, int32_t operation, int32_t argument, int32_t front) {
    bool dropped = false;
    return Add(kind, operation, argument, true, front != 0, &dropped);
}

// A queued job and a refused one both answer 0, so a caller that must know of a full pool has to
// check GetUsedCount beforehand.
int32_t CJobQue::AddJobEx(int32_t kind, int32_t operation, int32_t argument, int32_t cancel,
                          int32_t front) {
    bool dropped = false;
    Add(kind, operation, argument, cancel != 0, front != 0, &dropped);
    return dropped ? 1 : 0;
}

int32_t CJobQue::AddJobs(const JobSpec* list, int32_t operation) {
    int32_t queued = 0;
    // A null list counts as empty. An entry that cancels its opposite or is refused adds 0.
    for (const JobSpec* spec = list; spec != nullptr && spec->kind != 0; ++spec)
        queued += AddJob(spec->kind, operation != 0 ? operation : spec->operation, spec->argument, 0);
    return queued;
}

int32_t CJobQue::RequestSetFlag(int32_t slot, int32_t value, int32_t cancel) {
    JobQueState* q = g_jobQue;
    if (q == nullptr) return 0;
    if (!ValidSlot(slot)) {
        PlErrorPrintf("[CJobQue::RequestSetFlag] flag slot %d is outside 0 to %d; refused", slot,
                      kFlagCount - 1);
        return 0;
    }
    if (cancel != 0) DropFlagJobs(*q, slot);
    // Slot 3 and value 5 give 0x00050003. Only the low 16 bits of the value survive, and the run
    // step reads them back signed, so -1 (0xFFFF0003) returns as -1. Such arguments are negative
    // and Add would refuse them, hence the direct call to Queue.
    return Queue(*q, CJOBQUE_KIND_FLAG, 1, int32_t(uint32_t(value) << 16 | uint32_t(slot)), false);
}

int32_t CJobQue::RequestMallocRelease(int32_t argument) {
    JobQueState* q = g_jobQue;
    if (q == nullptr) return 0;
    // A request still waiting is withdrawn instead of being followed by its release.
    Job* pending = FindPending(CJOBQUE_KIND_MALLOC, 1, argument);
    if (pending != nullptr) return Drop(pending);
    return Queue(*q, CJOBQUE_KIND_MALLOC, 2, argument, false);
}

int32_t CJobQue::CancelAll() {
    JobQueState* q = g_jobQue;
    if (q == nullptr) return 0;
    int32_t n = 0;
    // The current job is off the list, so it is neither dropped nor counted.
    while (Job* job = JobQue_PopOldest(*q)) {
        JobQue_Give(*q, job);
        ++n;
    }
    return n;
}

namespace {

// Drops the pending load jobs whose bank passes the test.
template <typename Test>
int32_t CancelLoads(Test test) {
    // Walks only the pending list, so a load that is already current runs on.
    JobQueState* q = g_jobQue;
    if (q == nullptr) return 0;
    int32_t dropped = 0;
    for (CJobQue::Job* job = q->head; job != nullptr;) {
        CJobQue::Job* next = job->next;
        if (job->kind == CJOBQUE_KIND_BANK && job->operation == DATA_BANK_JOB_LOAD &&
            test(job->argument & 0xFFFF)) {
            JobQue_Unlink(*q, job);
            JobQue_Give(*q, job);
            dropped = 1;
        }
        job = next;
    }
    return dropped;
}

}  // namespace

int32_t CJobQue::CancelLoad(int32_t bank) {
    // The bank is cut to 16 bits like the number taken from the job.
    return CancelLoads([bank](int32_t b) { return b == (bank & 0xFFFF); });
}

int32_t CJobQue::CancelAllLoads() {
    return CancelLoads([](int32_t) { return true; });
}

int32_t CJobQue::CancelGroupLoads(int32_t group) {
    const DataBankJobHooks* hooks = g_bankHooks;
    // Groups are known only through the hooks, so without them no load can be matched.
    if (hooks == nullptr) return 0;
    return CancelLoads([hooks, group](int32_t b) { return hooks->getGroup(b) == group; });
}

int32_t CJobQue::Drop(Job* job) {
    JobQueState* q = g_jobQue;
    if (q == nullptr || job == nullptr) return 0;
    bool pending = false;
    // Unlinking needs a listed job, so the list is searched first, comparing pointers without
    // reading the record. A current job is not found and stays.
    for (Job* j = q->head; j != nullptr; j = j->next) pending = pending || j == job;
    if (!pending) return 0;
    JobQue_Unlink(*q, job);
    JobQue_Give(*q, job);
    return 1;
}

CJobQue::Job* CJobQue::FindPending(int32_t kind, int32_t operation, int32_t argument) {
    if (g_jobQue == nullptr) return nullptr;
    for (Job* job = g_jobQue->tail; job != nullptr; job = job->prev)
        if (Matches(*job, kind, operation, argument)) return job;
    return nullptr;
}

CJobQue::Job* CJobQue::FindPendingOldest(int32_t kind, int32_t operation, int32_t argument) {
    if (g_jobQue == nullptr) return nullptr;
    // The whole argument counts even for bank jobs: key 5 does not find a load queued as
    // 0x40000005.
    for (Job* job = g_jobQue->head; job != nullptr; job = job->next)
        if (job->kind == kind && job->operation == operation && job->argument == argument) return job;
    return nullptr;
}

// Includes the current job, so the pool can be full with one job fewer pending than kJobCount.
int32_t CJobQue::GetUsedCount() { return g_jobQue != nullptr ? g_jobQue->used : 0; }

const CJobQue::Job* CJobQue::GetCurrent() { return g_jobQue != nullptr ? g_jobQue->current : nullptr; }
