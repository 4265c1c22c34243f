// Four-bone processor skinning of 20,000 vertices (float positions and
// normals, 16 palette matrices): a skinned instance update against the same
// blend written with glm as a direct user would (position by the affine
// matrices, normal by precomputed inverse-transpose 3x3 matrices, weights
// from the stored bytes with the last one implied).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/skin/qv_skin.h"
#include "tools/formats/model_writer.h"

namespace {

// Times blending 20,000 vertices by four of 16 bone matrices each, once through a loaded model and
// once in a plain glm loop. Data makes the vertex streams and the palette once for both. The first
// benchmark packs the streams into a model file image in memory, loads it, builds a skin instance
// in a block it owns and then times only the update. The glm one reads the streams directly and
// rebuilds its matrices in each iteration.
constexpr int kVertices = 20000;
constexpr int kBones = 16;

struct SkinData {
    std::vector<float> positions, normals;
    std::vector<uint8_t> bones, weights;
    std::vector<QvMatrix> palette;
};

const SkinData& Data() {
    static const SkinData d = [] {
        SkinData s;
        for (int v = 0; v < kVertices; ++v) {
            for (int c = 0; c < 3; ++c) {
                s.positions.push_back(float((v * 7 + c * 13) % 101) * 0.01f);
                s.normals.push_back(c == (v % 3) ? 1.0f : 0.0f);
            }
            // The offsets 0, 5, 10 and 15 stay distinct modulo 16, so a vertex has four different
            // bones: vertex 1 gets 1, 6, 11 and 0.
            for (int k = 0; k < 4; ++k) s.bones.push_back(uint8_t((v + k * 5) % kBones));
            // Three weights are stored; 100 + 80 + 50 = 230 leaves 25 of 255 for the fourth bone,
            // so all four count.
            s.weights.push_back(100);
            s.weights.push_back(80);
            s.weights.push_back(50);
        }
        for (int i = 0; i < kBones; ++i) {
            QvMatrix m;
            qvMtxRotationZYX(&m, i * 1000, i * 700, i * 300);
            m.m[12] = float(i);
            // Scaling one element makes the matrices more than rotations, so normals need the
            // inverse transpose: bone 0 has 1.5 here and 1/1.5 in its normal matrix.
            m.m[0] *= 1.5f;
            s.palette.push_back(m);
        }
        return s;
    }();
    return d;
}

template <class T>
std::vector<uint8_t> AsBytes(const std::vector<T>& v) {
    std::vector<uint8_t> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

void BM_SkinInstanceUpdate(benchmark::State& state) {
    PlDebugSetLevel(0);
    const SkinData& s = Data();
    ModelDesc d;
    d.matrixSlotCount = kBones;
    d.nodes.resize(1);
    d.materials.resize(1);
    ModelBufferDesc b;
    b.vertexCount = kVertices;
    // An identity palette, so a bone byte names the same matrix as in the glm loop.
    for (int i = 0; i < kBones; ++i) b.palette.push_back(uint16_t(i));
    auto attrib = [&](uint32_t kind, int32_t n, uint32_t type, std::vector<uint8_t> bytes) {
        b.attribs.push_back(ModelAttrib(kind, n, type, std::move(bytes)));
    };
    attrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, AsBytes(s.positions));
    attrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT, AsBytes(s.normals));
    attrib(QV_ATTR_WEIGHTS, 3, QV_GL_UNSIGNED_BYTE, s.weights);
    attrib(QV_ATTR_BONES, 4, QV_GL_UNSIGNED_BYTE, s.bones);
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives.push_back({0, 1, 2});
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.flags = 0x201;
    g.meshes.resize(1);
    d.groups.push_back(g);
    std::vector<uint8_t> image = ModelWriteFile(d);
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    if (model == nullptr) {
        state.SkipWithError("the model was refused");
        return;
    }
    // The call with a null block returns the size in bytes. Dividing by 8 and adding 1 gives
    // enough whole 64-bit words, which also align the block: 100 bytes become 13 words, or 104
    // bytes.
    std::vector<uint64_t> block(qvSkinInstanceBuild(nullptr, model, 0) / 8 + 1);
    qvSkinInstanceBuild(block.data(), model, 0);
    auto* instance = reinterpret_cast<QvSkinInstance*>(block.data());
    for (auto _ : state) {
        qvSkinInstanceUpdate(instance, s.palette.data(), nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_SkinGlm(benchmark::State& state) {
    const SkinData& s = Data();
    std::vector<glm::vec3> outPos(kVertices), outNormal(kVertices);
    for (auto _ : state) {
        glm::mat4 m[kBones];
        glm::mat3 n[kBones];
        for (int i = 0; i < kBones; ++i) {
            m[i] = glm::make_mat4(s.palette[size_t(i)].m);
            // Done once per bone, so its cost is spread over all the vertices of the pass.
            n[i] = glm::transpose(glm::inverse(glm::mat3(m[i])));
        }
        for (int v = 0; v < kVertices; ++v) {
            const glm::vec4 p(s.positions[3 * v], s.positions[3 * v + 1], s.positions[3 * v + 2], 1);
            const glm::vec3 nv(s.normals[3 * v], s.normals[3 * v + 1], s.normals[3 * v + 2]);
            const uint8_t* idx = &s.bones[4 * size_t(v)];
            const uint8_t* w = &s.weights[3 * size_t(v)];
            float wk[4] = {w[0] / 255.0f, w[1] / 255.0f, w[2] / 255.0f, 0};
            // Gives about 0.098 for the stored 100, 80 and 50, and keeps the sum of the weights at
            // 1, so the blend doesn't scale the position.
            wk[3] = 1.0f - wk[0] - wk[1] - wk[2];
            glm::vec3 pos(0), nrm(0);
            for (int k = 0; k < 4; ++k) {
                pos += wk[k] * glm::vec3(m[idx[k]] * p);
                nrm += wk[k] * (n[idx[k]] * nv);
            }
            outPos[size_t(v)] = pos;
            outNormal[size_t(v)] = nrm;
        }
        benchmark::DoNotOptimize(outPos.data());
        benchmark::DoNotOptimize(outNormal.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

}  // namespace

BENCHMARK(BM_SkinInstanceUpdate);
BENCHMARK(BM_SkinGlm);
BENCHMARK_MAIN();
