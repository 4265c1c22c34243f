/*
 * Converts the words named by an offset list between block offsets and address words, in either
 * direction. Each direction decodes the list twice with different visitors: the first pass only
 * checks, the second rewrites. The decoder refuses a word named twice, so no word is converted a
 * second time within a call.
 */
#include "framework/chunk/offset_list.h"

#include <cstdint>

#include "framework/core/address_word.h"
#include "framework/core/debug.h"

namespace {

using ull = unsigned long long;

uint32_t* WordAt(void* block, uint64_t offset) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block) + offset);
}

// Testing the offset first keeps the subtraction from wrapping. In a block of 16 bytes the word at
// 12 passes and the one at 16 fails.
bool WordInside(uint64_t offset, size_t blockBytes, const char* who) {
    if (offset <= blockBytes && blockBytes - offset >= 4) return true;
    PlErrorPrintf("%s: offset list names the word at %llu, outside its block of %zu bytes.", who,
                  ull(offset), blockBytes);
    return false;
}

// Address words reach 2 GiB either way.
bool BlockReachable(size_t blockBytes, const char* who) {
    if (blockBytes <= size_t(INT32_MAX)) return true;
    PlErrorPrintf("%s: block of %zu bytes is beyond the reach of address words.", who, blockBytes);
    return false;
}

}  // namespace

int PlApplyOffsetList(void* block, const void* list, size_t blockBytes, size_t listBytes) {
    if (block == nullptr || list == nullptr) return 0;
    const char* who = "PlApplyOffsetList";
    if (!BlockReachable(blockBytes, who)) return 0;
    uint8_t* begin = static_cast<uint8_t*>(block);
    // Check every word and its offset before changing any.
    const bool ok = PlOffsetListDecode(list, listBytes, who, [&](uint64_t at) {
        if (!WordInside(at, blockBytes, who)) return false;
        uint32_t value;
        std::memcpy(&value, begin + at, sizeof value);
        if (value == 0) return true;
        // An offset equal to the block size is allowed and points just past the end. A word
        // holding its own offset is refused: at 8 with value 8 the distance would be 0, which
        // means null.
        if (value > blockBytes || value == at) {
            PlErrorPrintf("%s: word at %llu holds offset %u, outside its block of %zu bytes.", who,
                          ull(at), value, blockBytes);
            return false;
        }
        return true;
    });
    if (!ok) return 0;
    // The result can be dropped, as the first pass has already decoded the same list and accepted
    // every word.
    PlOffsetListDecode(list, listBytes, who, [&](uint64_t at) {
        return PlAddrWordRelocate(WordAt(block, at), begin, begin, begin + blockBytes);
    });
    return 1;
}

int PlUnapplyOffsetList(void* block, const void* list, size_t blockBytes, size_t listBytes) {
    if (block == nullptr || list == nullptr) return 0;
    const char* who = "PlUnapplyOffsetList";
    if (!BlockReachable(blockBytes, who)) return 0;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(block);
    const bool ok = PlOffsetListDecode(list, listBytes, who, [&](uint64_t at) {
        if (!WordInside(at, blockBytes, who)) return false;
        const uintptr_t target = reinterpret_cast<uintptr_t>(PlAddrWordTarget(WordAt(block, at)));
        // A target at the block's very start is refused because its offset would be 0, the stored
        // form of null. In a block of 64 bytes, offsets 1 to 64 pass.
        if (target == 0 || (target > begin && target - begin <= blockBytes)) return true;
        PlErrorPrintf("%s: word at %llu points outside its block of %zu bytes.", who, ull(at),
                      blockBytes);
        return false;
    });
    if (!ok) return 0;
    PlOffsetListDecode(list, listBytes, who, [&](uint64_t at) {
        return PlAddrWordUnrelocate(WordAt(block, at), block);
    });
    return 1;
}
