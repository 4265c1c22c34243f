// One build step of a bank holding 1 MiB of models (sixteen 64 KiB model
// files; models without GL buffers): the slice of chunks one frame turns
// into objects, as a share of the 16.683 ms frame (counter "frame_percent"),
// against a memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/data_bank/data_bank_internal.h"
#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tools/formats/bank_writer.h"

namespace {

// Measures how long one call of the bank's build job takes when every model is already waiting to
// become an object. Setup writes the bank to a temporary directory and starts the heap, object
// manager, file server and bank manager in that order. Each iteration then drives the load up to
// step 3 with the timer paused, times a single job call, and finishes and clears the bank untimed.
constexpr int kModels = 16;
constexpr int kVertices = 5500;  // 5,500 x 12 bytes: a little over 64 KiB a model
constexpr int32_t kBank = 108;   // "ch2_zp01a_morph": models without GL buffers
// The counter divides this by 100, so a slice of 0.5 ms reports 0.0005 / 0.00016683, about 3 per
// cent.
constexpr double kFrameSeconds = 0.016683;

ModelDesc Model(int seed) {
    ModelDesc d;
    d.nodes.resize(1);
    d.materials.resize(1);
    ModelBufferDesc b;
    b.vertexCount = kVertices;
    std::vector<float> pos(size_t(kVertices) * 3);
    // The seed shifts the pattern so that the models differ; with seed 3 the first value is 0.03,
    // and none exceeds 9.76.
    for (size_t k = 0; k < pos.size(); ++k) pos[k] = float((k + size_t(seed)) % 977) * 0.01f;
    std::vector<uint8_t> bytes(pos.size() * 4);
    // 16,500 floats become 66,000 raw bytes, in the byte order of the machine running the
    // benchmark.
    std::memcpy(bytes.data(), pos.data(), bytes.size());
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, bytes));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives.push_back({0, 1, 2, 3, 4, 5});
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.meshes.resize(1);
    d.groups.push_back(g);
    return d;
}

struct Setup {
    // Members initialise in declaration order, so the size must come before the area, and the area
    // before the heap built on it.
    size_t bytes = 64u << 20;
    void* area = std::aligned_alloc(64, bytes);
    PlHeap* heap = new PlHeap(area, uint32_t(bytes), 16);
    std::string dir;
    Setup() {
        PlDebugSetLevel(0);
        HyObjectManager_Reset();
        HyObjectManager_Create(heap);
        HySetShaderBuildDeferred(this);
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char path[] = "/tmp/data_bank_bench.XXXXXX";
        dir = mkdtemp(path) != nullptr ? path : "/tmp";
        BankWriter w;
        for (int i = 0; i < kModels; ++i) w.AddModel(0, Model(i));
        w.WriteFile(dir + "/ch2_zp01a_morph.bnk");
        PlFileServerCreate();
        PlFileServerAssign("data+", PLFS_DEVICE_HOST, dir.c_str(), 0);
        DataBank_Create();
        DataBank_AddRef(kBank);
    }
    // Teardown runs against the order of creation: the object manager goes before its heap, and
    // the heap before the memory under it.
    ~Setup() {
        DataBank_Destroy();
        PlFileServerDestroy();
        HyObjectManager_Destroy();
        delete heap;
        std::free(area);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void BM_DataBankBuildStep(benchmark::State& state) {
    Setup setup;
    const DataBankMgr* m = DataBankMgrGet();
    int64_t payload = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int guard = 0; m->step != 3; ++guard) {
            // At 1000 the test stops before another job call. A result other than 2 is accepted
            // only if that call has just reached step 3.
            if (guard == 1000 || (DataBank_RunJob(1, kBank) != 2 && m->step != 3)) {
                state.SkipWithError("the bank does not load");
                return;
            }
            // Runs the file server between job calls so that the load can advance.
            PlFileServerExecute();
        }
        state.ResumeTiming();
        DataBank_RunJob(1, kBank);  // one frame's slice
        state.PauseTiming();
        // The timing counts only if the one call left step 3 with all sixteen items built.
        if (m->step == 3 || m->nextItem != kModels) state.SkipWithError("the slice did not build the bank");
        while (DataBank_RunJob(1, kBank) == 2) PlFileServerExecute();
        for (int32_t i = 0; i < DataBank_GetItemCount(kBank); ++i) payload += DataBank_GetItemSize(kBank, i);
        DataBank_RunJob(4, 0);
        HyObjectManager_Frame();
        HyObjectManager_Frame();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(payload);
    // The step's time in per cent of the frame.
    state.counters["frame_percent"] = benchmark::Counter(
        kFrameSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MemcpyOfTheSlice(benchmark::State& state) {
    std::vector<uint8_t> from(size_t(kModels) * kVertices * 12 + 4096, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        // Makes the copied bytes count as observed, so the compiler cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}

}  // namespace

BENCHMARK(BM_DataBankBuildStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfTheSlice)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
