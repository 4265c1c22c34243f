// The route step of three characters moving along a chain of hiding places
// among 10 walls of the obstacle lists, each character re-planning once per
// frame after a pedal re-target (the route runs over the whole chain toward
// the cover side: 28 waypoints, the start and 27 hiding places), against the
// 16.683 ms frame ("frame_share", a plain share).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/frame_share.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/test_hide_place.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

// A character whose route step runs as after a pedal re-target.
class RetargetedZp : public CZp {
public:
    using CZp::CZp;
    void Step() {
        m_replan = 1;
        RouteStep();
    }
};

constexpr int32_t kHides = 30;
constexpr float kSpacing = 40.0f;

void RouteStepThreeCharacters(benchmark::State& state) {
    CCollMgr::RemoveAll(31);
    // Ten walls across the run, alternately from either side.
    std::vector<std::vector<uint8_t>> blocks;
    blocks.reserve(10);
    for (int i = 0; i < 10; ++i) {
        const float z = kSpacing * float(2 * i + 1) + kSpacing * 0.5f;
        const float x0 = i % 2 == 0 ? -60.0f : -10.0f, x1 = i % 2 == 0 ? 10.0f : 60.0f;
        blocks.push_back(WriteHitMesh({HitMeshBox({x0, -10, z - 1.0f, 1}, {x1, 10, z + 1.0f, 1}, 1)}));
        SHitMesh* mesh = HitMesh::Prepare(blocks.back().data(), uint32_t(blocks.back().size()));
        if (mesh == nullptr) {
            state.SkipWithError("wall mesh refused");
            return;
        }
        CCollMgr::Add(1, new CCollMgr::NearestCollider(mesh));
    }
    // A chain of hiding places of area 1 along +z, each covering toward -x.
    std::vector<std::unique_ptr<TestHidePlace>> hides;
    for (int32_t i = 0; i < kHides; ++i) {
        const float z = kSpacing * float(i);
        hides.push_back(std::make_unique<TestHidePlace>(1, i, 13, QvVector4{0, 0, z, 1.0f}, QvVector4{-20.0f, 0, z, 1.0f}));
    }
    {
        MlTaskSystem system;
        MlTask* root = new MlTask(&system);
        CCharaMgr::Create(root);
        RetargetedZp* charas[3];
        for (int32_t c = 0; c < 3; ++c) {
            charas[c] = new RetargetedZp(root, {0, 0, c, c, 1, 0, 0}, MotionSetupRecord{}, nullptr);
            charas[c]->Reset({7, 0, 0, 0, 0});
            charas[c]->SetLocalPosition({5.0f * float(c), 0, -kSpacing * 2.0f, 1.0f});
        }
        for (RetargetedZp* zp : charas) {
            zp->Replan();  // the route start point
            zp->Step();
        }
        if (charas[0]->GetPlanner().GetInput().count != 28) {
            state.SkipWithError("the route does not hold 28 waypoints");
            return;
        }
        for (auto _ : state) {
            for (RetargetedZp* zp : charas) zp->Step();
            benchmark::ClobberMemory();
        }
        FrameShare(state);
    }
    hides.clear();
    CCollMgr::RemoveAll(31);
}
BENCHMARK(RouteStepThreeCharacters);

}  // namespace

BENCHMARK_MAIN();
