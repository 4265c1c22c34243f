// Running the queue: one step per call, running it dry, and the listing.
#include "engine/archive/afs_mount_progress.h"
#include "engine/job_queue/data_bank_jobs.h"
#include "engine/job_queue/job_que.h"
#include "engine/job_queue/job_que_internal.h"
#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/objects/system/hy_debug_print.h"
#include "graphics/objects/texture/hy_tex_system.h"

namespace {

void (*g_appServiceCycle)() = nullptr;

// What one step of a job answers, and whether it left the job finished.
struct Step {
    int32_t result;
    bool finished;
};

Step RunBankJob(const CJobQue::Job& job) {
    const DataBankJobHooks* hooks = CJobQue_GetBankHooks();
    if (hooks == nullptr || hooks->runJob == nullptr) return {DATA_BANK_STEP_DONE, true};
    const int32_t r = hooks->runJob(job.operation, job.argument);
    const bool finished = r == DATA_BANK_STEP_DONE || r == DATA_BANK_STEP_BUILT || r == DATA_BANK_STEP_ENDED;
    return {r, finished};
}

Step RunJob(const CJobQue::Job& job) {
    switch (job.kind) {
        case CJOBQUE_KIND_BANK:
            return RunBankJob(job);
        case CJOBQUE_KIND_MALLOC:
            PlWarningPrintf("[CJobQue::DoAJob] unsupported 'MALLOC'");
            return {0, true};
        case CJOBQUE_KIND_FLAG:
            CJobQue::SetFlag(job.argument & 0xFFFF, int16_t(uint32_t(job.argument) >> 16));
            return {1, true};
        default:
            return {0, true};
    }
}

}  // namespace

// A finished job with result 0 lets the next one start in the same call; any
// other result ends the call. Result 2 keeps the job current for the next
// call; result 3 puts it behind the pending jobs and makes the oldest current.
int32_t CJobQue::DoAJob() {
    JobQueState* q = g_jobQue;
    if (q == nullptr) return 0;
    if (q->current == nullptr) q->current = JobQue_PopOldest(*q);
    while (q->current != nullptr) {
        Job* job = q->current;
        const Step step = RunJob(*job);
        if (step.result == DATA_BANK_STEP_REQUEUE) {
            JobQue_Append(*q, job);
            q->current = JobQue_PopOldest(*q);
            return step.result;
        }
        if (!step.finished) return step.result;
        JobQue_Give(*q, job);
        q->current = JobQue_PopOldest(*q);
        if (step.result != 0) return step.result;
    }
    return 0;
}

void CJobQue::SetServiceCycle(void (*service)()) { g_appServiceCycle = service; }

int32_t CJobQue::DoAllJobs() {
    if (g_jobQue == nullptr) return 0;
    while (DoAJob() != 0) {
        if (g_appServiceCycle != nullptr) g_appServiceCycle();
        HyTexSysService();
        DataBank_Server();
        PlFileServerExecute();
    }
    return 0;
}

void CJobQue::DebugPrint() {
    JobQueState* q = g_jobQue;
    if (q == nullptr || q->current == nullptr) return;
    const DataBankJobHooks* hooks = CJobQue_GetBankHooks();
    HyDebugPrintPush();
    int32_t lines = 0;
    for (const Job* job = q->current; job != nullptr && lines < kListLines; ++lines) {
        HyDebugPrintSetColor(job->operation == 2 ? 0xFFFF0000u : 0xFFFFFFFFu);
        if (job->kind == CJOBQUE_KIND_BANK) {
            const int32_t bank = job->argument & 0xFFFF;
            const char* name = hooks != nullptr && hooks->getName != nullptr ? hooks->getName(bank) : nullptr;
            qvDebugPrintf("DATABNK: %s(%d)\n", name != nullptr ? name : "", bank);
        } else if (job->kind == CJOBQUE_KIND_FLAG) {
            qvDebugPrintf("FLAG\n");
        }
        job = job == q->current ? q->head : job->next;
    }
    HyDebugPrintPop();
}
