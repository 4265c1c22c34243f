// The Hong Kong background wall over the sample bank: each of its two
// objects turns translucent on its own while it stands between player 0's
// camera and character, the alphas hold without a camera or character,
// and a wall without hit points goes on its 360th running frame whatever
// the frame step.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/hk_bg_wall/gim_hk_bg_wall.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/game/gimmick/gim_hit_fakes.h"
#include "tests/support/player_camera_scope.h"
#include "tools/formats/sample_sign_items.h"

namespace {

// The wall stands at (0, 0, 100): its first object spans x -40..0, its
// second 0..40, both y 0..60 and z 98..102.
constexpr QvVector4 kWallAt = {0.0f, 0.0f, 100.0f, 1.0f};

// A test places all its walls at once: a new placement file's loader takes
// the last one's gimmicks away.
class HKBgWallTest : public CoverTest {
protected:
    static GimEntityDesc WallEntity(int32_t hp, int32_t variant) {
        GimEntityDesc e = Entity("CGimHKBgWall", {}, false);
        e.placement.pos[0] = kWallAt.x;
        e.placement.pos[1] = kWallAt.y;
        e.placement.pos[2] = kWallAt.z;
        e.parameter = GimWriteHKBgWallParam(hp, variant);
        return e;
    }
    std::vector<CGimHKBgWall*> Walls(const std::vector<GimEntityDesc>& entities) {
        std::vector<CGimHKBgWall*> out;
        for (CGimBase* g : Place(entities)) out.push_back(dynamic_cast<CGimHKBgWall*>(g));
        return out;
    }
    static bool Registered(const CGimBase* g) {
        for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i)
            if (GimMgrGetAt(i) == g) return true;
        return false;
    }

    // Kept past the tear-down, which takes the walls away first.
    FakeFighters m_fighters;
    std::unique_ptr<PlayerCameraScope> m_camera;
};

TEST_F(HKBgWallTest, EachObjectTurnsTranslucentOnItsOwn) {
    CZp* fighter = m_fighters.Add(1);
    m_camera = std::make_unique<PlayerCameraScope>();
    ASSERT_NE(CCharaMgr::GetPlayerChara(0), nullptr);
    ASSERT_NE(PlayerCameraScope::Camera(), nullptr);
    const std::vector<CGimHKBgWall*> walls = Walls({WallEntity(1, 0), WallEntity(1, 1)});
    ASSERT_EQ(walls.size(), 2u);
    for (int32_t variant : {0, 1}) {
        ASSERT_NE(walls[size_t(variant)], nullptr);
        ASSERT_EQ(walls[size_t(variant)]->GetWallState(), 2);
        EXPECT_EQ(walls[size_t(variant)]->GetDrawObject(), DataBank_GetObject(470, variant == 0 ? 73 : 77));
        EXPECT_EQ(walls[size_t(variant)]->GetDrawObject2(), DataBank_GetObject(470, variant == 0 ? 239 : 240));
    }
    struct Case {
        const char* what;
        QvVector4 chara, eye;
        float alpha, alpha2;
    };
    const Case cases[] = {
        {"behind the first object", {-20, 10, 80, 1}, {-20, 10, 130, 1}, 0.3f, 1.0f},
        {"behind the second", {20, 10, 80, 1}, {20, 10, 130, 1}, 1.0f, 0.3f},
        {"behind both", {-30, 10, 80, 1}, {30, 10, 120, 1}, 0.3f, 0.3f},
        {"beside the wall", {80, 10, 80, 1}, {80, 10, 130, 1}, 1.0f, 1.0f},
        {"behind the first again", {-20, 10, 80, 1}, {-20, 10, 130, 1}, 0.3f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fighter->SetLocalPosition(c.chara);
        const QvVector eye{c.eye.x, c.eye.y, c.eye.z}, target{c.chara.x, c.chara.y, c.chara.z};
        PlayerCameraScope::Camera()->SetPositionTarget(&eye, &target);
        Frame();
        QvVector4 at;
        const QvVector4 origin{0, 0, 0, 1};
        fighter->LocalToWorld(&at, &origin);
        ASSERT_EQ(at.z, c.chara.z);
        for (const CGimHKBgWall* wall : walls) {
            EXPECT_EQ(wall->GetSeeThroughAlpha(), c.alpha);
            EXPECT_EQ(wall->GetAlpha2(), c.alpha2);
        }
    }
    // Without the camera the last alphas hold.
    TCtrlGenerate* setUp = g_CtrlGenerate;
    g_CtrlGenerate = nullptr;
    ASSERT_EQ(PlayerCameraScope::Camera(), nullptr);
    fighter->SetLocalPosition({80, 10, 80, 1});
    Frame();
    g_CtrlGenerate = setUp;
    for (const CGimHKBgWall* wall : walls) {
        EXPECT_EQ(wall->GetSeeThroughAlpha(), 0.3f);
        EXPECT_EQ(wall->GetAlpha2(), 1.0f);
    }
}

TEST_F(HKBgWallTest, AWallWithoutHitPointsGoesOnIts360thRunningFrame) {
    CFrameTimer::SetPausedStep(2.0f);
    const std::vector<CGimHKBgWall*> walls = Walls({WallEntity(1, 0), WallEntity(0, 1)});
    ASSERT_EQ(walls.size(), 2u);
    CGimHKBgWall* kept = walls[0];
    CGimHKBgWall* wall = walls[1];
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->GetWallState(), 2);
    ASSERT_EQ(wall->GetRemoveTimer(), 360.0f) << "no running frame yet";
    Frames(359);
    ASSERT_TRUE(Registered(wall));
    EXPECT_EQ(wall->GetRemoveTimer(), 1.0f);
    EXPECT_EQ(wall->GetState(), 2);
    Frame();
    EXPECT_FALSE(Registered(wall)) << "removed at the frame's end";
    EXPECT_TRUE(Registered(kept));
    EXPECT_EQ(kept->GetRemoveTimer(), 360.0f);
    EXPECT_EQ(kept->GetState(), 0);
}

}  // namespace
