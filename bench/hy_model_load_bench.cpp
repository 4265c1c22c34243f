// A model built from a 4 MiB writer-made model-library chunk file (private
// copy, fix-up, model check, holder set-up; no GL buffers) against a memcpy
// of the same bytes, the least any load of the file does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tools/formats/model_writer.h"

namespace {

constexpr int kBuffers = 6;
constexpr int kVertices = 58000;  // 6 x 58,000 x 12 bytes: a little over 4 MiB

// Built once, on first use, so both benchmarks read the same bytes and the building stays out of
// their loops.
const std::vector<uint8_t>& File() {
    static const std::vector<uint8_t> file = [] {
        ModelDesc d;
        d.nodes.resize(kBuffers);
        d.materials.resize(1);
        for (int i = 0; i < kBuffers; ++i) {
            // Node 0 keeps its default parent; nodes 1 to 5 become its direct children.
            if (i > 0) d.nodes[size_t(i)].parent = 0;
            ModelBufferDesc b;
            b.vertexCount = kVertices;
            std::vector<float> pos(size_t(kVertices) * 3);
            // A repeating ramp from 0 to 9.76: entry 976 is 9.76 and entry 977 starts again at 0.
            for (size_t k = 0; k < pos.size(); ++k) pos[k] = float(k % 977) * 0.01f;
            std::vector<uint8_t> bytes(pos.size() * 4);
            std::memcpy(bytes.data(), pos.data(), bytes.size());
            b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, bytes));
            d.buffers.push_back(b);
            ModelPrimListDesc list;
            // Six indices are enough for a list, so nearly all of the file is vertex data.
            list.primitives.push_back({0, 1, 2, 3, 4, 5});
            d.primLists.push_back(list);
            ModelGroupDesc g;
            ModelMeshDesc m;
            // Node, vertex buffer and primitive list share the index i. Each pass adds one buffer
            // and one list, so the indices stay valid only while those pushes remain in step.
            m.node = i;
            m.vertexBuffer = i;
            m.primList = i;
            g.meshes.push_back(m);
            d.groups.push_back(g);
        }
        return ModelWriteFile(d);
    }();
    return file;
}

// The members initialise in declaration order, so bytes must come before area, and area before
// heap. The destructor goes the other way: manager, then heap, then the memory under it.
struct Manager {
    size_t bytes = 64u << 20;
    void* area = std::aligned_alloc(64, bytes);
    PlHeap* heap = new PlHeap(area, uint32_t(bytes), 16);
    Manager() {
        PlDebugSetLevel(0);
        HyObjectManager_Reset();
        HyObjectManager_Create(heap);
        // Set before any model is created, since this program sets up no GL context.
        HySetShaderBuildDeferred(this);
    }
    ~Manager() {
        HyObjectManager_Destroy();
        delete heap;
        std::free(area);
    }
};

void BM_HyModelFromFile(benchmark::State& state) {
    const std::vector<uint8_t>& file = File();
    Manager manager;
    for (auto _ : state) {
        auto* model = new HyModel(file.data(), file.size(), 0);
        // SkipWithError does not leave the loop body, so a refused model is still released below.
        if (model->GetState() != HY_RESOURCE_READY) state.SkipWithError("model refused");
        benchmark::DoNotOptimize(model->GetModelObject());
        model->Release();
        // Release and two manager frames are part of the timed work, so the figure covers a
        // model's whole life up to then, and cleanup done in those frames does not pile up over
        // the iterations.
        HyObjectManager_Frame();
        HyObjectManager_Frame();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void BM_MemcpyOfTheFile(benchmark::State& state) {
    const std::vector<uint8_t>& file = File();
    // The vector is zero-filled here, so its pages are already touched before the timed copies.
    std::vector<uint8_t> copy(file.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

}  // namespace

BENCHMARK(BM_HyModelFromFile);
BENCHMARK(BM_MemcpyOfTheFile);
BENCHMARK_MAIN();
