// Address words: 32-bit words of loaded data that refer to other bytes.
//
// In a file such a word holds an offset from a base the format names (the
// image start, a chunk, a block), with 0 meaning "none". Relocation rewrites
// it in place into a self-relative offset: target address minus the word's
// own address, as a signed 32-bit value. Records then work in place on a
// 64-bit build, and no accessor needs the image base. 0 stays 0 and reads
// as null (a word cannot refer to itself). Un-relocation restores the file
// form bit for bit.
//
// Every check failure prints an error through the debug output, leaves the
// word as it was and answers false. Words are read and written bytewise, so
// they need no alignment.
#pragma once

#include <cstdint>
#include <cstring>

// Turns the file offset in *word (relative to base) into a self-relative
// offset. The word's four bytes must lie in [imageBegin, imageEnd) and its
// target in [imageBegin, imageEnd] (the end itself is accepted: an empty
// range may start there). A word holding 0 is left 0.
bool PlAddrWordRelocate(uint32_t* word, const void* base, const void* imageBegin,
                        const void* imageEnd);

// Turns a relocated word back into its offset from base. Refuses a target
// below base or more than 4 GiB above it. A word holding 0 is left 0.
bool PlAddrWordUnrelocate(uint32_t* word, const void* base);

// Makes a word refer to target (null gives 0), for links made at run time
// (a copy pointing back into its source). Refuses a target more than 2 GiB
// away from the word, and the word itself.
bool PlAddrWordSet(uint32_t* word, const void* target);

// The address a relocated word refers to, or null for 0.
inline void* PlAddrWordTarget(const uint32_t* word) {
    int32_t rel;
    std::memcpy(&rel, word, sizeof rel);
    if (rel == 0) return nullptr;
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(word) + uintptr_t(intptr_t(rel)));
}

// A relocated word read as a typed pointer (null for 0).
template <class T>
T* PlAddrWordGet(const uint32_t* word) {
    return static_cast<T*>(PlAddrWordTarget(word));
}
