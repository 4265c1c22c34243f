// The data-bank manager: creation and deletion, the job step the job queue
// runs, and the release, free-group, free-all and free operations.
#include <cstring>

#include "engine/data_bank/data_bank_internal.h"
#include "engine/job_queue/data_bank_jobs.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/shader_startup/shader_state_lists.h"
#include "framework/core/debug.h"
#include "framework/file/file_handle.h"
#include "graphics/objects/texture/hy_tex_system.h"

namespace {

// The records are static and outlast the manager; DataBankRecordGet hides them while no manager
// exists.
DataBankRecord g_records[DATA_BANK_COUNT];
DataBankMgr* g_mgr = nullptr;

// Release job: frees a loaded bank unless it is still wanted twice or more.
void ReleaseOne(int32_t bank) {
    DataBankRecord* r = DataBankRecordGet(bank);
    if (r == nullptr || r->state != DATA_BANK_LOADED) return;
    // A count of 0 or 1 frees the bank. At 2 or more it is only logged, and the count itself is
    // not lowered here.
    if (r->refCount < 2) {
        DataBank_Free(bank);
    } else {
        PlDebugPrintf("free refcount sub: (%d)%s", r->refCount, DataBankRowStem(bank));
    }
}

void FreeGroup(int32_t group) {
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        // Goes by state and group alone, so a bank is freed even while its count is above zero.
        if (g_records[bank].state == DATA_BANK_LOADED && DataBank_GetGroup(bank) == group) {
            DataBank_Free(bank);
        }
    }
}

void FreeAll(DataBankMgr* m) {
    // Raised for the whole loop, so code that runs during the releases can ask
    // DataBank_IsFreeingAll.
    m->freeAllBusy = 1;
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        if (g_records[bank].state == DATA_BANK_LOADED) DataBank_Free(bank);
    }
    m->freeAllBusy = 0;
}

// The entries are matched by position, so their order must follow the fields of DataBankJobHooks.
const DataBankJobHooks kJobHooks = {
    DataBank_RunJob,    DataBank_GetGroup,   DataBank_GetFlag,       DataBank_GetName,
    DataBank_GetState,  DataBank_GetRefCount, DataBank_AddRef,        DataBank_SubRef,
    DataBank_ClearRefCounts, DataBank_ResetRefCounts,
};

}  // namespace

DataBankMgr* DataBankMgrGet() { return g_mgr; }

const char* DataBankRowStem(int32_t bank) {
    const char* stem = DataBankStem(bank);
    return stem != nullptr ? stem : "";
}

DataBankRecord* DataBankRecordGet(int32_t bank) {
    if (g_mgr == nullptr || bank < 0 || bank >= DATA_BANK_COUNT) return nullptr;
    return &g_records[bank];
}

void DataBank_Create() {
    // Removes an earlier manager first, so a second call does not leak it. The clearing below
    // releases nothing, so banks should have been freed by then.
    DataBank_Destroy();
    std::memset(g_records, 0, sizeof g_records);
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        // Must follow the clearing, which would wipe it. The row cannot be null, as the loop stays
        // inside the table.
        g_records[bank].shaderTable = ShaderFlagTbl_Get(DataBank_GetNameRow(bank)->shaderTableId);
    }
    g_mgr = new DataBankMgr{};
    // Value initialisation leaves 0 here, which would read as a job already started, and
    // DataBank_RunJob would not take over the first operation.
    g_mgr->step = -1;
    CJobQue_SetBankHooks(&kJobHooks);
    HyTexSysSetDeferred(1);
    HyTexSysSetMode(0);
}

void DataBank_Destroy() {
    if (g_mgr == nullptr) return;
    // The hooks go first, so the queue no longer holds them when the manager is deleted.
    CJobQue_SetBankHooks(nullptr);
    HyTexSysSetMode(1);
    HyTexSysSetDeferred(0);
    // A load cut short keeps no file open; its bank is left as it was.
    delete g_mgr->file;
    delete g_mgr;
    g_mgr = nullptr;
}

bool DataBank_Exists() { return g_mgr != nullptr; }

int32_t DataBank_IsFreeingAll() { return g_mgr != nullptr ? g_mgr->freeAllBusy : 0; }

int32_t DataBank_RunJob(int32_t operation, int32_t argument) {
    DataBankMgr* m = g_mgr;
    if (m == nullptr) return DATA_BANK_STEP_DONE;
    // Operation and argument are taken only when idle. While a load is under way, the values
    // passed in are ignored and the stored ones are used, so the queue has to keep calling until
    // the result is no longer "again".
    if (m->step == -1) {
        m->operation = operation;
        m->argument = uint32_t(argument);
        m->step = 0;
        m->file = nullptr;
    }
    int32_t result = DATA_BANK_STEP_DONE;
    const int32_t bank = int32_t(m->argument & 0xFFFF);
    switch (m->operation) {
        case DATA_BANK_JOB_LOAD:
            // The mask leaves 0 to 65535, so only the upper end needs a test.
            if (bank >= DATA_BANK_COUNT) {
                PlErrorPrintf("[DataBank] no bank %d to load", bank);
                break;
            }
            result = DataBank_LoadStep(m);
            break;
        case DATA_BANK_JOB_RELEASE:
            ReleaseOne(bank);
            break;
        case DATA_BANK_JOB_FREE_GROUP:
            // Goes through 16 signed bits, so 0xFFFF becomes group -1, which matches no bank.
            FreeGroup(int32_t(int16_t(m->argument & 0xFFFF)));
            result = DATA_BANK_STEP_BUILT;
            break;
        case DATA_BANK_JOB_FREE_ALL:
            FreeAll(m);
            result = DATA_BANK_STEP_BUILT;
            break;
        default:
            break;
    }
    // Any other result ends the job, and the next call can then start a new one.
    if (result != DATA_BANK_STEP_AGAIN) m->step = -1;
    return result;
}

void DataBank_Free(int32_t bank) {
    DataBankRecord* r = DataBankRecordGet(bank);
    if (r == nullptr || r->state != DATA_BANK_LOADED) return;
    PlDebugPrintf("free : (%d)%s", r->refCount, DataBankRowStem(bank));
    // Changed before the releases, so getters find the bank not ready while its objects go, and a
    // nested free returns at the state test above.
    r->state = DATA_BANK_FREEING;
    ObjCache_BankFreed(bank);
    // Object instances are made from the models and texture lists among the items, so they go
    // first. The reference count is left as it was.
    DataBankReleaseObjects(r);
    DataBankReleaseItems(r);
    r->state = DATA_BANK_UNLOADED;
}
