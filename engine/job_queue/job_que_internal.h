// The queue's record pool, pending list and flags, shared by its sources.
#pragma once

#include <cstdint>

#include "engine/job_queue/job_que.h"

struct JobQueState {
    CJobQue::Job records[CJobQue::kJobCount];
    // Free records: pool[used] is the one taken next.
    CJobQue::Job* pool[CJobQue::kJobCount];
    int32_t used;
    CJobQue::Job* head;  // oldest pending
    CJobQue::Job* tail;  // newest pending
    CJobQue::Job* current;
    int32_t flags[CJobQue::kFlagCount];
};

extern JobQueState* g_jobQue;

// A record off the pool (null, with a message naming what was refused, when
// every record is taken).
CJobQue::Job* JobQue_Take(JobQueState& q, const char* what);
// Back on the pool.
void JobQue_Give(JobQueState& q, CJobQue::Job* job);
void JobQue_Append(JobQueState& q, CJobQue::Job* job);
void JobQue_Unlink(JobQueState& q, CJobQue::Job* job);
// The oldest pending job, unlinked; null when there is none.
CJobQue::Job* JobQue_PopOldest(JobQueState& q);
