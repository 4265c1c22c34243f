// The controllers of special missions: each type's aim point, the scene's
// result position, type 8's fail radius and sprite, type 9's scene
// condition.
#include <gtest/gtest.h>

#include "game/chara/controller/mission_controller.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "tests/support/test_hide_place.h"
#include "game/sprite/mission/tc_spr_mission_arrow.h"
#include "game/sprite/mission/tc_spr_set.h"
#include "tests/game/chara/controller/controller_fixture.h"

namespace {

using namespace ControllerFixture;

// Every test starts with the target at (1, 2, 3), the player on side 0 at (10, 0, 20) and the
// rival on side 1 at (0, 0, 50). A target that still reads (1, 2, 3) shows that the controller did
// not store one.
class MissionControllers : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        SetTarget({1.0f, 2.0f, 3.0f, 1.0f});
        m_player = Chara(0, 0, {10.0f, 0, 20.0f, 1});
        m_rival = Chara(1, 1, {0, 0, 50.0f, 1});
    }
    static void SetTarget(const QvVector4& v) { SceneSetTargetPos(&v.x); }
    static QvVector4 Target() {
        QvVector4 v;
        SceneGetTargetPos(&v.x);
        return v;
    }
    // Builds a new controller, updates it once and returns a reference into it. The next Aim or
    // Make destroys that controller, so use or copy the point before then.
    const QvVector4& Aim(int32_t type, CZp* owner = nullptr) {
        CController* c = Make(owner != nullptr ? owner : m_player, type);
        c->Update();
        return *c->GetAimPoint();
    }
    static void ExpectPoint(const QvVector4& v, float x, float y, float z) {
        EXPECT_FLOAT_EQ(v.x, x);
        EXPECT_FLOAT_EQ(v.y, y);
        EXPECT_FLOAT_EQ(v.z, z);
    }

    CZp* m_player = nullptr;
    CZp* m_rival = nullptr;
    const QvVector4 kDir{0, 0, 1.0f, 1.0f};
};

TEST_F(MissionControllers, FixedAimsLeaveTheResultPosition) {
    // Type 5 aims at the stored target itself, while 6 and 20 have fixed points that depend on
    // neither character.
    ExpectPoint(Aim(5), 1.0f, 2.0f, 3.0f);
    ExpectPoint(Aim(6), -45.0f, 0.0f, -60.0f);
    ExpectPoint(Aim(20), 20.8f, 11.6f, 32.7f);
    ExpectPoint(Target(), 1.0f, 2.0f, 3.0f);
}

TEST_F(MissionControllers, TypeSevenStoresTheRivalOffset) {
    ExpectPoint(Aim(7), 0.0f, 0.0f, 50.0f);
    // The target is the rival's position plus (0, 18, 30), so (0, 0, 50) becomes (0, 18, 80). The
    // aim point stays on the rival without the offset.
    ExpectPoint(Target(), 0.0f, 18.0f, 80.0f);
}

TEST_F(MissionControllers, GimmickAimsAndKeptPointsWhileMissing) {
    ExpectPoint(Aim(10), 0.0f, 0.0f, 0.0f);  // no gimmick 28: the reset point stays
    ExpectPoint(Target(), 1.0f, 2.0f, 3.0f);
    {
        // The inner block limits how long the gimmick exists, and the same controller is updated
        // again after it has gone.
        TestHidePlace g28(3, 28, 25, {7.0f, 8.0f, 9.0f, 1.0f}, kDir);
        g28.SetType(28);
        m_controller->Update();
        ExpectPoint(*m_controller->GetAimPoint(), 7.0f, 8.0f, 9.0f);
        ExpectPoint(Target(), 7.0f, 8.0f, 9.0f);
    }
    m_controller->Update();  // gone again: the last point is kept
    ExpectPoint(*m_controller->GetAimPoint(), 7.0f, 8.0f, 9.0f);

    TestHidePlace value1(2, 1, 0, {30.0f, 0, 0, 1.0f}, kDir);
    // The second point differs from the position (30, 0, 0), which shows that type 14 aims at the
    // second point.
    value1.SetSecondPoint({31.0f, 32.0f, 33.0f, 1.0f});
    ExpectPoint(Aim(14), 31.0f, 32.0f, 33.0f);
    ExpectPoint(Target(), 31.0f, 32.0f, 33.0f);

    // Type 17: the player's base value 1 picks value 2, else value 1.
    ExpectPoint(Aim(17), 30.0f, 0.0f, 0.0f);
    TestHidePlace value2(2, 2, 0, {40.0f, 0, 0, 1.0f}, kDir);
    TestHidePlace base(1, 1, 0, {0, 0, 0, 1.0f}, kDir);
    m_player->SetBase(1);
    ExpectPoint(Aim(17), 40.0f, 0.0f, 0.0f);
}

TEST_F(MissionControllers, TypeThirteenAimsOffThePlayer) {
    // The rival owns the controller, but the offset (35, 10, -1000) is added to the player: (10,
    // 0, 20) becomes (45, 10, -980).
    ExpectPoint(Aim(13, m_rival), 45.0f, 10.0f, -980.0f);
    ExpectPoint(Target(), 45.0f, 10.0f, -980.0f);
    TestHidePlace g40(3, 40, 25, {1.0f, 1.0f, 1.0f, 1.0f}, kDir);
    g40.SetType(40);
    // With gimmick 40 present its position serves as the offset from the player: (1, 1, 1) + (10,
    // 0, 20) = (11, 1, 21).
    ExpectPoint(Aim(13, m_rival), 11.0f, 1.0f, 21.0f);
}

TEST_F(MissionControllers, TypeEightFailsNearTheGimmickWhateverTheHeight) {
    // The player stands in area 1 at (10, 0, 20); the nearest hiding place
    // (the search of kind 2) 19.9 away horizontally and 50 above.
    TestHidePlace near(1, 5, 0, {10.0f, 50.0f, 39.9f, 1.0f}, kDir);
    // Only the 19.9 along z counts and the 50 in height does not, so this sets fail condition 8.
    Aim(8);
    EXPECT_EQ(SceneGetFailCondition(), 8);

    struct Case {
        int stateTest;
        int nearActive;
    } const cases[] = {{1, 1}, {0, 0}};  // does not count; the far one
    // This one is 20.1 away, so together the two places put the limit between 19.9 and 20.1.
    TestHidePlace far(1, 6, 0, {10.0f, 0.0f, 40.1f, 1.0f}, kDir);
    for (const Case& c : cases) {
        // Setting the scene again clears the fail condition left by the earlier Aim, so each case
        // starts from 0.
        SetSceneNo(2);
        near.SetStateTest(c.stateTest);
        near.SetActive(c.nearActive);
        Aim(8);
        EXPECT_EQ(SceneGetFailCondition(), 0) << c.stateTest << c.nearActive;
    }
}

TEST_F(MissionControllers, TypeEightShowsTheArrowWhileTheSceneRuns) {
    MlTaskSystem system;
    auto* sprites = new TCSprSet(new MlTask(&system));
    // One Main pass creates the arrows. Before it there would be nothing for GetArrow to return.
    sprites->Main();  // the arrows, hidden
    ASSERT_NE(sprites->GetArrow(0), nullptr);
    TCtrlGenerate setup{nullptr};
    setup.missionSprites = sprites;
    g_CtrlGenerate = &setup;
    Aim(8);
    EXPECT_EQ(sprites->GetArrow(0)->IsVisible(), 0);  // argument -1
    SetSceneResultArg(1);
    Aim(8);
    EXPECT_EQ(sprites->GetArrow(0)->IsVisible(), 1);
    EXPECT_EQ(sprites->GetArrow(1)->IsVisible(), 0);
    // Hides the arrow from the last step, so that a visible arrow below could only come from the
    // next Aim.
    sprites->HideChild();
    // The scene has failed from here on, so type 8 no longer shows its arrow even though the
    // argument is still 1.
    SceneCheckFail(1, 120.0f);
    Aim(8);
    EXPECT_EQ(sprites->GetArrow(0)->IsVisible(), 0);
    // The global points at a local object and must be cleared before the test returns, or later
    // tests would follow a dangling pointer.
    g_CtrlGenerate = nullptr;
}

TEST_F(MissionControllers, TypeNineClearsConditionFourWithoutAHidingPlaceOnSideZero) {
    CController* cpu = Make(m_rival, 9);
    {
        // Facing +z from x = 10: the rival at x = 0 lies on its side 0.
        TestHidePlace sideZero(1, 3, 0, {10.0f, 0, 50.0f, 1.0f}, {10.0f, 0, 60.0f, 1.0f});
        cpu->Update();
        EXPECT_EQ(SceneGetClearCondition(), 0);
    }
    // The same place moved to x = -10 has the rival on its other side. The first one was destroyed
    // with its block, so no place has the rival on side 0 and condition 4 is set.
    TestHidePlace sideOne(1, 3, 0, {-10.0f, 0, 50.0f, 1.0f}, {-10.0f, 0, 60.0f, 1.0f});
    cpu->Update();
    EXPECT_EQ(SceneGetClearCondition(), 4);
    EXPECT_FLOAT_EQ(cpu->GetAimPoint()->x, 10.0f);  // and aims at the player
}

}  // namespace
