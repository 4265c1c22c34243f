/*
 * Keeps chunk handlers in five doubly linked buckets and runs one of their three functions on a
 * single chunk or along a stream. The public chunk and stream calls pass a selector to RunChunk or
 * RunStream, and the stream walk calls RunChunk for each chunk, so the tag lookup happens in one
 * place. MoveStream combines the clear and initialize walks around a memory move. The utility owns
 * its nodes and frees them in its destructor.
 */
#include "framework/chunk/chunk_utility.h"

#include <cstdio>

#include "framework/chunk/chunk.h"
#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "framework/memory/mem_util.h"

// The end record has no functions, so it makes the end tag known without giving it any action. A
// constructor cannot return a failure, so it is left in the status flags.
PlChunkUtility::PlChunkUtility() {
    const PlChunkHandler end = {PL_CHUNK_TAG_END, nullptr, nullptr, nullptr, {0, 0}};
    if (!Register(&end)) m_status |= PL_STATUS_FAILED;
}

PlChunkUtility::~PlChunkUtility() {
    for (int i = 0; i < kBuckets; ++i) {
        Node* n = m_head[i];
        while (n != nullptr) {
            Node* next = n->next;
            PlHeapFree(n, 0);
            n = next;
        }
        m_head[i] = m_tail[i] = nullptr;
    }
}

// Copies the tag and functions into a node of its own, so the caller's record may be a local, as
// the constructor's is. Adding at the tail is what lets the earlier of two equal tags win, since
// Find starts at the head.
int PlChunkUtility::Register(const PlChunkHandler* handler) {
    if (handler == nullptr) return 0;
    Node* n = static_cast<Node*>(PlHeapAlloc(sizeof(Node), 0));
    if (n == nullptr) {
        PlErrorPrintf("PlChunkUtility::Register: no memory for handler %08x.", handler->tag);
        return 0;
    }
    const int bucket = int(handler->tag % kBuckets);
    *n = Node{m_tail[bucket], nullptr, handler->tag, handler->initializer, handler->releaser,
              handler->clrAdrInfo};
    if (m_tail[bucket] != nullptr) {
        m_tail[bucket]->next = n;
    } else {
        m_head[bucket] = n;
    }
    m_tail[bucket] = n;
    return 1;
}

// Removes just the first match; if the tag was registered twice, the later node takes over from
// then on.
int PlChunkUtility::Unregister(uint32_t tag) {
    int bucket = 0;
    Node* n = Find(tag, &bucket);
    // An end node has no neighbour on one side, so the bucket's head or tail is updated in its
    // place; a sole node leaves both null.
    if (n == nullptr) return 0;
    (n->prev != nullptr ? n->prev->next : m_head[bucket]) = n->next;
    (n->next != nullptr ? n->next->prev : m_tail[bucket]) = n->prev;
    PlHeapFree(n, 0);
    return 1;
}

PlChunkUtility::Node* PlChunkUtility::Find(uint32_t tag, int* bucket) const {
    for (int i = 0; i < kBuckets; ++i) {
        for (Node* n = m_head[i]; n != nullptr; n = n->next) {
            if (n->tag != tag) continue;
            if (bucket != nullptr) *bucket = i;
            return n;
        }
    }
    return nullptr;
}

// A tag with no node, or a node without the chosen function, still counts as success. Handlers
// return nothing, so a failure inside one does not show in the result.
int PlChunkUtility::RunChunk(void* chunk, Which which, uintptr_t a, uintptr_t b) {
    if (chunk == nullptr) return 0;
    const Node* n = Find(PlChunkGetTag(chunk));
    if (n == nullptr) return 1;
    PlChunkFunction f = which == kInit ? n->initializer
                        : which == kRelease ? n->releaser
                                            : n->clrAdrInfo;
    if (f != nullptr) f(chunk, this, a, b);
    return 1;
}

int PlChunkUtility::RunStream(void* first, Which which, uintptr_t a, uintptr_t b) {
    if (first == nullptr) return 0;
    // The step to the next chunk is worked out after the handler has run, so a handler must leave
    // the chunk's memory readable and its sizes unchanged, even when releasing.
    for (uint8_t* c = static_cast<uint8_t*>(first); !PlChunkIsEnd(c); c += PlChunkSize(c)) {
        if (PlChunkReadHeader(c).headerSize < PL_CHUNK_HEADER_SIZE) {
            PlErrorPrintf("PlChunkUtility: chunk %08x at %p has header size below 16; stream "
                          "walk stopped.",
                          PlChunkGetTag(c), static_cast<void*>(c));
            // The result is still 1, and handlers already run on earlier chunks are not undone.
            break;
        }
        RunChunk(c, which, a, b);
    }
    return 1;
}

int PlChunkUtility::InitializeChunk(void* chunk, uintptr_t a, uintptr_t b) {
    return RunChunk(chunk, kInit, a, b);
}
int PlChunkUtility::ReleaseChunk(void* chunk, uintptr_t a, uintptr_t b) {
    return RunChunk(chunk, kRelease, a, b);
}
int PlChunkUtility::ClearChunk(void* chunk, uintptr_t a, uintptr_t b) {
    return RunChunk(chunk, kClear, a, b);
}
int PlChunkUtility::InitializeStream(void* first, uintptr_t a, uintptr_t b) {
    return RunStream(first, kInit, a, b);
}
int PlChunkUtility::ReleaseStream(void* first, uintptr_t a, uintptr_t b) {
    return RunStream(first, kRelease, a, b);
}
int PlChunkUtility::ClearStream(void* first, uintptr_t a, uintptr_t b) {
    return RunStream(first, kClear, a, b);
}

int PlChunkUtility::MoveStream(void* destination, void* source) {
    if (destination == nullptr || source == nullptr) return 0;
    // A malformed stream (reported by the walk) is refused before any
    // ClrAdrInfo runs, so that it is not left half cleared.
    const uint64_t size = PlChunkStreamSize(source);
    if (size == 0) return 0;
    // Clearing has to come before the move, while the addresses still match the place the chunks
    // lie in. Afterwards only the destination is initialized: the source stays cleared, and where
    // the ranges overlap its bytes may be overwritten.
    ClearStream(source, 0, 0);
    PlMemMove(destination, source, size_t(size));
    InitializeStream(destination, 0, 0);
    return 1;
}

void PlChunkUtility::Dump() const {
    std::fputs("//***** PlChunkUtility Debug Informations. *****//\n", stdout);
    for (int i = 0; i < kBuckets; ++i) {
        std::printf("Hash list No.%d\n", i);
        // Nodes print in lookup order, so of two records with the same tag the upper one is in
        // use.
        for (const Node* n = m_head[i]; n != nullptr; n = n->next) {
            // The stored value's bytes in memory order: 'EOFC' prints as CFOE.
            const uint32_t t = n->tag;
            std::printf("\tTag         : %c%c%c%c\n", char(t), char(t >> 8), char(t >> 16),
                        char(t >> 24));
            std::printf("\tInitializer : %s\n", n->initializer ? "Exist" : "Not found");
            std::printf("\tReleaser    : %s\n", n->releaser ? "Exist" : "Not found");
            std::printf("\tClrAdrInfo  : %s\n", n->clrAdrInfo ? "Exist" : "Not found");
            std::fputs("\n", stdout);
        }
    }
    std::fflush(stdout);
}
