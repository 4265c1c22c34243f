// Arbitrary bytes as a bank file, loaded through the bank loader's job steps
// from the file server: the archive relocation, the chunk bounds, every
// item kind's builder (no texture system here, so textures fail the bank)
// and the failure path. Every load must end; a bank that loads exposes only
// items whose kinds and sizes fit its image, and freeing it leaves nothing.
// The archive relocation the loader starts with is also run on a copy: a
// refused image keeps its bytes. A load costs no more than its data: the
// blocks taken with no heap of the caller's come from a 64 MB heap here (the
// game's would be malloc blocks), and a model's texture work may hold no more
// entries than its file has words, so a count its chunk does not bound traps
// at once rather than zeroing gigabytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank.h"
#include "framework/chunk/chunk_archive.h"
#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/memory/address_reservation.h"
#include "framework/memory/heap.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "platform/atomic_file.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

// "ch2_zp01a_morph": no variants, models built without GL buffers.
constexpr int32_t kBank = 108;
volatile uint32_t g_sink;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

PlHeap* g_loadHeap = nullptr;

void Start() {
    static bool started = false;
    if (started) return;
    started = true;
    // GAME_FUZZ_MESSAGES set: the errors are printed (the replay rows count
    // them); otherwise a run is silent.
    if (std::getenv("GAME_FUZZ_MESSAGES") != nullptr) {
        PlDebugSetFlags(PL_DEBUG_TO_STDERR);
        PlDebugSetLevel(1);
    } else {
        PlDebugSetLevel(0);
    }
    constexpr size_t kArea = 16u << 20;
    static PlHeap* heap = new PlHeap(std::aligned_alloc(64, kArea), kArea, 16);
    constexpr uint32_t kLoadArea = 64u << 20;
    g_loadHeap = new PlHeap(PlReservationAlloc(kLoadArea, 32), kLoadArea, 32);
    HyObjectManager_Create(heap);
    static int32_t deferredBuilds = 1;  // shader variants are queued, never built
    HySetShaderBuildDeferred(&deferredBuilds);
    PlFileServerCreate();
    PlFileServerAssign("data+", PLFS_DEVICE_HOST, FuzzStateDir().c_str(), 0);
    DataBank_Create();
    DataBank_AddRef(kBank);
}

void ReadItems() {
    const int32_t count = DataBank_GetItemCount(kBank);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t kind = DataBank_GetItemKind(kBank, i);
        Require(kind <= DATA_BANK_KIND_SKDB);
        if (const auto* model = dynamic_cast<HyModel*>(DataBank_GetItem(kBank, i))) {
            const HyModelHolder* h = model->GetHolder();
            Require(h == nullptr || h->textureList == nullptr ||
                    (h->textureWork != nullptr &&
                     uint64_t(h->textureWork->count) * 4 <= DataBank_GetItemSize(kBank, i)));
        }
        auto* raw = dynamic_cast<CBankData*>(DataBank_GetItem(kBank, i));
        if (raw == nullptr) continue;
        const auto* p = static_cast<const uint8_t*>(raw->GetData());
        Require(raw->GetDataSize() == DataBank_GetItemSize(kBank, i));
        uint32_t sum = 0;
        for (uint32_t b = 0; b < raw->GetDataSize(); ++b) sum += p[b];
        g_sink = g_sink + sum;
    }
    for (int32_t j = 0; j < DataBank_GetObjectCount(kBank); ++j) {
        const int32_t model = DataBank_GetObjectModelIndex(kBank, j);
        Require(model >= 0 && model < count && DataBank_GetItemKind(kBank, model) == DATA_BANK_KIND_MODEL);
        const int32_t list = DataBank_GetObjectTexListIndex(kBank, j);
        Require(list == -1 || DataBank_GetItemKind(kBank, list) == DATA_BANK_KIND_TEX_LIST);
    }
}

void RefusedImageKeepsItsBytes(const uint8_t* data, size_t size) {
    if (size < PL_CHUNK_HEADER_SIZE) return;
    std::vector<uint64_t> storage(size / 8 + 1, 0);  // 8-byte aligned like a loaded file
    auto* copy = reinterpret_cast<uint8_t*>(storage.data());
    std::memcpy(copy, data, size);
    if (PlChunkArchive::Check(copy, size) == 0) return;
    if (PlChunkArchive::Relocate(copy, nullptr, size) == 0) Require(std::memcmp(copy, data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Start();
    PlHeapSetCurrent(g_loadHeap);
    RefusedImageKeepsItsBytes(data, size);
    const std::string path = FuzzStateDir() + "/" + DataBank_GetName(kBank) + ".bnk";
    if (!PlatformWriteFileAtomic(path, data, size)) std::abort();
    int guard = 0;
    while (DataBank_RunJob(1, kBank) == 2) {
        PlFileServerExecute();
        Require(++guard < 100000);
    }
    const int32_t state = DataBank_GetState(kBank);
    Require(state == DATA_BANK_LOADED || state == DATA_BANK_FAILED);
    if (state == DATA_BANK_LOADED) ReadItems();
    DataBank_RunJob(4, 0);
    Require(DataBank_GetState(kBank) != DATA_BANK_LOADED);
    HyObjectManager* manager = HyObjectManager_Get();
    for (int i = 0; i < 4; ++i) manager->ProcessReleases();
    Require(HyObjectManager_CountLive() == 0 && HyObjectManager_CountPending() == 0);
    PlHeapSetCurrent(nullptr);
    return 0;
}
