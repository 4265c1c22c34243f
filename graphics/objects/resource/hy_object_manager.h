// The object manager: knows every live resource, keeps the private copies of
// the file data resources are built from, and deletes released resources
// after their countdown of frame ends. One manager, reached through a global
// pointer that the graphics system sets at start-up and clears at shut-down.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/object.h"

class PlHeap;
class HyResource;
struct PlHeapInfo;

// Header of a raw block made by AllocBlock; the payload follows it.
struct HyRawBlockHeader {
    uint32_t tag;          // "TPME"
    uint32_t payloadSize;  // requested size rounded up to 16
    uint32_t headerSize;   // 16
    uint16_t words[2];     // 0, 0
};
static_assert(sizeof(HyRawBlockHeader) == 16, "raw block header is 16 bytes");

class HyObjectManager : public PlObject {
public:
    // Data records come from heap, or from the framework's current heap when
    // heap is null.
    explicit HyObjectManager(PlHeap* heap);
    // Deletes every resource still pending release (whatever its countdown);
    // reports error 20 when resources are still live, and detaches them so
    // that their later deletion does not reach a gone manager.
    ~HyObjectManager() override;

    // At the head of the live list; nothing unless the resource is on no list.
    void Register(HyResource* resource);
    // From the live list to the head of the release list; nothing unless
    // the resource is live.
    void Unregister(HyResource* resource);
    // Counts each pending resource down and deletes those whose countdown
    // goes below 0.
    void ProcessReleases();
    // A resource leaving without the release list (deleted directly): off
    // whatever list it is on, and no longer counted.
    void Forget(HyResource* resource);

    // The private copy of a data record of size bytes: a model-library chunk
    // file ("QKIF") up to and including its end chunk, any other record
    // {tag, payload size, header size} for payload plus header bytes. Null
    // (error 21) when that length is not inside size or the allocation fails.
    void* CopyData(const void* data, size_t size);
    // A raw block: 16-byte "TPME" header and a payload of size rounded up to
    // 16. Null on failure (error 21).
    void* AllocBlock(uint32_t size);
    void FreeData(void* record);
    // Moves data records of the manager's heap down, telling their owners;
    // model-library chunk files, fixed up in place, never move. Nothing
    // without a heap of its own.
    void Compact();
    // The compaction's two callbacks: whether the block at oldData may move
    // (the heap's flags), and the move done.
    uint32_t NotifyData(void* oldData, void* newData);
    void RelocateData(void* oldData, void* newData);

    PlHeap* GetHeap() const { return m_heap; }
    HyResource* GetLiveHead() const { return m_live; }
    HyResource* GetReleaseHead() const { return m_released; }
    uint64_t GetObjectCount() const { return m_count; }
    int32_t GetCompactionRequest() const { return m_compactRequest; }
    void SetCompactionRequest(int32_t request) { m_compactRequest = request; }

    void* Alloc(uint32_t size);
    void Free(void* block);

private:
    HyResource* FindOwner(const void* record) const;
    static void Unlink(HyResource** head, HyResource* resource);
    static void PushFront(HyResource** head, HyResource* resource);

    PlHeap* m_heap = nullptr;
    HyResource* m_live = nullptr;
    HyResource* m_released = nullptr;
    int32_t m_compactRequest = 0;
    uint64_t m_count = 0;
};

// The manager, null while there is none.
HyObjectManager* HyObjectManager_Get();

// Forgets the manager without deleting anything; 1.
int HyObjectManager_Reset();
// Creates the manager over heap (or none); 0 when one exists (error 18) or
// the allocation fails (error 16); 1.
int HyObjectManager_Create(PlHeap* heap);
// Deletes the manager; 0 without one (error 19); 1.
int HyObjectManager_Destroy();
// 1 when no manager exists; else error 17 and 0.
int HyObjectManager_CheckAbsent();
// The frame step: releases, then a requested compaction; 0 without a manager.
int HyObjectManager_Frame();
void HyObjectManager_RequestCompaction();
uint32_t HyObjectManager_CountLive();
uint32_t HyObjectManager_CountPending();
PlHeap* HyObjectManager_GetHeap();
// The manager heap's statistics, zeros when it has no heap; 0 without a
// manager, else 1.
int HyObjectManager_GetHeapInfo(PlHeapInfo* info);
// Plain blocks from the manager's heap (or the framework's current heap);
// null without a manager.
void* HyObjectManager_Alloc(uint32_t size);
void HyObjectManager_Free(void* block);
