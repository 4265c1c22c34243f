// Registry of per-tag chunk handlers: Initializer prepares a chunk after
// loading, Releaser frees what it holds, ClrAdrInfo undoes its address
// fix-ups. Stream operations run a handler over every chunk up to the end
// chunk; chunks whose tag has no handler pass untouched.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class PlChunkUtility;

// A handler function: the chunk, the utility that called it and two words
// passed through from the caller.
using PlChunkFunction = void (*)(void* chunk, PlChunkUtility* utility, uintptr_t a, uintptr_t b);

// Chunk-type record given to PlChunkUtility::Register.
struct PlChunkHandler {
    uint32_t tag;  // PlChunkTag constant
    PlChunkFunction initializer;
    PlChunkFunction releaser;
    PlChunkFunction clrAdrInfo;
    uintptr_t unused[2];
};

class PlChunkUtility : public PlObject {
public:
    static constexpr int kBuckets = 5;

    struct Node {
        Node* prev;
        Node* next;
        uint32_t tag;
        PlChunkFunction initializer;
        PlChunkFunction releaser;
        PlChunkFunction clrAdrInfo;
    };

    // Registers the end chunk's record (no functions).
    PlChunkUtility();
    ~PlChunkUtility() override;

    // 1 when registered (appended to bucket tag % 5), 0 for null or no memory.
    // A tag registered twice: the earlier node wins.
    int Register(const PlChunkHandler* handler);
    // 1 when a node with the tag was removed.
    int Unregister(uint32_t tag);
    // The first node with the tag (buckets 0 to 4, each from its head), with
    // its bucket through the optional out argument.
    Node* Find(uint32_t tag, int* bucket = nullptr) const;

    // 0 for a null chunk, else 1; runs the handler when the tag has one.
    int InitializeChunk(void* chunk, uintptr_t a, uintptr_t b);
    int ReleaseChunk(void* chunk, uintptr_t a, uintptr_t b);
    int ClearChunk(void* chunk, uintptr_t a, uintptr_t b);

    // The same for every chunk from the first up to the end chunk.
    int InitializeStream(void* first, uintptr_t a, uintptr_t b);
    int ReleaseStream(void* first, uintptr_t a, uintptr_t b);
    int ClearStream(void* first, uintptr_t a, uintptr_t b);

    // ClrAdrInfo over the source stream, an overlap-safe move of the whole
    // stream to the destination, then Initializer over the moved stream.
    int MoveStream(void* destination, void* source);

    // Prints the buckets and their records to standard output.
    void Dump() const;

private:
    enum Which { kInit, kRelease, kClear };
    int RunChunk(void* chunk, Which which, uintptr_t a, uintptr_t b);
    int RunStream(void* first, Which which, uintptr_t a, uintptr_t b);

    Node* m_head[kBuckets] = {};
    Node* m_tail[kBuckets] = {};
};
