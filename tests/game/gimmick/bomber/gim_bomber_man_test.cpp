// The Japan stage's bomb thrower and its bombs: the throws while the scene
// runs, the arc to the player's height, a shot bomb and a landed one.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gimmick/bomber/bomber_bomb.h"
#include "game/gimmick/bomber/gim_bomber_man.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/gimmick/factory_arm/factory_fixture.h"

namespace {

// Places a single thrower at (100, 55, -150). The first test derives its expected throw direction
// from this position, and the second repeats it as the starting point of its own bombs, so the
// numbers must change together.
class BomberTest : public FactoryTrapTest {
protected:
    CGimBomberMan* Bomber() {
        GimEntityDesc e = Entity("CGimBomberMan", {}, false);
        e.placement.pos[0] = 100.0f;
        e.placement.pos[1] = 55.0f;
        e.placement.pos[2] = -150.0f;
        return PlaceOne<CGimBomberMan>(e, 1);
    }
};

TEST_F(BomberTest, EveryThrowIsOneBombAtThePlayer90To200FramesApart) {
    CGimBomberMan* bomber = Bomber();
    ASSERT_NE(bomber, nullptr);
    EXPECT_EQ(bomber->GetType(), GIM_TYPE_BOMBER_MAN);
    ASSERT_EQ(bomber->GetBomberState(), 1);
    const QvVector4 player{0.0f, 0.0f, 0.0f, 1.0f};
    Player(player);
    std::vector<int> throws;
    for (int frame = 1; frame <= 1500; ++frame) {
        // The count is read before the frame runs, so a change afterwards marks this frame as a
        // throw.
        const int32_t before = bomber->GetThrowCount();
        Frame();
        if (bomber->GetThrowCount() == before) continue;
        EXPECT_EQ(bomber->GetThrowCount(), before + 1) << "one bomb per throw";
        throws.push_back(frame);
        // An earlier bomb may still be a child of the thrower, so the last child is taken as the
        // new one.
        std::vector<TBomberBomb*> bombs = Children<TBomberBomb>(bomber);
        ASSERT_FALSE(bombs.empty());
        const TBomberBomb* bomb = bombs.back();
        // Aimed straight at the fighter, rising at 30 degrees (one frame of
        // the flight has run).
        QvVector4 v = bomb->GetBombVel();
        // The frame already flown took one step of gravity off the upward speed; adding it back
        // gives the launch velocity.
        v.y += bomb->GetGravity();
        const float h = std::sqrt(v.x * v.x + v.z * v.z);
        // From (100, -150) to the player at the origin is (-100, 150), length about 180.3, so the
        // unit direction is about (-0.555, 0.832).
        EXPECT_NEAR(v.x / h, -100.0f / std::sqrt(100.0f * 100.0f + 150.0f * 150.0f), 1e-4f);
        EXPECT_NEAR(v.z / h, 150.0f / std::sqrt(100.0f * 100.0f + 150.0f * 150.0f), 1e-4f);
        EXPECT_NEAR(v.y / h, std::tan(3.14159265f / 6.0f), 1e-3f);
        EXPECT_EQ(bomb->GetFloorY(), 0.0f);
        EXPECT_TRUE(HasCue(LastCues(), 3, 30111));
        // The spin is 1 to 10 degrees a frame.
        EXPECT_GE(bomb->GetSpinStep(), 65536 / 360);
        // A full turn is 65536 units, so integer division makes the bounds 182 and 1820.
        EXPECT_LE(bomb->GetSpinStep(), 10 * 65536 / 360);
    }
    // Even at the longest gap of 201 frames, seven throws take 1407 of the 1500 frames.
    ASSERT_GE(throws.size(), 7u);
    // The first interval counts from the start of play (frame 1 takes it).
    for (size_t i = 1; i < throws.size(); ++i) {
        EXPECT_GE(throws[i] - throws[i - 1], 91) << i;
        EXPECT_LE(throws[i] - throws[i - 1], 201) << i;
    }
}

TEST_F(BomberTest, AShotBombBurstsALandedOneReportsAndOneAfterTheSceneGoesSilently) {
    // The bombs under a holder of their own, thrown from (100, 55, -150).
    MlTask* holder = new MlTask(m_root);
    Player({0.0f, 0.0f, 0.0f, 1.0f});
    // The order of the cases matters, as the scene's state is not reset between them: the shot
    // bomb needs fail condition 0 before the landed one sets 7, and the failed scene comes last.
    struct Case {
        bool shoot, sceneOver;
        int32_t bursts, result, failCondition;
    } cases[] = {{true, false, 1, 2, 0}, {false, false, 1, 2, 7}, {false, true, 0, 1, 1}};
    for (const Case& c : cases) {
        auto* bomb = new TBomberBomb(holder, BomberThrow{nullptr, {100.0f, 55.0f, -150.0f, 1.0f},
                                                        {0.0f, 0.0f, 0.0f, 1.0f}, 60});
        Frames(5);
        ASSERT_NE(bomb->GetCollider(), nullptr);
        if (c.shoot) Shoot(bomb->GetCollider(), 1.0f, bomb->GetBombPos());
        if (c.sceneOver) SceneCheckFail(1, 1.0f);
        int frames = 0;
        // The limit turns a bomb that never ends into a failure instead of a hang. The bomb
        // pointer is not used after this loop.
        while (!Children<TBomberBomb>(holder).empty() && frames < 200) {
            Frame();
            ++frames;
        }
        EXPECT_LT(frames, 200);
        if (!c.shoot) {
            // The 5 frames run before the loop count towards the flight of 60, so the loop itself
            // should take 54 to 58.
            EXPECT_NEAR(frames + 5, 61, 2) << "lands after its flight frames";
        }
        EXPECT_EQ(SceneFx(holder, TBomberBomb::kBurstItem, 466), c.bursts);
        EXPECT_EQ(SceneGetResult(), c.result);
        EXPECT_EQ(SceneGetFailCondition(), c.failCondition);
        EXPECT_EQ(HasCue(LastCues(), 4, 30210), c.shoot);
        EXPECT_EQ(HasCue(LastCues(), 3, 30112), !c.shoot && !c.sceneOver);
        // The holder is shared by the cases, so a burst left here would be counted again in the
        // next one.
        for (TGimSceneFx* fx : Children<TGimSceneFx>(holder)) fx->Kill();
        Frame();
    }
}

}  // namespace
