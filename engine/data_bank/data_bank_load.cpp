// The load job of a bank, one step per call: open and read the file, check
// and relocate the archive image, build the items a slice at a time (texture
// lists in a second pass over each list), wait for the texture uploads, pair
// models with texture lists into object instances, and end ready or failed.
#include <cstdio>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank_internal.h"
#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_archive.h"
#include "framework/core/debug.h"
#include "framework/file/file_handle.h"
#include "framework/memory/heap.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/resource/hy_resource.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

DataBankCueSheetLoader g_cueSheetLoader = nullptr;

// Item indices are kept in 16 bits.
constexpr uint32_t kMaxItems = 0x7FFF;

// The numbering has to start at 0, because DataBank_RunJob sets step 0 for a new job and keeps -1
// for idle.
enum : int32_t {
    kStepStart = 0,
    kStepWaitRead = 1,
    kStepParse = 2,
    kStepBuildItems = 3,
    kStepInit = 4,
};

void CloseFile(DataBankMgr* m) {
    // The image pointer came from this file's GetData, so it is cleared together with the file.
    // Deleting a null file does nothing, so this also works before one is opened.
    delete m->file;
    m->file = nullptr;
    m->image = nullptr;
    m->imageSize = 0;
}

// Drops whatever the load built, closes the file and marks the bank failed.
int32_t Fail(DataBankMgr* m) {
    DataBankRecord* r = m->record;
    DataBankReleaseItems(r);
    DataBankReleaseObjects(r);
    CloseFile(m);
    r->state = DATA_BANK_FAILED;
    // The job ends with the same result as a successful load; the difference shows only in the
    // bank's state. LoadStart accepts a failed bank, so a later job can try again.
    return DATA_BANK_STEP_BUILT;
}

// Items whose object failed: most often the object heap, which keeps every
// item's data, had no room for a copy.
void ReportFailedItems(const DataBankMgr* m, int32_t failed, int32_t first) {
    // Starts zeroed, so an area size still 0 after the query selects the short message without
    // heap figures.
    PlHeapInfo heap{};
    HyObjectManager_GetHeapInfo(&heap);
    if (heap.areaSize == 0) {
        PlErrorPrintf("[DataBank] bank %d (\"%s.bnk\"): %d item(s) did not build, the first %d (%u bytes); "
                      "the bank is not loaded",
                      m->bank, DataBank_GetName(m->bank), failed, first, m->record->items[first].size);
        return;
    }
    PlErrorPrintf("[DataBank] bank %d (\"%s.bnk\"): %d item(s) did not build, the first %d (%u bytes); "
                  "object heap %u bytes, %u free, largest free block %u; the bank is not loaded",
                  m->bank, DataBank_GetName(m->bank), failed, first, m->record->items[first].size,
                  heap.areaSize, heap.freeBytes, heap.largestFree);
}

int32_t LoadStart(DataBankMgr* m, int32_t bank) {
    // No null check is needed: DataBank_RunJob has already refused numbers past the table, the
    // 16-bit mask rules out negative ones, and the manager exists.
    DataBankRecord* r = DataBankRecordGet(bank);
    m->record = r;
    // A bank that is loaded, loading or being freed is left as it is and the job ends. The
    // reference count is not changed here; DataBank_AddRef does that.
    if (r->state != DATA_BANK_UNLOADED && r->state != DATA_BANK_FAILED) {
        PlDebugPrintf("entry refcount : (%d)%s", r->refCount, DataBankRowStem(bank));
        return DATA_BANK_STEP_DONE;
    }
    r->state = DATA_BANK_LOADING;
    // This is the stem of the variant file, which can differ from the bank's own stem; the log
    // line shows both.
    const char* stem = DataBank_GetName(bank);
    PlDebugPrintf("entry load start: (%d)%s(%s)", r->refCount, DataBankRowStem(bank), stem);
    char name[96];
    std::snprintf(name, sizeof name, "%s.bnk", stem);
    m->file = new PlFile("data+", name);
    // Only starts the read. LoadWaitRead polls it on the following calls.
    m->file->LoadAsync(nullptr, 0, 0);
    m->step = kStepWaitRead;
    return DATA_BANK_STEP_AGAIN;
}

int32_t LoadWaitRead(DataBankMgr* m) {
    if (m->file->IsError() != 0) {
        PlErrorPrintf("[DataBank] cannot read \"%s.bnk\" of bank %d", DataBank_GetName(m->bank),
                      m->bank);
        return Fail(m);
    }
    // While the file is busy the step stays the same, so the next call polls again.
    if (!m->file->IsBusy()) m->step = kStepParse;
    return DATA_BANK_STEP_AGAIN;
}

int32_t LoadParse(DataBankMgr* m) {
    DataBankRecord* r = m->record;
    // The job argument carries two things: the bank in its low 16 bits and the model flag in a bit
    // of its own. Each model built in this load gets this one value.
    m->modelFlag = (m->argument & uint32_t(DATA_BANK_JOB_MODEL_FLAG)) != 0 ? 1 : 0;
    m->image = static_cast<uint8_t*>(m->file->GetData());
    m->imageSize = m->file->GetSize();
    // Zeroed before the first possible failure, so that Fail does not walk over counts that have
    // no arrays behind them.
    r->itemCount = 0;
    r->objectCount = 0;
    // The order matters. The size is tested before the tag is read, and the check comes before the
    // relocation because it expects the image in its stored form.
    if (m->image == nullptr || m->imageSize < PL_CHUNK_HEADER_SIZE ||
        PlChunkGetTag(m->image) != PL_CHUNK_ARCHIVE_TAG ||
        PlChunkArchive::Check(m->image, m->imageSize) == 0 ||  // stored form: no relocated flag
        PlChunkArchive::Relocate(m->image, nullptr, m->imageSize) == 0) {
        PlErrorPrintf("[DataBank] \"%s.bnk\" of bank %d is no bank image", DataBank_GetName(m->bank),
                      m->bank);
        return Fail(m);
    }
    const uint32_t count = PlChunkArchive::GetEntryCount(m->image);
    // Tested before the multiplication below, so the byte count stays far from 32-bit overflow:
    // 32767 items of 16 bytes would be 524272 bytes.
    if (count > kMaxItems) {
        PlErrorPrintf("[DataBank] bank %d has %u items, more than %u", m->bank, count, kMaxItems);
        return Fail(m);
    }
    if (count > 0) {
        r->items = static_cast<DataBankItem*>(PlHeapAlloc(count * uint32_t(sizeof(DataBankItem)), 0));
        if (r->items == nullptr) {
            PlErrorPrintf("[DataBank] no memory for the %u items of bank %d", count, m->bank);
            return Fail(m);
        }
        // Null objects let Fail release a half-built array: the slots not reached yet are skipped.
        for (uint32_t i = 0; i < count; ++i) r->items[i] = DataBankItem{nullptr, 0, 0};
    }
    r->itemCount = int32_t(count);
    m->listCount = PlChunkArchive::GetListCount(m->image);
    m->list = 0;
    m->chunk = 0;
    m->chunkCount = 0;
    m->nextItem = 0;
    m->listFirstItem = 0;
    m->currentTexture = nullptr;
    m->step = kStepBuildItems;
    return DATA_BANK_STEP_AGAIN;
}

// The second pass over the list just built: its texture lists.
void BuildTexLists(DataBankMgr* m) {
    DataBankRecord* r = m->record;
    // Each chunk took exactly one item, empty ones too, so the distance from the list's first item
    // is the chunk number: with a first item of 10, item 13 is chunk 3.
    for (int32_t i = m->listFirstItem; i < m->nextItem; ++i) {
        bool bad = false;
        const uint8_t* chunk =
            DataBankChunkAt(m->image, m->imageSize, m->list, uint32_t(i - m->listFirstItem), &bad);
        // The bad flag can be ignored, since the first pass has already failed the load over such
        // a chunk.
        if (chunk == nullptr || DataBankKindOfTag(PlChunkGetTag(chunk)) != DATA_BANK_KIND_TEX_LIST) {
            continue;
        }
        r->items[i].object = DataBank_BuildTexList(chunk, m->currentTexture);
        r->items[i].kind = DATA_BANK_KIND_TEX_LIST;
    }
}

// Builds chunks of the current list until the list ends or the slice's
// payload reaches 1 MiB; a texture chunk waits while an upload is pending.
// The end of a list (its texture lists built) ends the call.
int32_t LoadBuildItems(DataBankMgr* m) {
    DataBankRecord* r = m->record;
    // Catches an image without lists, which would otherwise ask for the length of list 0.
    if (m->list >= m->listCount) {
        m->step = kStepInit;
        return DATA_BANK_STEP_AGAIN;
    }
    // Also runs again when the first chunk had to wait for an upload. That is harmless, because
    // nextItem has not moved by then.
    if (m->chunk == 0) {
        m->chunkCount = PlChunkArchive::GetListLength(m->image, m->list);
        m->listFirstItem = m->nextItem;
        m->currentTexture = nullptr;
    }
    uint64_t sum = 0;
    while (m->chunk < m->chunkCount) {
        bool bad = false;
        const uint8_t* chunk = DataBankChunkAt(m->image, m->imageSize, m->list, m->chunk, &bad);
        if (bad) {
            PlErrorPrintf("[DataBank] bank %d: chunk %u of list %u lies outside the image", m->bank,
                          m->chunk, m->list);
            return Fail(m);
        }
        const uint32_t tag = chunk != nullptr ? PlChunkGetTag(chunk) : 0;
        // Returns before either counter moves, so the next call meets the same chunk again.
        if (tag == PlChunkTag("HTEX") && HyTexSysIsBusy()) return DATA_BANK_STEP_AGAIN;
        DataBankItem* item = &r->items[m->nextItem];
        if (chunk != nullptr) {
            DataBank_BuildItem(m, chunk, item);
            // Counts one object per model ahead of DataBank_PairObjects. Getters cannot see this
            // early count, because the bank is not ready while it loads.
            if (item->kind == DATA_BANK_KIND_MODEL) ++r->objectCount;
            if (item->kind == DATA_BANK_KIND_TEXTURE) {
                // The last texture of a list wins, and BuildTexLists uses it for all texture lists
                // of that list.
                m->currentTexture = static_cast<HyTexture*>(item->object);
            }
            if (item->kind == DATA_BANK_KIND_SOUND) {
                // The loader is given item 0 of the bank, whatever list the sound is in. If that
                // item is empty or is not raw data, the cast gives null and the loader gets null
                // and 0.
                const auto* first = dynamic_cast<const CBankData*>(r->items[0].object);
                if (g_cueSheetLoader != nullptr) {
                    g_cueSheetLoader(m->bank, first != nullptr ? first->GetData() : nullptr,
                                     first != nullptr ? first->GetDataSize() : 0);
                }
            }
            sum += item->size;
        }
        // Moves on for an empty chunk too, so that item numbers keep matching chunk positions.
        ++m->nextItem;
        ++m->chunk;
        // The sum starts at 0 on each call and is tested after a chunk is built, so a large chunk
        // is never split. Two chunks of 600 KiB end the slice at 1200 KiB. After the last chunk
        // the call goes on to the texture lists.
        if (m->chunk < m->chunkCount && sum >= DATA_BANK_STEP_BYTES) return DATA_BANK_STEP_AGAIN;
    }
    // Must come before the list number moves on, because the second pass reads its chunks through
    // m->list.
    BuildTexLists(m);
    ++m->list;
    m->chunk = 0;
    if (m->list >= m->listCount) m->step = kStepInit;
    return DATA_BANK_STEP_AGAIN;
}

int32_t LoadInit(DataBankMgr* m) {
    DataBankRecord* r = m->record;
    // Waits for pending uploads in mode 0 only, the mode DataBank_Create sets.
    if (HyTexSysIsBusy() && HyTexSysGetMode() == 0) return DATA_BANK_STEP_AGAIN;
    if (!DataBank_PairObjects(r)) {
        PlErrorPrintf("[DataBank] no memory for the objects of bank %d", m->bank);
        return Fail(m);
    }
    // The image is gone from here on, so nothing below may read a chunk.
    CloseFile(m);
    int32_t failed = 0, first = -1;
    for (int32_t i = 0; i < r->itemCount; ++i) {
        const DataBankItem& item = r->items[i];
        // A slot without an object is no failure: an empty chunk, an unknown tag or a texture list
        // without a table passes. Only an object that reports failure counts.
        if (item.kind >= DATA_BANK_KIND_MODEL && item.kind <= DATA_BANK_KIND_SKDB &&
            item.object != nullptr && item.object->IsFailed()) {
            PlDebugPrintf("couldn't init databank (%s,%d)", DataBank_GetName(m->bank), i);
            if (failed++ == 0) first = i;
        }
    }
    if (failed > 0) {
        // Has to run before Fail, which frees the item array the report reads the size from.
        ReportFailedItems(m, failed, first);
        return Fail(m);
    }
    PlDebugPrintf("entry load end: (%d)%s", r->refCount, DataBankRowStem(m->bank));
    // Set last, so Ready hides the bank from the getters until each item has been checked.
    r->state = DATA_BANK_LOADED;
    return DATA_BANK_STEP_BUILT;
}

}  // namespace

void DataBank_SetCueSheetLoader(DataBankCueSheetLoader loader) { g_cueSheetLoader = loader; }

const uint8_t* DataBankChunkAt(const uint8_t* image, uint32_t imageSize, uint32_t list,
                               uint32_t index, bool* bad) {
    *bad = false;
    const auto* chunk = static_cast<const uint8_t*>(PlChunkArchive::GetEntry(image, list, index));
    if (chunk == nullptr) return nullptr;
    // The fixed part of the header must lie inside the image before it can be read below.
    if (chunk < image || uint64_t(chunk - image) + PL_CHUNK_HEADER_SIZE > imageSize) {
        *bad = true;
        return nullptr;
    }
    const uint64_t at = uint64_t(chunk - image);
    const PlChunkHeader h = PlChunkReadHeader(chunk);
    // The sum is made in 64 bits. At offset 100 with a 16-byte header and a data size of
    // 0xFFFFFFF0, a 32-bit sum would wrap to 100 and pass; here it is 4294967396 and is refused.
    if (h.headerSize < PL_CHUNK_HEADER_SIZE || at + h.headerSize + h.dataSize > imageSize) {
        *bad = true;
        return nullptr;
    }
    return chunk;
}

int32_t DataBank_LoadStep(DataBankMgr* m) {
    switch (m->step) {
        case kStepStart:
            m->bank = int32_t(m->argument & 0xFFFF);
            return LoadStart(m, m->bank);
        case kStepWaitRead:
            return LoadWaitRead(m);
        case kStepParse:
            return LoadParse(m);
        case kStepBuildItems:
            return LoadBuildItems(m);
        case kStepInit:
            return LoadInit(m);
        default:
            return DATA_BANK_STEP_DONE;
    }
}
