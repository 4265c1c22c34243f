/*
 * Converts 32-bit reference words between an offset from a named base and an offset from the
 * word's own address. Relocate and Unrelocate are inverses, while Set writes the self-relative
 * form directly; Relocate and Set share SelfRelative for the range check. Nothing in a word
 * records which form it holds, so callers must keep track: relocating a word twice would read its
 * self-relative value as a base offset.
 */
#include "framework/core/address_word.h"

#include "framework/core/debug.h"

namespace {

uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

uint32_t Load(const uint32_t* word) {
    uint32_t value;
    std::memcpy(&value, word, sizeof value);
    return value;
}

void Store(uint32_t* word, uint32_t value) { std::memcpy(word, &value, sizeof value); }

// The self-relative form of target seen from word, when it fits in 32 bits
// and is not 0 (which reads as null).
bool SelfRelative(const uint32_t* word, uintptr_t target, uint32_t* out) {
    // The unsigned difference wraps for a target below the word and reads as negative: word at
    // 0x1010, target 0x1000 gives -16, stored as 0xFFFFFFF0.
    const int64_t rel = int64_t(target - Addr(word));
    if (rel == 0 || rel < INT32_MIN || rel > INT32_MAX) return false;
    *out = uint32_t(int32_t(rel));
    return true;
}

}  // namespace

bool PlAddrWordRelocate(uint32_t* word, const void* base, const void* imageBegin,
                        const void* imageEnd) {
    const uintptr_t begin = Addr(imageBegin), end = Addr(imageEnd), at = Addr(word);
    // at > end is tested before end - at, which would otherwise wrap to a huge size.
    if (end < begin || at < begin || at > end || end - at < sizeof(uint32_t)) {
        PlErrorPrintf("PlAddrWordRelocate: word %p outside image %p..%p", static_cast<void*>(word),
                      imageBegin, imageEnd);
        return false;
    }
    const uint32_t offset = Load(word);
    if (offset == 0) return true;
    const uintptr_t target = Addr(base) + offset;
    // A sum below the base means the addition wrapped.
    if (target < Addr(base) || target < begin || target > end) {
        PlErrorPrintf("PlAddrWordRelocate: offset %#x of word %p leaves image %p..%p", offset,
                      static_cast<void*>(word), imageBegin, imageEnd);
        return false;
    }
    uint32_t rel;
    if (!SelfRelative(word, target, &rel)) {
        PlErrorPrintf("PlAddrWordRelocate: offset %#x of word %p not reachable self-relative",
                      offset, static_cast<void*>(word));
        return false;
    }
    Store(word, rel);
    return true;
}

bool PlAddrWordUnrelocate(uint32_t* word, const void* base) {
    if (Load(word) == 0) return true;
    const uintptr_t target = Addr(PlAddrWordTarget(word));
    // A target equal to the base would be stored as 0 and turn into null. Base 0x1000 and target
    // 0x1040 store 0x40.
    if (target < Addr(base) || target - Addr(base) > UINT32_MAX || target == Addr(base)) {
        PlErrorPrintf("PlAddrWordUnrelocate: target of word %p not above base %p",
                      static_cast<void*>(word), base);
        return false;
    }
    Store(word, uint32_t(target - Addr(base)));
    return true;
}

bool PlAddrWordSet(uint32_t* word, const void* target) {
    if (target == nullptr) {
        Store(word, 0);
        return true;
    }
    uint32_t rel;
    if (!SelfRelative(word, Addr(target), &rel)) {
        PlErrorPrintf("PlAddrWordSet: target %p not reachable self-relative from word %p", target,
                      static_cast<void*>(word));
        return false;
    }
    Store(word, rel);
    return true;
}
