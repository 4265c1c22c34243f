// Effect data and resource chunks ("LBDA", "LBRS") on arbitrary bytes: the
// first byte picks the reader. A refused chunk must keep every byte; an
// accepted one is walked through its accessors and unfixed again, which must
// give back the bytes as they came but for the flags.
//
// Then the same bytes go to a data set: an "LBDA" chunk is made a set of,
// which walks every effect down to its module records and reads each
// module's parameter bytes up to the chunk's end (a refused chunk must keep
// every byte); an "LBRS" chunk is bound, twice, to a set over writer-made
// effect data with a stub factory for every resource tag, its resources
// fetched, released and rebound.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/chunk/lck_chunk.h"
#include "effects/runtime/data/lck_data_layout.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "effects/runtime/table/lck_element.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "tools/formats/effect_data_writer.h"

namespace {

volatile uint8_t g_sink;

uint32_t Word(const uint8_t* p, uint64_t at) {
    uint32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

void Walk(bool lbda, uint8_t* chunk) {
    const uint32_t count = lbda ? LckLbdaGetCount(chunk) : LckLbrsGetCount(chunk);
    for (uint32_t i = 0; i < count && i < 4096; ++i) {
        if (lbda) {
            const uint8_t* record = static_cast<uint8_t*>(LckLbdaGetItem(chunk, i));
            g_sink = uint8_t(LckLbdaGetItemWord(chunk, i));
            if (record != nullptr) g_sink = record[3];
        } else {
            const uint8_t* record = static_cast<uint8_t*>(LckLbrsGetEntry(chunk, i));
            g_sink = uint8_t(LckLbrsGetKey(chunk, i));
            if (record != nullptr) g_sink = record[3];
        }
    }
    g_sink = uint8_t(lbda ? LckLbdaIsValid(chunk) : LckLbrsIsValid(chunk));
}

class FuzzResource : public LckElement {
public:
    uint32_t GetTypeId() const override { return 0; }
    int32_t Read(const void* record) override {
        g_sink = static_cast<const LckResourceRecord*>(record)->tag[0];
        return 1;
    }
};

LckElement* MakeFuzzResource(const LckResourceRecord*) { return new FuzzResource; }

// The runtime, and a registry whose factory serves the tags the seeds use.
void StartRuntime() {
    constexpr uint32_t kHeap = 8u << 20;
    LckRuntimeInit(PlReservationAlloc(kHeap, 64), kHeap);
    auto* registry = new LckResourceTypeRegistry;
    for (auto tag : {+[]() -> uint32_t { return 0x54455820; }, +[]() -> uint32_t { return 0x4D444C20; },
                     +[]() -> uint32_t { return 0x53545542; }}) {
        registry->Insert(MakeFuzzResource, tag);
    }
    LckSystemSet(registry);
}

void WalkDataSet(LckDataSet& set) {
    for (uint32_t e = 0; e < 4096 && set.SelectEffect(e) == 1; ++e) {
        g_sink = uint8_t(set.GetEffectWord(e));
        for (uint32_t m = 0; set.SelectEmitter(m) == 1; ++m) {
            const char* name = set.SelectedEmitter()->nodeName.Get<char>();
            if (name != nullptr) g_sink = uint8_t(std::strlen(name));
            for (uint32_t l = 0; set.SelectLeaf(l) == 1; ++l) {
                const LckLeafRecord* leaf = set.SelectedLeaf();
                for (const LckResourceList& list : leaf->lists) {
                    for (uint32_t i = 0; i < list.count; ++i) g_sink = uint8_t(*list.entries.At<uint32_t>(i));
                }
                for (uint32_t g = 0; g < leaf->groupCount; ++g) {
                    const int32_t key = int32_t(leaf->groups.At<LckModuleGroup>(g)->key);
                    for (uint32_t i = 0; set.SelectModule(key, i) == 1; ++i) {
                        const uint8_t* data = set.SelectedModule()->data.Get<uint8_t>();
                        const uint32_t room = set.BytesAfter(data);
                        for (uint32_t b = 0; b < room && b < 64; ++b) g_sink = data[b];
                    }
                }
            }
        }
    }
}

void DataSetRun(bool lbda, const uint8_t* data, size_t size) {
    static const bool started = (StartRuntime(), true);
    (void)started;
    std::vector<uint8_t> chunk(data, data + size);
    const std::vector<uint8_t> before = chunk;
    if (lbda) {
        LckDataSet set(chunk.data(), chunk.size());
        if (set.GetChunk() == nullptr && chunk != before) __builtin_trap();
        WalkDataSet(set);
        return;
    }
    static std::vector<uint8_t> effects = WriteEffectData({EffectDesc{}});
    LckDataSet* set = new LckDataSet(effects.data(), effects.size());
    if (set == nullptr) return;
    const uint32_t generation = set->BindResources(chunk.data(), chunk.size());
    if (generation == 0) {  // refused: the chunk's accessors are not for it
        delete set;
        return;
    }
    set->BindResources(chunk.data(), chunk.size());
    for (uint32_t i = 0; i <= set->GetSlotCount() && i < 4096; ++i) {
        if (set->GetResource(int32_t(i)) != nullptr) g_sink = 1;
    }
    set->ReleaseGeneration(generation, 0);
    // The engine rebinds with records it trusts: whole and aligned here.
    const void* record = LckLbrsGetEntry(chunk.data(), 0);
    if (LckDataBytesAfter(chunk.data(), record) >= sizeof(LckResourceRecord) &&
        (reinterpret_cast<uintptr_t>(record) & 3) == 0) {
        set->RebindResource(static_cast<const LckResourceRecord*>(record), LckLbrsGetKey(chunk.data(), 0));
    }
    delete set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const bool quiet = (PlDebugSetLevel(0), true);
    (void)quiet;
    const bool lbda = (data[0] & 1) != 0;
    DataSetRun(lbda, data + 1, size - 1);
    std::vector<uint8_t> chunk(data + 1, data + size);
    const std::vector<uint8_t> before = chunk;
    void* read = lbda ? LckReadLbda(chunk.data(), chunk.size()) : LckReadLbrs(chunk.data(), chunk.size());
    if (read == nullptr) {
        if (chunk != before) __builtin_trap();
        return 0;
    }
    if (read != chunk.data()) __builtin_trap();
    Walk(lbda, chunk.data());

    const uint8_t* c = chunk.data();
    if ((before[13] & 0x01) != 0) {  // already marked fixed up: returned as it was
        if (chunk != before) __builtin_trap();
        return 0;
    }
    const uint64_t fullSize = uint64_t(Word(c, 4)) + Word(c, 8);
    const uint64_t pof0 = Word(c, 24);
    const uint64_t listAt = pof0 + Word(c, pof0 + 8);
    if (fullSize > chunk.size() || listAt + 4 > fullSize) __builtin_trap();
    if (LckUnapplyPof0(chunk.data(), c + listAt, fullSize, fullSize - listAt) != 1) __builtin_trap();
    chunk[12] = before[12];
    chunk[13] = before[13];
    if (chunk != before) __builtin_trap();
    return 0;
}
