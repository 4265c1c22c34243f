// The Japan bomb thrower on its generated stage (scene 27, "mid_1_02_zp02_ex.mxe"),
// run through the game's frame at step 1.0: a bomb shot in the air by
// player 0 bursts; the next one lands at player 0's height and reports
// condition 7, which fails the mission.
#include <gtest/gtest.h>

#include "game/gimmick/bomber/bomber_bomb.h"
#include "game/gimmick/bomber/gim_bomber_man.h"
#include "game/gimmick/factory_arm/gim_scene_fx.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_trap_machines.h"

namespace {

constexpr int32_t kBomberScene = 27;

class BomberStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    BomberStageTest() { m_unshaded = true; }
    static CGimBomberMan* Bomber() {
        for (int32_t i = 0; i < GimMgrGetCount(); ++i)
            if (auto* b = dynamic_cast<CGimBomberMan*>(GimMgrGetAt(i))) return b;
        return nullptr;
    }
    static TBomberBomb* Bomb(const CGimBomberMan* bomber) {
        for (MlTask* t = bomber->GetFirstChild(); t != nullptr; t = t->GetNext())
            if (auto* b = dynamic_cast<TBomberBomb*>(t); b != nullptr && !b->IsKilled()) return b;
        return nullptr;
    }
    static int32_t Bursts(const CGimBomberMan* bomber) {
        int32_t n = 0;
        for (MlTask* t = bomber->GetFirstChild(); t != nullptr; t = t->GetNext())
            if (auto* fx = dynamic_cast<TGimSceneFx*>(t)) n += fx->GetItem() == TBomberBomb::kBurstItem;
        return n;
    }
    // Frames until the thrower has a bomb in the air; null after the limit.
    static TBomberBomb* WaitForBomb(GimmickStage& stage, CGimBomberMan* bomber, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (TBomberBomb* b = Bomb(bomber)) return b;
            stage.Frame();
        }
        return Bomb(bomber);
    }
};

TEST_F(BomberStageTest, AShotBombBurstsInTheAirAndTheNextLandsAndReports) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kBomberScene));
    SetSceneResultArg(1);
    CGimBomberMan* bomber = Bomber();
    ASSERT_NE(bomber, nullptr);
    EXPECT_EQ(bomber->GetPosition()->x, SAMPLE_BOMBER_X);
    TBomberBomb* bomb = WaitForBomb(stage, bomber, 260);
    ASSERT_NE(bomb, nullptr) << "a throw within 200 frames of play";
    ASSERT_EQ(SceneGetResult(), 2);
    // Some frames up the arc, then player 0 shoots it.
    stage.Frames(20);
    ASSERT_EQ(Bomb(bomber), bomb);
    const QvVector4 at = bomb->GetBombPos();
    ASSERT_GT(at.y, bomb->GetFloorY());
    ASSERT_TRUE(stage.LookAt({at.x, at.y + 30.0f, at.z + 60.0f, 1.0f}, at));
    ASSERT_EQ(stage.Shoot(at), bomb->GetCollider());
    stage.Frame();
    EXPECT_EQ(Bomb(bomber), nullptr);
    EXPECT_EQ(Bursts(bomber), 1);
    EXPECT_EQ(SceneGetFailCondition(), 0);
    // The next bomb lands at the height player 0 had at its throw.
    TBomberBomb* next = WaitForBomb(stage, bomber, 260);
    ASSERT_NE(next, nullptr);
    int frames = 0;
    while (Bomb(bomber) == next && frames < 400) {
        stage.Frame();
        ++frames;
    }
    EXPECT_LT(frames, 400);
    EXPECT_GE(frames, 180) << "the shortest flight";
    EXPECT_EQ(SceneGetFailCondition(), TBomberBomb::kFailCondition);
    EXPECT_EQ(SceneGetResult(), 1) << "failed";
}

}  // namespace
