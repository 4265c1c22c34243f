// Data banks: the 492 numbered bank files ("data+" stem ".bnk", chunk
// archives whose chunks are the bank's items), their records, the manager
// that loads and frees them one job step at a time, and the getters game
// code reads items and object instances through.
//
// Bank numbers run from 0 to 491; every function refuses others (the default
// answer of each getter). An item id packs (bank << 16) | index.
#pragma once

#include <cstdint>

#include "engine/archive/bank_stems.h"       // DATA_BANK_COUNT, DataBankStem
#include "engine/job_queue/data_bank_jobs.h"  // states, job operations, step answers

class HyResource;
class HyObject;

// Payload bytes after which one build step ends.
constexpr uint32_t DATA_BANK_STEP_BYTES = 0x100000;

// Item kinds, by the chunk's tag (0: an empty item).
enum DataBankItemKind : uint32_t {
    DATA_BANK_KIND_NONE = 0,
    DATA_BANK_KIND_MODEL = 1,        // "HMDL"
    DATA_BANK_KIND_MOTION = 2,       // "HMOT"
    DATA_BANK_KIND_MAT_MOTION = 3,   // "HMAT"
    DATA_BANK_KIND_TEXTURE = 4,      // "HTEX": the current texture of its list
    DATA_BANK_KIND_TEX_SURFACE = 5,  // "HTSF"
    DATA_BANK_KIND_HCCL = 6,
    DATA_BANK_KIND_HBCL = 7,
    DATA_BANK_KIND_CAMERA = 8,  // "HCAM"
    DATA_BANK_KIND_LIGHT = 9,   // "HLIT"
    DATA_BANK_KIND_LBDA = 10,
    DATA_BANK_KIND_LBRS = 11,
    DATA_BANK_KIND_HCSA = 12,
    DATA_BANK_KIND_HCSC = 13,
    DATA_BANK_KIND_HNFN = 14,
    DATA_BANK_KIND_MORPH_MOTION = 15,  // "HMMT"
    DATA_BANK_KIND_MORPH_TARGET = 16,  // "HMRT"
    DATA_BANK_KIND_TEX_LIST = 17,      // "BTTH"
    DATA_BANK_KIND_SOUND = 18,         // "HSND"
    DATA_BANK_KIND_TEX_DDM = 19,       // "HDDM"
    DATA_BANK_KIND_CCDB = 20,
    DATA_BANK_KIND_MCDB = 21,
    DATA_BANK_KIND_LSCB = 22,
    DATA_BANK_KIND_CSDB = 23,
    DATA_BANK_KIND_SKDB = 24,
};

// A load that fails (missing or unreadable file, bad image or chunk, an item
// that did not build) leaves the bank DATA_BANK_FAILED: not ready, and the
// next load request queues a new load whatever the count.

struct DataBankItem {
    HyResource* object;
    uint32_t kind;
    uint32_t size;  // the chunk's payload bytes
};

struct DataBankObject {
    HyObject* object;
    int16_t model;    // item index, -1 none
    int16_t texList;  // item index, -1 none
};

struct DataBankRecord {
    int32_t itemCount;
    DataBankItem* items;
    int32_t objectCount;
    DataBankObject* objects;
    int32_t state;
    int32_t refCount;
    const int32_t* shaderTable;
};

// One constant row per bank (its file stem: DataBankStem).
struct DataBankName {
    int32_t group;
    int32_t shaderTableId;
    int32_t modelFlag;
};

// One constant row of display and overseas variants (-1: none).
struct DataBankVariant {
    int32_t base;
    int32_t overseas;
    int32_t display;
};

constexpr int32_t DATA_BANK_VARIANT_COUNT = 138;

// The row of a bank; null outside 0..491.
const DataBankName* DataBank_GetNameRow(int32_t bank);
const DataBankVariant* DataBank_GetVariantTable();
// The bank whose file is read for a bank: overseas variants when `overseas`,
// then the display variant when the display class is not 2. The bank itself
// outside 0..491.
int32_t DataBank_ResolveFileBank(int32_t bank, int overseas, int displayClass);

// ---- Manager ----------------------------------------------------------------
// Takes the cue sheet of a bank that holds sound items as the bank loads (the
// sound system registers it when it starts; none: the cue sheet is skipped).
using DataBankCueSheetLoader = int32_t (*)(int32_t bank, const void* data, uint32_t size);
void DataBank_SetCueSheetLoader(DataBankCueSheetLoader loader);

void DataBank_Create();
void DataBank_Destroy();
// The manager exists.
bool DataBank_Exists();
// One step of a job of the job queue: DATA_BANK_STEP_AGAIN to be called
// again, DATA_BANK_STEP_DONE or DATA_BANK_STEP_BUILT when finished.
int32_t DataBank_RunJob(int32_t operation, int32_t argument);
// The manager's free-all busy flag.
int32_t DataBank_IsFreeingAll();

// ---- Getters ----------------------------------------------------------------
bool DataBank_IsReady(int32_t bank);
bool DataBank_IsLoaded(int32_t bank);
// A wait for the bank that cannot end by itself: its load failed (and no
// new load of it is queued), or nobody holds a request for it (also a number
// outside 0..491). False without the manager.
bool DataBank_IsUnreachable(int32_t bank);
// A bounded wait for a bank: ready, still loading, or never (unreachable as
// above; the reason is then reported as below).
enum : int32_t {
    DATA_BANK_AWAIT_NEVER = -1,
    DATA_BANK_AWAIT_LOADING = 0,
    DATA_BANK_AWAIT_READY = 1,
};
int32_t DataBank_Await(int32_t bank, const char* who, const char* after);
// Prints "<who> bank N "stem.bnk" cannot be read: <after>" ("was asked for
// by nobody" when no request holds it) at the error level.
void DataBank_ReportUnreachable(int32_t bank, const char* who, const char* after);
int32_t DataBank_CountReady();
int32_t DataBank_GetItemCount(int32_t bank);
int32_t DataBank_GetObjectCount(int32_t bank);
HyResource* DataBank_GetItem(int32_t bank, int32_t n);
uint32_t DataBank_GetItemKind(int32_t bank, int32_t n);
// The item's payload bytes (its chunk's payload size), 0 likewise.
uint32_t DataBank_GetItemSize(int32_t bank, int32_t n);
HyObject* DataBank_GetObject(int32_t bank, int32_t n);
// A copy of object n owned by the caller.
HyObject* DataBank_NewObject(int32_t bank, int32_t n);
int32_t DataBank_GetObjectModelIndex(int32_t bank, int32_t n);
int32_t DataBank_GetObjectTexListIndex(int32_t bank, int32_t n);

// Packed-id forms: (bank << 16) | index.
HyResource* DataBank_GetItem(uint32_t id);
uint32_t DataBank_GetItemKind(uint32_t id);
uint32_t DataBank_GetItemSize(uint32_t id);
HyObject* DataBank_GetObject(uint32_t id);
HyObject* DataBank_NewObject(uint32_t id);
int32_t DataBank_GetObjectModelIndex(uint32_t id);
int32_t DataBank_GetObjectTexListIndex(uint32_t id);

// The file stem after variant substitution; null outside 0..491.
const char* DataBank_GetName(int32_t bank);
int32_t DataBank_GetGroup(int32_t bank);  // -1 outside
int32_t DataBank_GetFlag(int32_t bank);   // 1 outside
const int32_t* DataBank_GetShaderTable(int32_t bank);
int32_t DataBank_SetShaderTable(int32_t bank, const int32_t* table);

// Raw fields; 0 (and no change) outside 0..491 or without the manager.
int32_t DataBank_AddRef(int32_t bank);
int32_t DataBank_SubRef(int32_t bank);  // not below 0
int32_t DataBank_GetRefCount(int32_t bank);
int32_t DataBank_GetState(int32_t bank);
void DataBank_ResetRefCounts(int32_t flag);
void DataBank_ClearRefCounts();

// Releases one item or object instance: 1, or 0 (nothing released). With
// bounded set, n outside the ready bank's count answers 0.
int32_t DataBank_FreeItem(int32_t bank, int32_t n, int32_t bounded);
int32_t DataBank_FreeObject(int32_t bank, int32_t n, int32_t bounded);
int32_t DataBank_FreeItem(uint32_t id, int32_t bounded);
int32_t DataBank_FreeObject(uint32_t id, int32_t bounded);
