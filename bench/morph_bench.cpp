// Morph blending of 10,000 vertices (float positions and normals) with 8
// absolute targets, all weights non-zero: qvMorphVertices on an instance
// copy against the same blend written with glm as a direct user would
// (base plus the weighted differences, per vertex). The README quotes the
// time as a share of the 16.683 ms frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/copy/qv_model_instance.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/morph/qv_morph.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

namespace {

constexpr int kVertices = 10000;
constexpr int kTargets = 8;

// Copies the raw memory, so T must be trivially copyable. The 30,000 floats of one attribute
// become 120,000 bytes.
template <class T>
std::vector<uint8_t> AsBytes(const std::vector<T>& v) {
    std::vector<uint8_t> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// A repeatable pattern from 0.00 to 1.00 with no random source: element 20 of seed 2 is (140 + 26)
// % 101 = 65, so 0.65. The seeds used here all give different offsets modulo 101, so no target
// equals its base and no difference is zero.
std::vector<float> Values(int seed) {
    std::vector<float> v(size_t(kVertices) * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = float((i * 7 + size_t(seed) * 13) % 101) * 0.01f;
    return v;
}

// The input of both benchmarks. The weights run from 0.1 to 0.8, so no target could be skipped for
// having a weight of zero.
struct Data {
    std::vector<float> positions = Values(0), normals = Values(1);
    std::vector<std::vector<float>> targetPositions, targetNormals;
    float weights[kTargets];
    Data() {
        for (int j = 0; j < kTargets; ++j) {
            targetPositions.push_back(Values(2 + j));
            targetNormals.push_back(Values(20 + j));
            weights[j] = 0.1f * float(j + 1);
        }
    }
};

// Built once on first use; const, so neither benchmark can alter what the other reads.
const Data& TheData() {
    static const Data d;
    return d;
}

void BM_MorphVertices(benchmark::State& state) {
    PlDebugSetLevel(0);
    const Data& s = TheData();
    ModelDesc d;
    d.nodes.resize(1);
    d.materials.resize(1);
    ModelBufferDesc b;
    b.vertexCount = kVertices;
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, AsBytes(s.positions)));
    b.attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT, AsBytes(s.normals)));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives.push_back({0, 1, 2});
    d.primLists.push_back(list);
    std::vector<uint8_t> image = ModelWriteFile(d);
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    MorphSetBuilder sets(1);
    // Each target carries a position and a normal for every vertex, in the same order as the
    // model's own two attributes.
    for (int j = 0; j < kTargets; ++j) {
        MorphBufferDesc mb;
        mb.attribs.push_back({QV_ATTR_POSITION, false, AsBytes(s.targetPositions[size_t(j)])});
        mb.attribs.push_back({QV_ATTR_NORMAL, false, AsBytes(s.targetNormals[size_t(j)])});
        MorphTargetDesc t;
        t.buffers.push_back(mb);
        sets.Add(t);
    }
    const QvMorphTargetSet* set = sets.Build();
    // Checked before the size query, which needs both.
    if (model == nullptr || set == nullptr) {
        state.SkipWithError("the model or the targets were refused");
        return;
    }
    // The copy below must be given the same arguments as this query, as its result is compared
    // with the size found here.
    const uint32_t bytes = qvModelCopyInstanceSize(model, set, QV_INSTANCE_KINDS, sets.Span());
    // Words of 64 bits give the block 8-byte alignment. The extra word covers a remainder: 100
    // bytes need 13 words, and 100 / 8 + 1 is 13.
    std::vector<uint64_t> block(bytes / 8 + 1);
    // A size of 0 means failure and is tested first, so the copy is not attempted then.
    if (bytes == 0 || qvModelCopyInstance(block.data(), model, set, QV_INSTANCE_KINDS, sets.Span()) != bytes) {
        state.SkipWithError("the instance copy failed");
        return;
    }
    // A view of the block, not an allocation of its own; it is valid only while the vector lives
    // and is not resized.
    auto* work = reinterpret_cast<QvObject*>(block.data());
    for (auto _ : state) {
        qvMorphVertices(work, model, set, s.weights, QV_MORPH_ALL);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_MorphGlm(benchmark::State& state) {
    const Data& s = TheData();
    // Relies on glm::vec3 being three packed floats, so vertex v starts at float 3 * v.
    const auto* base = reinterpret_cast<const glm::vec3*>(s.positions.data());
    const auto* baseN = reinterpret_cast<const glm::vec3*>(s.normals.data());
    std::vector<glm::vec3> outPos(kVertices), outNormal(kVertices);
    for (auto _ : state) {
        for (int v = 0; v < kVertices; ++v) {
            // Working copies: the base stays unchanged, so every iteration computes the same
            // result instead of building on the last.
            glm::vec3 p = base[v], n = baseN[v];
            for (int j = 0; j < kTargets; ++j) {
                const auto* tp = reinterpret_cast<const glm::vec3*>(s.targetPositions[size_t(j)].data());
                const auto* tn = reinterpret_cast<const glm::vec3*>(s.targetNormals[size_t(j)].data());
                // The difference is taken from the base and not from the running sum, so the
                // targets are independent of each other and the weights need not add up to 1 (here
                // they total 3.6). A base of 0.20, a target of 0.50 and a weight of 0.1 add 0.03.
                p += s.weights[j] * (tp[v] - base[v]);
                n += s.weights[j] * (tn[v] - baseN[v]);
            }
            outPos[size_t(v)] = p;
            outNormal[size_t(v)] = n;
        }
        // Exposes the output buffers to the compiler; with the ClobberMemory below, the writes
        // into them have to be carried out.
        benchmark::DoNotOptimize(outPos.data());
        benchmark::DoNotOptimize(outNormal.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

}  // namespace

BENCHMARK(BM_MorphVertices);
BENCHMARK(BM_MorphGlm);
BENCHMARK_MAIN();
