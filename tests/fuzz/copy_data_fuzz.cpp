// Feeds arbitrary bytes to the object manager's private data copy: a
// model-library chunk file's walk to its end chunk, or a record's payload
// and header sizes, always against the size of the data. A copy must hold
// exactly the record's bytes; a refusal must leave no block behind. The same
// bytes then build a resource, whose data kind is read and which is deleted.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/resource/hy_resource.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

uint32_t Word(const uint8_t* p, size_t index) {
    uint32_t w;
    std::memcpy(&w, p + 4 * index, sizeof w);
    return w;
}

// The record's length as the data itself claims it (0 when it cannot).
size_t ClaimedLength(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    if (std::memcmp(data, "QKIF", 4) != 0) {
        const uint64_t n = uint64_t(Word(data, 1)) + Word(data, 2);
        return n >= 12 && n <= size ? size_t(n) : 0;
    }
    for (uint64_t at = 0; at + 8 <= size; at += 8 + uint64_t(Word(data + at, 1))) {
        if (std::memcmp(data + at, "QEND", 4) == 0) return at + 16 <= size ? size_t(at + 16) : 0;
    }
    return 0;
}

uint32_t UsedBlocks(PlHeap* heap) {
    PlHeapInfo info{};
    heap->GetInfo(&info, 0);
    return info.usedCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    static std::vector<uint8_t> area(4u << 20);
    static PlHeap* heap = [] {
        HyObjectManager_Reset();
        PlHeap* h = new PlHeap(area.data(), uint32_t(area.size()), 16);
        HyObjectManager_Create(h);
        return h;
    }();
    // The input in a block of its own size, so that any read past it is seen.
    std::vector<uint8_t> input(data, data + size);
    HyObjectManager* manager = HyObjectManager_Get();

    const size_t expected = ClaimedLength(input.data(), input.size());
    void* copy = manager->CopyData(input.data(), input.size());
    if (expected == 0) {
        Require(copy == nullptr);
    } else if (copy != nullptr) {
        Require(PlHeapGetSize(copy, 0) >= expected);
        Require(std::memcmp(copy, input.data(), expected) == 0);
        manager->FreeData(copy);
    }
    Require(UsedBlocks(heap) == 0);

    HyResource* resource = new HyResource(input.data(), input.size());
    if (size > 0) {  // no data, nothing to copy
        Require(resource->IsFailed() == (expected == 0));
        Require(resource->IsFailed() == (resource->GetData() == nullptr));
    }
    if (resource->GetData() != nullptr) resource->GetDataKind();
    resource->Release();
    HyObjectManager_Frame();
    Require(UsedBlocks(heap) == 0);
    Require(HyObjectManager_CountLive() == 0 && HyObjectManager_CountPending() == 0);
    return 0;
}
