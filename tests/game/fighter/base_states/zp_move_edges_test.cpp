// Edges of the moves: a pedal repeat during the start phase, the preferred
// side of a wide crouched turn, a destroyed base, the quick zoom's one turn
// toward the camera's aim and the step's shooting window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/collision/angle/game_angle.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "tests/game/fighter/base_states/duel_fixture.h"

namespace {

using namespace DuelFixture;
using namespace ZpAction;

// Starts standing (the start motion carries it nowhere), so that the start
// phase ends where the character set out.
class StartZp : public DuelZp {
public:
    using DuelZp::DuelZp;
    using CZp::InitMoveShared;
    int32_t RouteDirection() const { return m_routeDirection; }
    float StartTimer() const { return m_startTimer; }
    float StartLimit() const { return m_startLimit; }
    void SetCoverSide(int32_t side) { m_coverSide = side; }

    const ZpTimedMotion* GetStartSideRecord(int32_t) const override { return &kStandStart; }
    const ZpTimedMotion* GetStartRecordA(int32_t) const override { return &kStandStart; }
    const ZpTimedMotion* GetStartRecordB(int32_t) const override { return &kStandStart; }
    const ZpTimedMotion* GetStartRecordC(int32_t) const override { return &kStandStart; }
    static constexpr ZpTimedMotion kStandStart{{1, MotionFixture::kCommonBank, MotionFixture::kStand}, 4.0f, 0};
};

class MoveEdges : public Duel {
protected:
    StartZp* MakeStart(int32_t base, int32_t coverSide) {
        auto* zp = new StartZp(m_root, {0, 0, 0, 0, 1, 0, 0}, MotionFixture::BodySetup(), &kTypeTable);
        zp->OnCreate();
        zp->Reset({7, base, coverSide, 0, 0});
        zp->SetActive(1);
        LifeBullet::Reload(0);
        return zp;
    }
    static void PressA(DuelZp* zp) { zp->feed.pedalAPressed = zp->feed.pedalAHeld = 1; }
};

TEST_F(MoveEdges, ARepeatDuringTheStartPhaseIsActedOnRightAfterIt) {
    for (auto& hide : m_hides) hide->SetHideType(20);  // a slide chain
    StartZp* zp = MakeStart(0, 0);
    Frames(2);
    PressA(zp);
    Frame();
    ASSERT_EQ(zp->GetActionState(), MoveNext);
    // Beside hiding place 0 on its side 0, where the slide check finds it.
    zp->SetLocalPosition({90.0f, 0.0f, 2.0f, 1.0f});
    zp->feed.pedalAPressed = 0;  // held a second frame: a repeat on side 0
    Frame();
    ASSERT_EQ(zp->GetPedalRepeatSide(), 0);
    zp->feed = InputFrame{};
    Frame();
    ASSERT_EQ(zp->GetPedalRepeatSide(), 2) << "released: the repeat is only remembered";
    ASSERT_EQ(zp->GetActionState(), MoveNext);
    for (int i = 0; i < 60 && zp->GetActionState() == MoveNext; ++i) Frame();
    EXPECT_EQ(zp->GetActionState(), SlideStart);
    // In the first frame whose check finds the start phase over: the start
    // frame and the frames of the timer at 0 to the limit.
    int32_t moveFrames = 0;
    for (int32_t id : zp->states) moveFrames += id == MoveNext;
    EXPECT_EQ(float(moveFrames), std::floor(zp->StartLimit()) + 2.0f);
}

// Crouched (move mode 1): a turn of 0x6000 or more goes round the cover side;
// a smaller one takes the shorter way.
TEST_F(MoveEdges, AWideCrouchedTurnGoesRoundTheCoverSide) {
    struct Case {
        int32_t coverSide;
        int32_t angle;  // route direction minus yaw
        int32_t goal;   // the unwrapped goal minus yaw
    } cases[] = {
        {0, 0x6000, 0x6000 - 0x10000},
        {0, -0x6000, -0x6000},
        {1, -0x6000, -0x6000 + 0x10000},
        {1, 0x6000, 0x6000},
        {0, 0x5FFF, 0x5FFF},
        {1, -0x5FFF, -0x5FFF},
    };
    for (const Case& c : cases) {
        StartZp* zp = MakeStart(1, c.coverSide);
        Frames(2);
        zp->SetLocalPosition({60.0f, 0.0f, 0.0f, 1.0f});
        Frame();
        zp->SetCoverSide(c.coverSide);
        zp->InitMoveShared();  // plans the route: its direction
        const int32_t direction = zp->RouteDirection();
        const int32_t yaw = direction - c.angle;
        zp->GetMover()->SetAngles(0, yaw, 0, 0);
        zp->SetMoveMode(1);
        zp->InitMoveShared();
        ASSERT_EQ(zp->RouteDirection(), direction) << c.angle;
        EXPECT_EQ(zp->GetMover()->GetTurnGoal() - zp->GetMover()->GetYaw(), c.goal)
            << "side " << c.coverSide << " angle " << c.angle;
        zp->Kill();
    }
}

TEST_F(MoveEdges, ADestroyedBaseCloseByReBasesOrTurnsBack) {
    struct Case {
        const char* what;
        int32_t from;     // the move goes to from + 1 (cover side 0)
        float distance;   // from the new base point when it is destroyed
        bool rebased;     // another base at once, no turn
        bool turns;
    } cases[] = {
        {"a neighbour beyond: re-based", 0, 20.0f, true, false},
        {"the end of the chain: turns back", 1, 20.0f, false, true},
        {"30 away: nothing yet", 1, 30.0f, false, false},
    };
    for (const Case& c : cases) {
        for (auto& hide : m_hides) hide->SetActive(1);
        StartZp* zp = MakeStart(c.from, 0);
        Frames(2);
        PressA(zp);
        Frame();
        zp->feed = InputFrame{};
        const int32_t target = c.from + 1;
        ASSERT_EQ(zp->GetBaseId(), target) << c.what;
        for (int i = 0; i < 60 && !(zp->StartTimer() > zp->StartLimit()); ++i) Frame();
        ASSERT_EQ(zp->GetActionState(), MoveNext) << c.what;
        const QvVector4 point = *zp->GetBasePoint();
        zp->SetLocalPosition({point.x + c.distance, point.y, point.z, 1.0f});
        m_hides[size_t(target)]->SetActive(0);
        zp->states.clear();
        Frames(2);
        const bool turned = std::find(zp->states.begin(), zp->states.end(), MoveTurn) != zp->states.end();
        EXPECT_EQ(turned, c.turns) << c.what;
        if (c.rebased) {
            EXPECT_NE(zp->GetBaseId(), target) << c.what;
            EXPECT_EQ(zp->GetActionState(), MoveNext) << c.what;
        } else if (!c.turns) {
            EXPECT_EQ(zp->GetBaseId(), target) << c.what;
            EXPECT_EQ(zp->GetActionState(), MoveNext) << c.what;
        }
        zp->Kill();
    }
    for (auto& hide : m_hides) hide->SetActive(1);
}

TEST_F(MoveEdges, TheQuickZoomTurnsTowardTheCameraAimOnce) {
    DuelZp* zp = MakeDuel(1, 0);
    Frames(2);
    zp->feed = Gun(2);
    Frame();
    zp->feed.pedalBHeld = zp->feed.pedalBPressed = 1;
    Frame();
    ASSERT_EQ(zp->GetActionState(), QuickZoomStart);
    zp->feed.pedalBHeld = zp->feed.pedalBPressed = 0;
    const QvVector4 first{0.0f, 0.0f, 500.0f, 1.0f}, second{500.0f, 0.0f, 0.0f, 1.0f};
    SetTestPlayerCameraAim(0, 1, first);
    int32_t frames = 0;
    for (; frames < 80 && zp->GetSideSwitch() == 0; ++frames) Frame();
    ClearTestPlayerCameraAim(0);
    ASSERT_EQ(zp->GetSideSwitch(), 1);
    EXPECT_GE(frames, 15) << "not before motion frame 15";
    const int32_t goal = zp->GetMover()->GetTurnGoal();
    // The aim moves; the goal stays while the step out lasts.
    SetTestPlayerCameraAim(0, 1, second);
    for (int i = 0; i < 80 && zp->GetActionState() == QuickZoomStart; ++i) {
        Frame();
        if (zp->GetActionState() != QuickZoomStart) break;
        EXPECT_EQ(zp->GetMover()->GetTurnGoal(), goal);
    }
    ClearTestPlayerCameraAim(0);
    EXPECT_EQ(zp->GetActionState(), QuickZoomLoop);

    // No aim from the camera: no turn at all.
    DuelZp* plain = MakeDuel(1, 0);
    Frames(2);
    plain->feed = Gun(2);
    Frame();
    plain->feed.pedalBHeld = plain->feed.pedalBPressed = 1;
    Frame();
    plain->feed.pedalBHeld = plain->feed.pedalBPressed = 0;
    for (int i = 0; i < 80 && plain->GetActionState() == QuickZoomStart; ++i) Frame();
    EXPECT_EQ(plain->GetSideSwitch(), 0);
}

TEST_F(MoveEdges, ASideStepShootsOnlyBeforeItsSecondBoundary) {
    m_hides[2]->SetHideType(16);
    DuelZp* zp = MakeDuel(1, 0);
    zp->feed = Gun(0);
    Frames(16);
    ASSERT_EQ(zp->GetActionState(), BaseAttack);
    zp->feed.pedalAPressed = zp->feed.pedalAHeld = 1;
    Frame();
    zp->feed.pedalAPressed = zp->feed.pedalAHeld = 0;
    ASSERT_EQ(zp->GetActionState(), SideStep);
    int32_t seen[5] = {};
    for (int i = 0; i < 20 && zp->GetActionState() == SideStep; ++i) {
        const int32_t phase = zp->GetPhase();
        ASSERT_GE(phase, 1);
        ASSERT_LE(phase, 4);
        ++seen[phase];
        EXPECT_EQ(zp->CanShoot(), phase <= 2) << "phase " << phase;
        Frame();
    }
    EXPECT_GT(seen[1] + seen[2], 0);
    EXPECT_GT(seen[3] + seen[4], 0);
}

}  // namespace
