// The object manager: lists, deferred releases, data records and compaction.
#include "graphics/objects/resource/hy_object_manager.h"

#include <cstring>
#include <initializer_list>

#include "framework/memory/heap.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/objects/resource/hy_resource.h"
#include "graphics/objects/system/hy_error.h"

namespace {

constexpr uint32_t kRawTag = PlMakeTag("TPME");
constexpr uint32_t kChunkFileTag = PlMakeTag("QKIF");
constexpr uint32_t kRecordHeaderBytes = 12;  // tag, payload size, header size

// Heap compaction flags: keep going, with or without the move bit.
constexpr uint32_t kMove = 1 | PL_HEAP_COMPACT_MOVE;
// The same keep-going bit as kMove without the move bit, so one immovable block does not end the
// compaction.
constexpr uint32_t kStay = 1 | 8;

uint32_t Word(const void* data, int index) {
    uint32_t w;
    // Copied bytewise, so the record need not be aligned to 4 bytes.
    std::memcpy(&w, static_cast<const uint8_t*>(data) + 4 * index, sizeof w);
    return w;
}

// The bytes of a data record inside size, or 0 when its framing leaves it.
size_t RecordLength(const void* data, size_t size) {
    if (data == nullptr || size < kRecordHeaderBytes) return 0;
    if (Word(data, 0) == kChunkFileTag) return qvModelFileLength(data, size);
    // Added in 64 bits so that large header fields cannot wrap to a small length. A payload of 32
    // with a header of 12 gives 44, accepted only when size is at least 44.
    const uint64_t length = uint64_t(Word(data, 1)) + Word(data, 2);
    return length >= kRecordHeaderBytes && length <= size ? size_t(length) : 0;
}

// Heap callback asked before a block moves. Without a manager nobody could update the owner's
// pointer, so the block stays.
uint32_t TestMove(void* block, void* target, void*) {
    HyObjectManager* manager = HyObjectManager_Get();
    return manager != nullptr ? manager->NotifyData(block, target) : kStay;
}

void DoneMove(void* oldBlock, void* newBlock, void*) {
    HyObjectManager* manager = HyObjectManager_Get();
    if (manager != nullptr) manager->RelocateData(oldBlock, newBlock);
}

}  // namespace

HyObjectManager::HyObjectManager(PlHeap* heap) : m_heap(heap) { m_tag = PlMakeTag("HOMN"); }

// Runs release passes until the list is empty, however long the countdowns are. Resources still
// live are reported and detached but not deleted; clearing their manager pointer keeps them from
// calling back into this object.
HyObjectManager::~HyObjectManager() {
    while (m_released != nullptr) ProcessReleases();
    if (m_live != nullptr || m_count != 0) HyErrorHook(3, HY_ERR_CONTAINERS_REMAINING);
    for (HyResource* r = m_live; r != nullptr;) {
        HyResource* next = r->m_next;
        r->m_prev = r->m_next = nullptr;
        r->m_listState = HY_LIST_NONE;
        r->m_manager = nullptr;
        r = next;
    }
    m_live = nullptr;
}

// A resource without a predecessor is taken to be the head, so the caller must pass the list that
// really holds it.
void HyObjectManager::Unlink(HyResource** head, HyResource* r) {
    if (r->m_prev != nullptr) {
        r->m_prev->m_next = r->m_next;
    } else {
        *head = r->m_next;
    }
    if (r->m_next != nullptr) r->m_next->m_prev = r->m_prev;
    r->m_prev = r->m_next = nullptr;
}

void HyObjectManager::PushFront(HyResource** head, HyResource* r) {
    r->m_prev = nullptr;
    r->m_next = *head;
    if (*head != nullptr) (*head)->m_prev = r;
    *head = r;
}

void HyObjectManager::Register(HyResource* r) {
    // The list state guards against a second registration, which would corrupt the links and count
    // the resource twice.
    if (r == nullptr || r->m_listState != HY_LIST_NONE) return;
    PushFront(&m_live, r);
    r->m_listState = HY_LIST_LIVE;
    m_count++;
}

// Moves a live resource to the release list, where ProcessReleases deletes it later. m_count is
// unchanged, as it covers both lists until Forget.
void HyObjectManager::Unregister(HyResource* r) {
    if (r == nullptr || r->m_listState != HY_LIST_LIVE) return;
    Unlink(&m_live, r);
    PushFront(&m_released, r);
    r->m_listState = HY_LIST_RELEASE;
}

void HyObjectManager::Forget(HyResource* r) {
    if (r == nullptr || r->m_listState == HY_LIST_NONE) return;
    Unlink(r->m_listState == HY_LIST_LIVE ? &m_live : &m_released, r);
    r->m_listState = HY_LIST_NONE;
    m_count--;
}

void HyObjectManager::ProcessReleases() {
    for (HyResource* r = m_released; r != nullptr;) {
        // Saved first because r may be deleted below.
        HyResource* next = r->m_next;
        // A countdown of 0 is deleted in the first pass, and one of 2 in the third, after going
        // through 1, 0 and -1.
        if (--r->m_countdown < 0) {
            // Off the list and uncounted before the destructor runs, so that
            // it finds nothing left to unlink.
            Forget(r);
            delete r;
        }
        r = next;
    }
}

void* HyObjectManager::Alloc(uint32_t size) {
    return m_heap != nullptr ? m_heap->Alloc(size, 0) : PlHeapAlloc(size, 0);
}

void HyObjectManager::Free(void* block) {
    if (block == nullptr) return;
    // Must make the same choice as Alloc, so that a block returns to the heap it came from.
    if (m_heap != nullptr) {
        m_heap->Free(block, 0);
    } else {
        PlHeapFree(block, 0);
    }
}

void* HyObjectManager::CopyData(const void* data, size_t size) {
    const size_t length = RecordLength(data, size);
    // Only the length given by the record's own framing is copied, so trailing bytes in size are
    // dropped. A badly framed record has length 0 and ends in the same error as a failed
    // allocation.
    void* copy = length != 0 && length <= UINT32_MAX ? Alloc(uint32_t(length)) : nullptr;
    if (copy == nullptr) {
        HyErrorHook(3, HY_ERR_CONTAINER_ALLOC_FAILED);
        return nullptr;
    }
    std::memcpy(copy, data, length);
    return copy;
}

void* HyObjectManager::AllocBlock(uint32_t size) {
    // Rounds the payload up to a multiple of 16: 20 becomes 32, 32 stays, 0 stays 0. The 64-bit
    // sum keeps sizes near the 32-bit limit from wrapping before the check below.
    const uint64_t payload = (uint64_t(size) + 15) & ~uint64_t(15);
    const uint64_t total = payload + sizeof(HyRawBlockHeader);
    void* block = total <= UINT32_MAX ? Alloc(uint32_t(total)) : nullptr;
    if (block == nullptr) {
        HyErrorHook(3, HY_ERR_CONTAINER_ALLOC_FAILED);
        return nullptr;
    }
    // Only the header is written; the payload is left uninitialised. Its fields follow the framing
    // RecordLength reads: tag, payload size, header size.
    const HyRawBlockHeader header = {kRawTag, uint32_t(payload), sizeof(HyRawBlockHeader), {0, 0}};
    std::memcpy(block, &header, sizeof header);
    return block;
}

void HyObjectManager::FreeData(void* record) { Free(record); }

HyResource* HyObjectManager::FindOwner(const void* record) const {
    // Released resources are searched too, since they hold their data until deleted and it may
    // still move. This is a linear search, run for each block the heap asks about.
    for (HyResource* head : {m_live, m_released}) {
        for (HyResource* r = head; r != nullptr; r = r->m_next) {
            if (r->m_data == record) return r;
        }
    }
    return nullptr;
}

void HyObjectManager::Compact() {
    // Applies only to a heap given at construction; the default heap is not compacted here. For
    // each block TestMove decides, and DoneMove follows a move.
    if (m_heap != nullptr) m_heap->Compact(TestMove, DoneMove, nullptr, 0);
}

uint32_t HyObjectManager::NotifyData(void* oldData, void* newData) {
    HyResource* owner = FindOwner(oldData);
    // Blocks without an owner stay, as no pointer could be corrected, and so do model chunk files.
    if (owner == nullptr || Word(oldData, 0) == kChunkFileTag) return kStay;
    // Tells the owner while the data is still at the old address; m_data changes only in
    // RelocateData.
    owner->DataMoving(oldData, newData);
    return kMove;
}

void HyObjectManager::RelocateData(void* oldData, void* newData) {
    HyResource* owner = FindOwner(oldData);
    if (owner == nullptr) {
        HyErrorHook(4, HY_ERR_UNEXPECTED);
        return;
    }
    owner->DataMoved(oldData, newData);
    // Set after DataMoved, so during that call m_data still holds the old address. FindOwner
    // relies on m_data, so the next compaction needs this update to find the owner.
    owner->m_data = newData;
}
