// The job queue: serialises bank loads, releases and frees, 'MALLOC' jobs
// (refused) and set-flag jobs. One job step runs per frame (DoAJob); callers
// that must wait run it dry (DoAllJobs). Records come from a fixed pool of
// 512, so queueing never allocates. Every operation without the queue
// answers 0 or null.
#pragma once

#include <cstdint>

enum : int32_t {
    CJOBQUE_KIND_MALLOC = 1,
    CJOBQUE_KIND_BANK = 2,
    CJOBQUE_KIND_FLAG = 3,
};

class CJobQue {
public:
    static constexpr int32_t kJobCount = 512;
    static constexpr int32_t kFlagCount = 32;
    // The most jobs the listing shows.
    static constexpr int32_t kListLines = 33;

    struct Job {
        int32_t kind;
        int32_t operation;
        int32_t argument;
        Job* next;
        Job* prev;
    };
    // One entry of a job list for AddJobs; kind 0 ends the list.
    struct JobSpec {
        int32_t kind;
        int32_t operation;
        int32_t argument;
    };

    // One job step; see job_que_run.cpp. 0 when the queue is empty.
    static int32_t DoAJob();
    // DoAJob until it answers 0, servicing uploads, the mount progress and the
    // file server after every non-zero answer; 0.
    static int32_t DoAllJobs();
    // The application's service cycle, run before the queue's own services
    // between the steps of DoAllJobs (none: only the queue's own).
    static void SetServiceCycle(void (*service)());

    // Slots 0 to 31; other slots are refused (0).
    static int32_t SetFlag(int32_t slot, int32_t value);
    static int32_t GetFlag(int32_t slot);

    // Queues a job: nothing for a negative argument; a set-flag job first
    // drops the pending set-flag jobs of its slot; a job of operation 1 or 2
    // (not set-flag) whose opposite (2 or 1, same argument) is pending drops
    // that one and queues nothing. Appended, or first in line when front is
    // set. 1 when queued, else 0 (also when every record is taken: refused
    // with a message).
    static int32_t AddJob(int32_t kind, int32_t operation, int32_t argument, int32_t front);
    // As AddJob, dropping only when cancel is set; 1 when an opposite job was
    // dropped, else 0.
    static int32_t AddJobEx(int32_t kind, int32_t operation, int32_t argument, int32_t cancel,
                            int32_t front);
    // Appends each job of the list by AddJob's rules, with the operation
    // override where it is not 0; the number queued.
    static int32_t AddJobs(const JobSpec* list, int32_t operation);
    // {3, 1, value << 16 | slot}, after dropping the slot's pending set-flag
    // jobs when cancel is set; 1 when queued, 0 for a slot outside 0 to 31.
    static int32_t RequestSetFlag(int32_t slot, int32_t value, int32_t cancel);
    // Drops a pending {1, 1, argument} or else appends {1, 2, argument}.
    static int32_t RequestMallocRelease(int32_t argument);

    // Dropping never changes reference counts. CancelAll answers how many
    // were dropped, the others whether any load job {2, 1} was.
    static int32_t CancelAll();
    static int32_t CancelLoad(int32_t bank);
    static int32_t CancelAllLoads();
    static int32_t CancelGroupLoads(int32_t group);
    // Drops one pending job (a record FindPending answered); 1, or 0 when it
    // is not pending.
    static int32_t Drop(Job* job);

    // A job matches a key when kind and operation are equal and, for bank
    // jobs, the low 16 bits of the arguments (else the whole argument).
    static Job* FindPending(int32_t kind, int32_t operation, int32_t argument);  // newest
    // The oldest pending job whose three words all equal the key.
    static Job* FindPendingOldest(int32_t kind, int32_t operation, int32_t argument);
    // Records taken from the pool (pending and current jobs).
    static int32_t GetUsedCount();
    // The job whose steps are running; null between jobs.
    static const Job* GetCurrent();
    // The current job and the pending ones after it, at most 33 lines: bank
    // jobs as "DATABNK: stem(bank)" (red for releases), set-flag jobs "FLAG".
    static void DebugPrint();
};

// Makes the queue (deleting an older one): all records free, record 0 taken
// first, no jobs, flags 0; 1.
int CJobQue_Create();
// Deletes the queue; pending jobs are dropped. 0 when there is none.
int CJobQue_Delete();
// 1 while the queue exists.
int CJobQue_Exists();
