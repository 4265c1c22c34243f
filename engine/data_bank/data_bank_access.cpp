// Getters and raw-field accessors of the bank records, in bank/index and
// packed-id forms, the name lookups, and the release of single items.
#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank_internal.h"
#include "graphics/objects/resource/hy_resource.h"

namespace {

// The record of a ready bank, else null.
DataBankRecord* Ready(int32_t bank) {
    // Two conditions have to hold: the state is loaded and the count is above zero. A bank whose
    // count fell to 0 may still hold its items, yet the getters built on this treat it as absent.
    DataBankRecord* r = DataBankRecordGet(bank);
    return r != nullptr && r->state == DATA_BANK_LOADED && r->refCount != 0 ? r : nullptr;
}

// The pointer leads into the record's own array, so it dangles once DataBankReleaseItems has freed
// that array. A non-null result may still be an empty slot, with a null object inside.
const DataBankItem* ItemAt(int32_t bank, int32_t n) {
    const DataBankRecord* r = Ready(bank);
    return r != nullptr && n >= 0 && n < r->itemCount ? &r->items[n] : nullptr;
}

const DataBankObject* ObjectAt(int32_t bank, int32_t n) {
    const DataBankRecord* r = Ready(bank);
    return r != nullptr && n >= 0 && n < r->objectCount ? &r->objects[n] : nullptr;
}

// The bank sits in the high half and the index in the low half: 0x00A10003 is item 3 of bank 161.
// Neither half can come out negative, and a bank number that is too large is turned away by
// DataBankRecordGet.
int32_t IdBank(uint32_t id) { return int32_t(id >> 16); }
int32_t IdIndex(uint32_t id) { return int32_t(id & 0xFFFF); }

}  // namespace

bool DataBank_IsReady(int32_t bank) { return Ready(bank) != nullptr; }
bool DataBank_IsLoaded(int32_t bank) { return Ready(bank) != nullptr; }

int32_t DataBank_CountReady() {
    int32_t count = 0;
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) count += Ready(bank) != nullptr ? 1 : 0;
    return count;
}

// Zero means either a ready bank without items or a bank that is not ready; DataBank_IsReady tells
// them apart.
int32_t DataBank_GetItemCount(int32_t bank) {
    const DataBankRecord* r = Ready(bank);
    return r != nullptr ? r->itemCount : 0;
}

int32_t DataBank_GetObjectCount(int32_t bank) {
    const DataBankRecord* r = Ready(bank);
    return r != nullptr ? r->objectCount : 0;
}

// Null covers a bank that is not ready, an index out of range and a slot without an object. No
// reference is added here, so the pointer is good only while the bank keeps the item.
HyResource* DataBank_GetItem(int32_t bank, int32_t n) {
    const DataBankItem* item = ItemAt(bank, n);
    return item != nullptr ? item->object : nullptr;
}

uint32_t DataBank_GetItemKind(int32_t bank, int32_t n) {
    const DataBankItem* item = ItemAt(bank, n);
    return item != nullptr ? item->kind : 0;
}

uint32_t DataBank_GetItemSize(int32_t bank, int32_t n) {
    const DataBankItem* item = ItemAt(bank, n);
    return item != nullptr ? item->size : 0;
}

HyObject* DataBank_GetObject(int32_t bank, int32_t n) {
    const DataBankObject* o = ObjectAt(bank, n);
    return o != nullptr ? o->object : nullptr;
}

int32_t DataBank_GetObjectModelIndex(int32_t bank, int32_t n) {
    const DataBankObject* o = ObjectAt(bank, n);
    return o != nullptr ? o->model : -1;
}

int32_t DataBank_GetObjectTexListIndex(int32_t bank, int32_t n) {
    const DataBankObject* o = ObjectAt(bank, n);
    return o != nullptr ? o->texList : -1;
}

HyResource* DataBank_GetItem(uint32_t id) { return DataBank_GetItem(IdBank(id), IdIndex(id)); }
uint32_t DataBank_GetItemKind(uint32_t id) { return DataBank_GetItemKind(IdBank(id), IdIndex(id)); }
uint32_t DataBank_GetItemSize(uint32_t id) { return DataBank_GetItemSize(IdBank(id), IdIndex(id)); }
HyObject* DataBank_GetObject(uint32_t id) { return DataBank_GetObject(IdBank(id), IdIndex(id)); }
HyObject* DataBank_NewObject(uint32_t id) { return DataBank_NewObject(IdBank(id), IdIndex(id)); }
int32_t DataBank_GetObjectModelIndex(uint32_t id) {
    return DataBank_GetObjectModelIndex(IdBank(id), IdIndex(id));
}
int32_t DataBank_GetObjectTexListIndex(uint32_t id) {
    return DataBank_GetObjectTexListIndex(IdBank(id), IdIndex(id));
}

// The name is worked out anew on each call from the region and the aspect class. For bank 189 it
// is the stem of 189, of 190 when overseas, or of 191 when the aspect class is not 2.
const char* DataBank_GetName(int32_t bank) {
    const int32_t file = DataBank_ResolveFileBank(bank, IsOverseasRegion(), CBackupMgr::GetAspectClass());
    return DataBankStem(file);
}

int32_t DataBank_GetGroup(int32_t bank) {
    const DataBankName* row = DataBank_GetNameRow(bank);
    return row != nullptr ? row->group : -1;
}

// The fallback of 1 equals the flag of the banks outside the morph list.
int32_t DataBank_GetFlag(int32_t bank) {
    const DataBankName* row = DataBank_GetNameRow(bank);
    return row != nullptr ? row->modelFlag : 1;
}

const int32_t* DataBank_GetShaderTable(int32_t bank) {
    const DataBankRecord* r = DataBankRecordGet(bank);
    return r != nullptr ? r->shaderTable : nullptr;
}

// Keeps the pointer and does not copy the table, so the table must outlive its use by later loads.
// BuildModel reads it while a model is built, so a change does not reach models that already
// exist.
int32_t DataBank_SetShaderTable(int32_t bank, const int32_t* table) {
    DataBankRecord* r = DataBankRecordGet(bank);
    if (r == nullptr) return 0;
    r->shaderTable = table;
    return 1;
}

// Works in whatever state the bank is, so a count can be taken before the load; without one the
// bank would end loaded but not ready.
int32_t DataBank_AddRef(int32_t bank) {
    DataBankRecord* r = DataBankRecordGet(bank);
    return r != nullptr ? ++r->refCount : 0;
}

// Stops at zero and frees nothing; the memory goes when a release or free job runs.
int32_t DataBank_SubRef(int32_t bank) {
    DataBankRecord* r = DataBankRecordGet(bank);
    if (r == nullptr) return 0;
    if (r->refCount > 0) --r->refCount;
    return r->refCount;
}

int32_t DataBank_GetRefCount(int32_t bank) {
    const DataBankRecord* r = DataBankRecordGet(bank);
    return r != nullptr ? r->refCount : 0;
}

// Reports the bare state and ignores the count, so it can say loaded where DataBank_IsReady says
// false.
int32_t DataBank_GetState(int32_t bank) {
    const DataBankRecord* r = DataBankRecordGet(bank);
    return r != nullptr ? r->state : DATA_BANK_UNLOADED;
}

void DataBank_ResetRefCounts(int32_t flag) {
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        DataBankRecord* r = DataBankRecordGet(bank);
        // A zero flag clears the counts of all banks. Another value spares group 0, which is bank
        // 167 alone. Cleared banks stay in memory, but the getters stop answering for them.
        if (r != nullptr && (flag == 0 || DataBank_GetGroup(bank) != 0)) r->refCount = 0;
    }
}

void DataBank_ClearRefCounts() { DataBank_ResetRefCounts(0); }

int32_t DataBank_FreeItem(int32_t bank, int32_t n, int32_t bounded) {
    DataBankRecord* r = DataBankRecordGet(bank);
    if (r == nullptr) return 0;
    // With bounded set, the limit is DataBank_GetItemCount, which is 0 for a bank that is not
    // ready, so each index is refused. Without it the record's own count is used, and an item can
    // be released even at a reference count of 0.
    if (bounded != 0 ? n < 0 || n >= DataBank_GetItemCount(bank) : n < 0 || n >= r->itemCount) {
        return 0;
    }
    DataBankItem& item = r->items[n];
    // An object under a kind outside the known range is left alone. An empty slot passes whatever
    // its kind and reports success.
    if ((item.kind < DATABANK_KIND_MODEL || item.kind > DATABANK_KIND_SKDB) && item.object != nullptr) {
        return 0;
    }
    if (item.object != nullptr) item.object->Release();
    // The slot stays in the array, so the indices of the other items do not shift, and the null
    // keeps DataBankReleaseItems from releasing the object again.
    item.object = nullptr;
    item.kind = DATABANK_KIND_NONE;
    return 1;
}


int32_t DataBank_FreeItem(uint32_t id, int32_t bounded) {
    return DataBank_FreeItem(IdBank(id), IdIndex(id), bounded);
}

int32_t DataBank_FreeObject(uint32_t id, int32_t bounded) {
    return DataBank_FreeObject(IdBank(id), IdIndex(id), bounded);
}
