// The boss's units on the real character and collision layers: the boss
// fixture (writer-made banks 101 to 104, the sample csd.bin, the life store,
// a character manager, a paused frame timer), with the gun-hit list emptied
// of its frame's hits after every frame as the late frame hook does, a
// seeded generator, and anchors as hiding places of the boss's area.
#pragma once

#include <memory>
#include <vector>

#include "game/bosses/funnel/funnel.h"
#include "game/bosses/funnel/funnel_shot.h"
#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "tests/support/test_hide_place.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/bosses/boss/boss_fixture.h"
#include "tests/support/player_camera_scope.h"
#include "tools/formats/hit_mesh_writer.h"

namespace FunnelFixture {

using namespace BossFixture;

constexpr int32_t kBossArea = 2;

// A standing character in player 0's place with the boss's body and hit
// shapes (sample bank 101, shapes of bank 104): it takes the frame's hits
// through the character's damage into the life store and keeps its hit
// shapes on its bones, lowered by `sink` (the sample body's shapes start 2
// above the feet, where missiles aim); it aims (situation 2) unless told
// otherwise.
class TargetChara : public CZp {
public:
    TargetChara(MlTask* parent, const QvVector4& at)
        : CZp(parent, {0, 0, 0, 0, 1, 0, 0}, BossData::SetupRow(0), BossData::TypeTable()) {
        SetLocalPosition(at);
    }
    int32_t situation = 2;
    float sink = 0.0f;
    int32_t GetSituation() const override { return situation; }
    int32_t GetActionState() const override { return 0; }
    void Prepare() override {}
    void Main() override {
        DamageUpdate();
        m_player.Update();
        QvMatrix world;
        GetWorldMatrix(&world);
        world.m[13] -= sink;
        if (GetHitShapes() != nullptr) GetHitShapes()->UpdateMatrices(&world, m_player.GetModel());
    }
};

class FunnelTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qvRandomSwapStateA(0x1234u, 0x5678u);
        qvRandomSwapStateB(0x9abcu, 0xdef0u);
    }
    void TearDown() override {
        // The units first: the camera scope's game-play set-up deletes every
        // gun-hit collider still listed when it goes.
        m_system.KillAll();
        m_system.DeleteKilled();
        m_cameras.reset();
        m_anchors.clear();
        CCollMgr::RemoveAll(31);
        m_meshes.clear();
        BossTest::TearDown();
    }
    // One frame, then the frame's gun hits are cleared.
    void Step() {
        Frame();
        CHitMgr::ClearHits();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    template <class F>
    int StepsUntil(F done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }
    // Anchor n (1..) of the boss's area at the point, looking at `look`.
    void AddAnchor(int32_t n, const QvVector4& at, const QvVector4& look) {
        m_anchors.push_back(std::make_unique<TestHidePlace>(kBossArea, n, 1, at, at));
        m_anchors.back()->SetSecondPoint(look);
    }
    // A floor of half-size 400 at the height in the stage's list 1.
    void AddFloor(float y = 0.0f) {
        m_meshes.push_back(WriteHitMesh({HitMeshQuad({-400, y, 400, 1}, {400, y, 400, 1}, {400, y, -400, 1},
                                                     {-400, y, -400, 1}, 1)}));
        std::vector<uint8_t>& block = m_meshes.back();
        SHitMesh* mesh = HitMesh::Prepare(block.data(), uint32_t(block.size()));
        ASSERT_NE(mesh, nullptr);
        CCollMgr::Add(1, new CCollMgr::NearestCollider(mesh));
    }
    // Player 0's camera at the eye looking at the point.
    void Look(const QvVector4& eye, const QvVector4& at) {
        if (!m_cameras) m_cameras = std::make_unique<PlayerCameraScope>();
        HyCamera* camera = PlayerCameraScope::Camera();
        camera->SetPositionXYZ(eye.x, eye.y, eye.z);
        camera->SetTargetXYZ(at.x, at.y, at.z);
        camera->SetUpVectorXYZ(0, 1.0f, 0);
    }
    static QvVector4 Position(const CFunnel* unit) {
        QvVector4 p;
        unit->GetWorldPosition(&p);
        return p;
    }
    static float Distance(const QvVector4& a, const QvVector4& b) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // The live shots under the boss.
    static std::vector<CFunnelShot*> Shots(CBoss* boss) {
        std::vector<CFunnelShot*> shots;
        for (MlTask* t = boss->GetFirstChild(); t != nullptr; t = t->GetNext()) {
            if (auto* shot = dynamic_cast<CFunnelShot*>(t); shot != nullptr && !shot->IsKilled()) shots.push_back(shot);
        }
        return shots;
    }

    std::vector<std::unique_ptr<TestHidePlace>> m_anchors;
    std::unique_ptr<PlayerCameraScope> m_cameras;
    std::vector<std::vector<uint8_t>> m_meshes;
};

}  // namespace FunnelFixture
