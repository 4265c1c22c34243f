// The work part of a movie player: hands out work memory to the movie
// middleware from registered framework heaps and plain memory areas, in
// priority order, falling back to the framework heap.
#pragma once

#include <cstdint>

#include "sound/movie/control/ml_sfd_control.h"
#include "sound/movie/work/ml_sfd_work_entries.h"

class PlHeap;

class MlSfdWork : public virtual MlSfdControl {
public:
    MlSfdWork();
    // Reports works still allocated (they are not freed), then unregisters
    // the sources, stopping at the first one still in use.
    ~MlSfdWork() override;
    MlSfdWork(const MlSfdWork&) = delete;
    MlSfdWork& operator=(const MlSfdWork&) = delete;

    // The limit is cut to the heap's area size, the largest piece to the
    // limit, the smallest to the largest. A registered heap is updated and
    // moved to its new place. 1, or 0 for a null heap, a limit or largest
    // piece of 0, or no record.
    int RegistHeap(PlHeap* heap, uint32_t sizeLimit, uint32_t largest, uint32_t smallest,
                   uint32_t priority);
    // 0 with a message while some work lies inside the heap's area, else 1.
    int UnregistHeap(PlHeap* heap);
    // As RegistHeap for a plain area; re-registering an area with a size not
    // above its used amount is refused.
    int RegistMemory(void* address, uint32_t size, uint32_t largest, uint32_t smallest,
                     uint32_t priority);
    int UnregistMemory(void* address);

    // A work of size bytes aligned to alignment (a power of two), or 0.
    virtual void* Alloc(uint32_t size, uint32_t alignment);
    virtual void Free(void* address);
    // 0 when some source serves pieces of that size, else 1; free space is
    // not considered.
    virtual int TooLarge(uint32_t size);

    // The control's work operations.
    int WorkTooLarge(uint32_t size) override { return TooLarge(size); }
    void* WorkAlloc(uint32_t size, uint32_t alignment) override { return Alloc(size, alignment); }
    void WorkFree(void* address) override { Free(address); }

    // Registered sources and works handed out, through the debug print.
    void Dump() const;

    const MlSfdHeapEntry* GetHeapList() const { return m_heaps; }
    const MlSfdMemoryEntry* GetDirectList() const { return m_direct; }
    const MlSfdWorkEntry* GetWorkList() const { return m_works; }

private:
    MlSfdHeapEntry* FindHeap(const PlHeap* heap) const;
    MlSfdMemoryEntry* FindMemory(const void* address) const;
    // True when some work's block lies in [start, start + size).
    bool HasWorkIn(const void* start, uint32_t size) const;
    // The entry's sources; each answers the work's address or null.
    void* AllocDirect(MlSfdWorkEntry* work, uint32_t size, uint32_t alignment);
    void* AllocHeap(MlSfdWorkEntry* work, uint32_t size, uint32_t alignment);
    void* AllocFramework(MlSfdWorkEntry* work, uint32_t size, uint32_t alignment);

    MlSfdHeapEntry* m_heaps = nullptr;
    MlSfdMemoryEntry* m_direct = nullptr;
    MlSfdWorkEntry* m_works = nullptr;
};
