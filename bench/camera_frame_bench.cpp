// One frame of three camera tasks against the 16.683 ms frame ("frame_share",
// a plain share): slots 0, 1 and 2 each in a duel view (follow, cover, side)
// looking at a moving character, their eyes swept against 50 wall and 50
// floor meshes of 1,000 triangles each. No anchor library does the same work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/frame_share.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_task.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

// Twenty elements of a 5 x 5 grid of quads (50 triangles each), 2 x 2 units
// each, spanning 10 x 8 units from the corner along u and v.
std::vector<uint8_t> GridOf1000(const QvVector4& corner, const QvVector4& u, const QvVector4& v) {
    std::vector<HitMeshWriterElement> elements;
    for (int e = 0; e < 20; ++e) {
        const float a = float(e % 5) * 2.0f, b = float(e / 5) * 2.0f;
        const QvVector4 at = {corner.x + u.x * a + v.x * b, corner.y + u.y * a + v.y * b,
                              corner.z + u.z * a + v.z * b, 1};
        elements.push_back(HitMeshGrid(at, {u.x * 0.4f, u.y * 0.4f, u.z * 0.4f, 1},
                                       {v.x * 0.4f, v.y * 0.4f, v.z * 0.4f, 1}, 5, 1));
    }
    return WriteHitMesh(elements);
}

void ThreeCameraTasks(benchmark::State& state) {
    ScreenModeInit(0, nullptr, 1, 640);
    HyObjectManager_Create(nullptr);
    ViewMgr_CreatePassTable();
    CCollMgr::RemoveAll(31);
    std::vector<std::vector<uint8_t>> blocks;
    blocks.reserve(100);
    for (int k = 0; k < 50; ++k) {
        const float x = float(k % 10) * 10.0f - 50.0f, z = float(k / 10) * 8.0f - 20.0f;
        blocks.push_back(GridOf1000({x, 0, z, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}));  // floor, facing up
        CCollMgr::Add(8, CCollMgr::NearestCollider::Create(blocks.back().data(), uint32_t(blocks.back().size())));
        blocks.push_back(GridOf1000({x, 0, z + 60.0f, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}));  // wall
        CCollMgr::Add(4, CCollMgr::NearestCollider::Create(blocks.back().data(), uint32_t(blocks.back().size())));
    }
    MlTaskSystem characters, cameras;
    MlTask* charaRoot = new MlTask(&characters);
    CCharaMgr::Create(new MlTask(&characters));
    MlTask* root = new MlTask(&cameras);
    CZp* players[3];
    for (int32_t slot = 0; slot < 3; ++slot) {
        players[slot] = new CZp(charaRoot, {0, slot, slot, slot, 0, 0, 0}, MotionSetupRecord{}, nullptr);
        players[slot]->SetLocalPosition({float(slot) * 20.0f - 20.0f, 18.0f, float(slot) * 15.0f, 1});
        players[slot]->SetMotionRequest(1);
    }
    const int32_t kinds[3] = {1, 4, 8};
    for (int32_t slot = 0; slot < 3; ++slot) {
        TCamera* camera = TCamera::Create(root, slot);
        camera->SetStartFlag();
        camera->RequestState(kinds[slot], 0, 0);
    }
    TCameraHandle::SetTargetPlayerOf(2, 1);
    int frame = 0;
    for (auto _ : state) {
        const float t = float(frame++ % 600) * 0.01f;
        players[1]->SetLocalPosition({20.0f * std::sin(t), 18.0f, 40.0f + 10.0f * std::cos(t), 1});
        cameras.RunPrepare();
        cameras.RunMain();
        cameras.RunFinish();
        cameras.DeleteKilled();
    }
    FrameShare(state);
    CCollMgr::RemoveAll(31);
    cameras.KillAll();
    cameras.DeleteKilled();
    characters.KillAll();
    characters.DeleteKilled();
    ViewMgr_DestroyPassTable();
    HyObjectManager_Destroy();
}
BENCHMARK(ThreeCameraTasks);

}  // namespace

BENCHMARK_MAIN();
