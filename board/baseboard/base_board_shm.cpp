// Base-board shared memory: allocation (driver- or library-managed) and
// access through the window of the driver node.
#include <cstring>
#include <new>

#include "board/baseboard/base_board.h"
#include "board/baseboard/base_board_state.h"
#include "platform/lbb_device.h"

namespace {

// Hands out base-board shared memory by offset and moves bytes through the driver node. With
// g_bc.driverShm set the driver allocates; otherwise a first-fit list of blocks hanging from
// g_bc.sentinel does, and BcShmListCreate must have built it first. The list functions do not
// lock: bcShmAlloc and bcShmFree hold g_bcShmMutex around them, and WindowAccess takes the same
// mutex for each transfer.
constexpr uint32_t kFirstOffset = 0x1000;
// The pool runs from 0x1000 up to 0x80000, so offset 0 is never handed out and can stand for
// failure.
constexpr uint32_t kPoolSize = 0x7F000;

// Walks the circular list in address order and takes the first free block that is large enough,
// splitting off what is left over.
uint32_t ListAlloc(uint32_t size) {
    BcShmBlock* sentinel = g_bc.sentinel;
    if (sentinel == nullptr) return 0;
    // Adds at least one byte and rounds up to 16, so offsets stay multiples of 16: 15 needs 16, 16
    // needs 32 and 512 needs 528.
    const uint32_t need = (size + 1 + 15) & ~15u;
    for (BcShmBlock* b = sentinel->next; b != sentinel; b = b->next) {
        if (b->used || b->size < need) continue;
        if (b->size > need) {
            auto* rest =
                new (std::nothrow) BcShmBlock{b->next, b, false, b->offset + need, b->size - need};
            // Nothing has been changed yet, so the list stays whole when the new node cannot be
            // allocated.
            if (rest == nullptr) return 0;
            // Has to come before b->next changes, as it reaches the old neighbour through it.
            b->next->previous = rest;
            b->next = rest;
            b->size = need;
        }
        b->used = true;
        return b->offset;
    }
    return 0;
}

void Unlink(BcShmBlock* b) {
    b->previous->next = b->next;
    b->next->previous = b->previous;
    delete b;
}

// Accepts only the exact offset of a used block; an unknown or already freed one returns 0.
// Merging with free neighbours on both sides keeps two free blocks from ever lying side by side.
int ListFree(uint32_t offset) {
    BcShmBlock* sentinel = g_bc.sentinel;
    if (sentinel == nullptr) return 0;
    for (BcShmBlock* b = sentinel->next; b != sentinel; b = b->next) {
        if (!b->used || b->offset != offset) continue;
        b->used = false;
        BcShmBlock* next = b->next;
        if (next != sentinel && !next->used) {
            b->size += next->size;
            Unlink(next);
        }
        BcShmBlock* previous = b->previous;
        if (previous != sentinel && !previous->used) {
            previous->size += b->size;
            // Deletes b, so the merge with the next block has to be done before this.
            Unlink(b);
        }
        return 1;
    }
    return 0;
}

// Reads when read is given, else writes. Returns the number of bytes moved, which may be short, so
// callers compare it with the length they asked for.
int32_t WindowAccess(uint32_t offset, void* read, const void* write, uint32_t length) {
    if (g_bc.fd < 0 || (read == nullptr && write == nullptr && length != 0)) return BC_ERR_DRIVER;
    // Seek and transfer share one lock because the position belongs to the node; another thread's
    // seek in between would redirect the transfer.
    std::lock_guard<std::mutex> lock(g_bcShmMutex);
    if (LbbIoctl(g_bc.fd, LBB_IOC_SEEK, offset) != 0) return BC_ERR_DRIVER;
    int64_t n = read != nullptr ? LbbRead(g_bc.fd, read, length) : LbbWrite(g_bc.fd, write, length);
    return n < 0 ? BC_ERR_DRIVER : int32_t(n);
}

}  // namespace

bool BcShmListCreate() {
    BcShmListDestroy();
    auto* sentinel = new (std::nothrow) BcShmBlock{nullptr, nullptr, true, 0, 0};
    auto* pool = new (std::nothrow) BcShmBlock{nullptr, nullptr, false, kFirstOffset, kPoolSize};
    if (sentinel == nullptr || pool == nullptr) {
        // Either pointer may be null here, and deleting null does nothing.
        delete sentinel;
        delete pool;
        return false;
    }
    // With two nodes each is both neighbours of the other, which closes the circle.
    sentinel->next = sentinel->previous = pool;
    pool->next = pool->previous = sentinel;
    g_bc.sentinel = sentinel;
    return true;
}

void BcShmListDestroy() {
    BcShmBlock* sentinel = g_bc.sentinel;
    if (sentinel == nullptr) return;
    // The sentinel marks the end of the circle, so it is deleted only after the loop.
    for (BcShmBlock* b = sentinel->next; b != sentinel;) {
        BcShmBlock* next = b->next;
        delete b;
        b = next;
    }
    delete sentinel;
    g_bc.sentinel = nullptr;
}

uint32_t bcShmAlloc(uint32_t size) {
    if (size == 0 || size > BC_SHM_ALLOC_LIMIT || g_bc.fd < 0) return 0;
    std::lock_guard<std::mutex> lock(g_bcShmMutex);
    if (!g_bc.driverShm) return ListAlloc(size);
    // The driver takes the size and returns the offset in the same word.
    uint32_t word = size;
    if (LbbIoctl(g_bc.fd, LBB_IOC_SHM_ALLOC, reinterpret_cast<uintptr_t>(&word)) != 0) return 0;
    return word;
}

int bcShmFree(uint32_t offset) {
    if (offset == 0 || g_bc.fd < 0) return 0;
    std::lock_guard<std::mutex> lock(g_bcShmMutex);
    if (!g_bc.driverShm) return ListFree(offset);
    uint32_t word = offset;
    return LbbIoctl(g_bc.fd, LBB_IOC_SHM_FREE, reinterpret_cast<uintptr_t>(&word)) == 0 ? 1 : 0;
}

int32_t bcShmRead(uint32_t offset, void* destination, uint32_t length) {
    if (destination == nullptr && length != 0) return BC_ERR_ARGUMENT;
    return WindowAccess(offset, destination, nullptr, length);
}

int32_t bcShmWrite(uint32_t offset, const void* source, uint32_t length) {
    if (source == nullptr && length != 0) return BC_ERR_ARGUMENT;
    return WindowAccess(offset, nullptr, source, length);
}

// A failed read returns 0, the same as a stored zero; use bcShmRead where the difference matters.
int32_t bcShmRead32(uint32_t offset) {
    int32_t v = 0;
    bcShmRead(offset, &v, 4);
    return v;
}

int32_t bcShmRead16(uint32_t offset) {
    // The signed type extends the sign: a stored 0xFFFF returns -1. bcShmRead8 does the same with
    // 0xFF.
    int16_t v = 0;
    bcShmRead(offset, &v, 2);
    return v;
}

int32_t bcShmRead8(uint32_t offset) {
    int8_t v = 0;
    bcShmRead(offset, &v, 1);
    return v;
}

// These return the byte count, so success is 4, 2 or 1 and not 0.
int32_t bcShmWrite32(uint32_t offset, uint32_t value) { return bcShmWrite(offset, &value, 4); }
int32_t bcShmWrite16(uint32_t offset, uint16_t value) { return bcShmWrite(offset, &value, 2); }
int32_t bcShmWrite8(uint32_t offset, uint8_t value) { return bcShmWrite(offset, &value, 1); }
