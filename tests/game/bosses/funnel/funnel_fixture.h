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
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/gimmick/gim_mgr_placeholder.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/game/bosses/boss/boss_fixture.h"
#include "tests/support/player_camera_scope.h"

namespace FunnelFixture {

using namespace BossFixture;

constexpr int32_t kBossArea = 2;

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
        m_anchors.push_back(std::make_unique<CGimHideStandIn>(kBossArea, n, 1, at, at));
        m_anchors.back()->SetPlaceholderSecondPoint(look);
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

    std::vector<std::unique_ptr<CGimHideStandIn>> m_anchors;
    std::unique_ptr<PlayerCameraScope> m_cameras;
};

}  // namespace FunnelFixture
