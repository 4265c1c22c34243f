// The one address reservation: an anonymous mapping with a framework heap
// over it that hands out the areas.
#include "framework/memory/address_reservation.h"

#include <sys/mman.h>
#include <unistd.h>

#include <mutex>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"

namespace {

// Must stay a power of two, because the rounding below uses kPage - 1 as a bit mask.
constexpr uint32_t kPage = 4096;
constexpr uint64_t kSmallest = uint64_t(256) << 20;

struct Reservation {
    std::mutex lock;
    uint8_t* base = nullptr;
    uint64_t size = 0;
    PlHeap* heap = nullptr;
};

// The object is created on first use, and C++ guarantees that this happens once even when several
// threads arrive together.
Reservation& Get() {
    static Reservation r;
    return r;
}

// Failure is reported as MAP_FAILED, not null, so callers must compare against that.
void* Map(uint64_t size) {
    return mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                -1, 0);
}

// The caller must hold r.lock. PlReservationAlloc calls this instead of PlReservationStart because
// std::mutex cannot be locked twice by the same thread.
bool StartLocked(Reservation& r, uint64_t size) {
    if (r.base != nullptr) return true;
    // Rounds down to whole pages: 10000 becomes 8192, and 4095 becomes 0, which is refused below.
    size &= ~uint64_t(kPage - 1);
    if (size == 0 || size > PL_RESERVATION_MAX) {
        PlErrorPrintf("PlReservationStart: size %llu outside 1 page .. 2 GiB",
                      static_cast<unsigned long long>(size));
        return false;
    }
    // Where the system limits address space or counts reserved memory
    // strictly, a smaller range still serves.
    void* p = Map(size);
    // Halves down to 256 MiB at the lowest: 2 GiB may shrink to 1 GiB, 512 MiB and 256 MiB. A
    // request below 512 MiB gets a single attempt.
    while (p == MAP_FAILED && size / 2 >= kSmallest) {
        size /= 2;
        p = Map(size);
    }
    if (p == MAP_FAILED) {
        PlErrorPrintf("PlReservationStart: cannot reserve %llu bytes",
                      static_cast<unsigned long long>(size));
        return false;
    }
    PlHeap* heap = new PlHeap(p, uint32_t(size), kPage);
    if (heap->IsFailed()) {
        delete heap;
        munmap(p, size);
        PlErrorPrintf("PlReservationStart: no heap over the reservation");
        return false;
    }
    // The fields are filled only once both mapping and heap exist, so after a failure base is
    // still null and a later call tries again.
    r.base = static_cast<uint8_t*>(p);
    r.size = size;
    r.heap = heap;
    return true;
}

// Gives the whole pages inside [p, p + size) back to the system; they read
// as zeros when touched again.
void ReturnPages(void* p, uint64_t size) {
    // The start is rounded up and the end down, so bytes of neighbouring blocks are never dropped.
    // For p = 0x1010 and size 0x3000, the range is 0x2000 to 0x4000; an area without a whole page
    // gives nothing back.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~uintptr_t(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + size) & ~uintptr_t(kPage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace

bool PlReservationStart(uint64_t size) {
    Reservation& r = Get();
    std::lock_guard<std::mutex> hold(r.lock);
    return StartLocked(r, size);
}

void* PlReservationAlloc(uint64_t size, uint32_t alignment) {
    Reservation& r = Get();
    std::lock_guard<std::mutex> hold(r.lock);
    // The test with alignment - 1 accepts only powers of two: 64 & 63 is 0, while 48 & 47 is 32.
    // The value is not passed on, because the heap is built with 4096, a multiple of every
    // accepted alignment.
    if (alignment == 0 || alignment > kPage || (alignment & (alignment - 1)) != 0) {
        PlErrorPrintf("PlReservationAlloc: bad alignment %u", alignment);
        return nullptr;
    }
    if (!StartLocked(r, PL_RESERVATION_MAX)) return nullptr;
    // Compared in 64 bits before narrowing; otherwise a size of 4 GiB + 16 would turn into a
    // request for 16 bytes.
    void* area = size <= r.size ? r.heap->Alloc(uint32_t(size), 0) : nullptr;
    if (area == nullptr) {
        PlErrorPrintf("PlReservationAlloc: no room for %llu bytes",
                      static_cast<unsigned long long>(size));
    }
    return area;
}

void PlReservationFree(void* area) {
    if (area == nullptr) return;
    Reservation& r = Get();
    std::lock_guard<std::mutex> hold(r.lock);
    const uint8_t* p = static_cast<const uint8_t*>(area);
    // The range tests come first, so the block kind is looked up only for addresses inside the
    // reservation.
    if (r.base == nullptr || p < r.base || p >= r.base + r.size ||
        PlHeapGetBlockKind(area, 0) != PL_HEAP_BLOCK_USED) {
        PlErrorPrintf("PlReservationFree: %p is no area of the reservation", area);
        return;
    }
    // Done while the block is still in use: after Free the memory belongs to the heap, and
    // dropping pages then could wipe what it keeps there.
    ReturnPages(area, PlHeapGetSize(area, 0));
    r.heap->Free(area, 0);
}

bool PlReservationContains(const void* p, uint64_t size) {
    Reservation& r = Get();
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t base = reinterpret_cast<uintptr_t>(r.base);
    // Works with the offset from base instead of adding size to the address, so a huge size cannot
    // wrap around and pass.
    return r.base != nullptr && at >= base && at - base <= r.size && size <= r.size - (at - base);
}

void* PlReservationBase() { return Get().base; }

uint64_t PlReservationSize() { return Get().size; }
