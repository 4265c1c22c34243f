// Thirty blast spheres tested against thirty character bodies (one Prepare
// and Main pass of the spheres with the body flags cleared), and the gimmick
// manager's see-through pass over 200 gimmicks whose wall colliders are
// tested between the focus fighter and player 0's eye, against the 16.683 ms
// frame ("frame_share", a plain share).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/frame_share.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/support/player_camera_scope.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

// Thirty blast tasks and thirty body spheres share the same centres on a 6 by 5 grid, 50 apart: i
// = 29 gives x = 250 and z = 200. The bodies belong to this function, while the blast tasks hang
// under the root task.
void BlastSpheres30(benchmark::State& state) {
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    CBodyMgr::Create();
    std::vector<CBodyCollider*> bodies;
    for (int32_t i = 0; i < 30; ++i) {
        const QvVector4 at{float(i % 6) * 50.0f, 0.0f, float(i / 6) * 50.0f, 1.0f};
        bodies.push_back(CBodySphere::Create(20.0f, &at, 1));
        CBodyMgr::Add(bodies.back());
        const GimBlastRecord r{at, 10.0f, 60.0f, -1.0f, 1.0f, 1, 20};
        new TGimBlastTask(root, &r, 6, 0, 0);
    }
    for (auto _ : state) {
        // The body manager's update comes before the task passes, so each iteration starts from
        // fresh body flags and not from the hits of the one before.
        CBodyMgr::Update();
        system.RunPrepare();
        system.RunMain();
        benchmark::ClobberMemory();
    }
    FrameShare(state);
    // Each collider leaves the manager before it is deleted, and all of this precedes Destroy, so
    // the manager is not left with a pointer to freed memory.
    for (CBodyCollider* b : bodies) {
        CBodyMgr::Remove(b);
        delete b;
    }
    CBodyMgr::Destroy();
}
BENCHMARK(BlastSpheres30);

class WallGimmick : public CGimBase {
public:
    WallGimmick(MlTask* parent, std::vector<uint8_t>* mesh, const QvVector4& at) : CGimBase(parent) {
        // Create may give null, so the position is set only on a collider that exists. The
        // constructor finishes before Register sees the gimmick, which therefore arrives with its
        // wall in place.
        m_wallColl = CCollMgr::NearestCollider::Create(mesh->data(), uint32_t(mesh->size()));
        if (m_wallColl != nullptr) m_wallColl->SetPosition(&at);
    }
};

void SeeThroughPass200(benchmark::State& state) {
    PlayerCameraScope cameraScope;
    HyCamera* camera = PlayerCameraScope::Camera();
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    CCharaMgr::Create(root);
    new CZp(root, {0, 0, 0, 0, 1, 0, 0}, MotionSetupRecord{}, nullptr);
    camera->SetPositionXYZ(0.0f, 150.0f, 600.0f);
    camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
    CGimmickMgr* mgr = GimMgrCreate(root);
    GimMgrSetEnable(1);
    std::vector<std::vector<uint8_t>> meshes;
    // Room for all 200 meshes is taken up front, so push_back does not move the vectors whose
    // addresses go to the gimmicks.
    meshes.reserve(200);
    for (int32_t i = 0; i < 200; ++i) {
        meshes.push_back(WriteHitMesh({HitMeshBox({-20, 0, -20, 1}, {20, 60, 20, 1}, 1)}));
        // Twenty columns and ten rows, 60 apart: i = 0 stands at x = -570, z = 0 and i = 199 at x
        // = 570, z = 540. The boxes are 40 wide, which leaves gaps of 20.
        const QvVector4 at{float(i % 20) * 60.0f - 570.0f, 0.0f, float(i / 20) * 60.0f, 1.0f};
        CGimmickMgr::Register(new WallGimmick(root, &meshes.back(), at));
    }
    for (auto _ : state) {
        // MainPost is called directly, so the other tasks under the root add nothing to the time.
        mgr->MainPost();
        benchmark::ClobberMemory();
    }
    FrameShare(state);
    // The gimmicks are deleted here because meshes is declared after system and is destroyed
    // before it; the mesh bytes are still alive at this point.
    system.KillAll();
    system.DeleteKilled();
}
BENCHMARK(SeeThroughPass200);

}  // namespace

BENCHMARK_MAIN();
