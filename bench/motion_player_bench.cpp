// The motion player's frame work against the 16.683 ms frame ("frame_share",
// a plain share): Update of three 52-node bodies, each with eight playing
// tracks, the fighting character's seven links ({1, 2}, {3, 4}, {1, 3},
// {0, 1}, {0, 5}, {0, 6}, {0, 7}) and a running cross-fade; and the aim
// step's four plays a frame at one common frame on tracks 1 to 4, each of
// which prepares its parameters (MakeParam walks the motion frame by frame)
// for 60- and 600-frame motions. Bodies and motions are writer-made, in a
// bank loaded without GL. No anchor library does the same work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame_share.h"
#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "game/chara/motion/motion_player.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"

namespace {

constexpr int32_t kBank = 108;  // models without GL buffers
constexpr int32_t kNodes = 52;
constexpr int32_t kBodies = 3;
int32_t g_nodeMap[kNodes];

ModelDesc Body() {
    ModelDesc d;
    d.nodes.resize(kNodes);
    for (int32_t i = 1; i < kNodes; ++i) {
        // A spine of four, then limbs of six nodes from node 3.
        d.nodes[size_t(i)].parent = int16_t(i < 4 || (i - 4) % 6 != 0 ? i - 1 : 3);
        d.nodes[size_t(i)].translation[1] = 0.2f;
    }
    return d;
}

// Every node turning, the root travelling, keys every 10 frames.
std::vector<uint8_t> Motion(int32_t frames, int32_t seed) {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, float(frames));
    std::vector<QvMotionKeyTriple> travel;
    for (int32_t k = 0; k <= frames; k += 10) travel.push_back({float(k), {.f = {0.0f, 1.0f, 0.05f * float(k)}}});
    for (int32_t node = 0; node < kNodes; ++node) {
        if (node == 1) b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 1}, travel);
        std::vector<QvMotionKeyTriple> turn;
        for (int32_t k = 0; k <= frames; k += 10) {
            const int32_t a = (k * 91 + node * 313 + seed * 57) % 0x2000;
            turn.push_back({float(k), {.i = {a, a / 2, -a / 3}}});
        }
        b.Add<QvMotionKeyTriple>({QV_CHANNEL_ROTATE, QV_KEY_LINEAR, node}, turn);
    }
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

// Items: 0 the body, 1 to 8 the tracks' 60-frame motions, 9 a 600-frame motion.
struct Setup {
    size_t bytes = 64u << 20;
    void* area = std::aligned_alloc(64, bytes);
    PlHeap* heap = new PlHeap(area, uint32_t(bytes), 16);
    std::string dir;
    bool ready = false;
    Setup() {
        PlDebugSetLevel(0);
        HyObjectManager_Reset();
        HyObjectManager_Create(heap);
        HySetShaderBuildDeferred(this);
        char path[] = "/tmp/motion_player_bench.XXXXXX";
        dir = mkdtemp(path) != nullptr ? path : "/tmp";
        BankWriter w;
        w.AddModel(0, Body());
        for (int32_t m = 0; m < 8; ++m) w.AddRaw(0, "HMOT", Motion(60, m));
        w.AddRaw(0, "HMOT", Motion(600, 9));
        w.WriteFile(dir + "/" + DataBank_GetName(kBank) + ".bnk");
        PlFileServerCreate();
        PlFileServerAssign("data+", PLFS_DEVICE_HOST, dir.c_str(), 0);
        DataBank_Create();
        DataBank_AddRef(kBank);
        for (int guard = 0; guard < 1000 && DataBank_RunJob(1, kBank) == 2; ++guard) PlFileServerExecute();
        ready = DataBank_IsReady(kBank);
        for (int32_t i = 0; i < kNodes; ++i) g_nodeMap[i] = i < 46 ? i : 46;
    }
    ~Setup() {
        DataBank_RunJob(4, 0);
        DataBank_Destroy();
        PlFileServerDestroy();
        HyObjectManager_Destroy();
        delete heap;
        std::free(area);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

MotionSetupRecord Row() {
    MotionSetupRecord s = {};
    for (MotionItemRef& part : s.parts) part = {kBank, 0};
    s.rootNode = 1;
    s.headingNode = 2;
    s.headingCounterNode = 4;
    s.variantFirst = 46;
    s.variantEnd = 52;
    s.shadowCaster = s.secondExtra = s.sharedSkeleton = {kBank, 0};
    s.nodeMap = g_nodeMap;
    s.nodeMapCount = kNodes;
    s.faceNode = -1;
    return s;
}

void ThreeBodiesUpdate(benchmark::State& state) {
    Setup setup;
    if (!setup.ready) {
        state.SkipWithError("the bank does not load");
        return;
    }
    std::vector<std::unique_ptr<CMotionPlayer>> bodies;
    for (int32_t b = 0; b < kBodies; ++b) {
        auto player = std::make_unique<CMotionPlayer>(Row());
        for (int32_t t = 7; t >= 0; --t) {
            const MotionRequest r = {0, kBank, 1 + t};
            player->Play(&r, t);
            if (t > 0) {
                player->SetTrackBlendMode(MotionTrack::kInterpolate, t);
                player->SetTrackBlendWeight(0.5f, t);
            }
        }
        const int32_t links[][2] = {{1, 2}, {3, 4}, {1, 3}, {0, 1}, {0, 5}, {0, 6}};
        for (const auto& l : links) player->AddLink(l[0], l[1]);
        player->AddFadeLink();
        bodies.push_back(std::move(player));
    }
    int64_t frame = 0;
    for (auto _ : state) {
        for (auto& body : bodies) {
            if (frame % 30 == 0) body->SetBlendTime(10.0f);  // a cross-fade most of the time
            body->Update();
        }
        ++frame;
    }
    benchmark::DoNotOptimize(bodies[0]->GetNodeMatrix(kNodes - 1));
    FrameShare(state);
}
BENCHMARK(ThreeBodiesUpdate)->Unit(benchmark::kMicrosecond);

// The aim step: four plays at one frame, each preparing its parameters.
void AimStepFourPlays(benchmark::State& state) {
    Setup setup;
    if (!setup.ready) {
        state.SkipWithError("the bank does not load");
        return;
    }
    CMotionPlayer player(Row());
    const int32_t item = state.range(0) == 600 ? 9 : 1;
    const MotionRequest r = {1, kBank, item};
    float frame = 0.0f;
    for (auto _ : state) {
        for (int32_t t = 1; t <= 4; ++t) player.PlayAtFrame(&r, frame, t);
        frame = frame < 50.0f ? frame + 1.0f : 0.0f;
    }
    FrameShare(state);
}
BENCHMARK(AimStepFourPlays)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
