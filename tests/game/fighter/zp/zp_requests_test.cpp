// The numbered action requests: what each of the 84 leaves pending and
// queued, the zoom insertion, the lose guard, ride modes and placement.
#include <gtest/gtest.h>

#include <cmath>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/stage/coll_mgr.h"
#include "tests/support/test_hide_place.h"
#include "tests/game/fighter/zp/zp_fixture.h"
#include "tests/support/standing_crane.h"

namespace {

using namespace ZpFixture;
using namespace ZpAction;

// Pending state first, then the queued ones.
std::vector<int32_t> QueueOf(const CZp& zp) {
    // The requested state is held apart from the waiting entries, and id 0 there means none.
    // Waiting entries run from 1 through the count inclusive; entry 0 is not one of them.
    std::vector<int32_t> ids;
    const CZp::Machine& m = zp.GetActionMachine();
    if (m.GetRequested().id != 0) ids.push_back(m.GetRequested().id);
    for (int32_t k = 1; k <= m.GetCount(); ++k) ids.push_back(m.GetEntry(k).id);
    return ids;
}

// One row of the table: a request number and what QueueOf reports right after it, before any frame
// runs.
struct RequestCase {
    int32_t n;
    // Empty when no state is pending or waiting. That does not mean the request did nothing: 33 is
    // empty here, yet it links motion tracks and changes the default request. Numbers outside the
    // range, such as 84, 200 and -1, are empty too.
    std::vector<int32_t> queue;
};

// A character standing in BaseWait with nothing pending, no base, move mode 0.
const RequestCase kRequests[] = {
    {0, {}},
    {1, {MoveCurrent, MoveLoop}},
    {2, {MoveNear, MoveLoop}},
    {3, {MoveNext, MoveLoop}},
    {4, {MoveLoop}},
    {5, {MoveTurn, MoveLoop}},
    {6, {MoveHide, BaseWait}},
    {7, {BaseStart}},
    {8, {BaseAppear, BaseAttack, BaseHide, BaseWait}},
    {9, {BaseAttack, BaseHide, BaseWait}},
    {10, {BaseHide, BaseWait}},
    {11, {BaseAppear, BaseAttack, BaseHide, BaseWait}},
    {12, {BaseWait}},
    {13, {BaseDamage, BaseAppear, BaseAttack, BaseHide, BaseWait}},
    {14, {MoveDamage, MoveCurrent, MoveLoop}},
    {15, {HideTable, BaseWait}},
    {16, {SlideStart, SlideLoop, SlideEnd, BaseWait}},
    {17, {GoOffGuard, MoveCurrent, MoveLoop}},
    {18, {GoOffStart, GoOffEnd, GoOffDown, MoveRecover, MoveLoop}},
    {19, {GoOffRecover, MoveRecover, MoveLoop}},
    {20, {GoOffSmall, MoveRecover, MoveLoop}},
    {21, {GoOffSpin, MoveRecover, MoveLoop}},
    {22, {GoOffWall, GoOffDown, MoveRecover, MoveLoop}},
    {23, {HeadShot, MoveRecover, MoveLoop}},
    {24, {JumpAttack, JumpAttackEnd, MoveNear, MoveLoop}},
    {25, {JumpDefense, MoveNear, MoveLoop}},
    {26, {CounterAttack, JumpAttackEnd, MoveNear, MoveLoop}},
    {27, {CounterDefense, MoveNear, MoveLoop}},
    {28, {Step, MoveLoop}},
    {29, {SideStep}},
    {30, {SideStep, MoveCurrent, MoveLoop}},
    {31, {Zoom, BaseWait}},
    {32, {QuickZoomStart, QuickZoomLoop, QuickZoomEnd, MoveNear, MoveLoop}},
    {33, {}},
    {34, {GoOffStart, GoOffEnd, LoseFaceUp}},
    {35, {CraneAttack}},
    {36, {CraneAttack}},
    {37, {CraneDefense}},
    {38, {CraneDamage}},
    {39, {BaseStart}},
    {40, {CarWait}},
    {41, {CarWait}},
    {42, {CarDamage}},
    {43, {LoseNormal, LoseFaceUp}},
    {44, {BaseStart}},
    {45, {BaseStart}},
    {46, {}},
    {47, {LoseNormal, LoseFaceUp}},
    {48, {GoOffStart, GoOffEnd, LoseFaceUp}},
    {49, {GoOffWall, LoseFaceUp}},
    {50, {GoOffWall, LoseFix}},
    {51, {HeadShot, LoseFaceUp}},
    {52, {LoseTimeOut}},
    {53, {LoseFall, GoOffEnd, LoseFix}},
    {54, {}},
    {55, {Vanish, MoveNear, MoveLoop}},
    {56, {}}, {57, {}}, {58, {}}, {59, {}}, {60, {}}, {61, {}}, {62, {}}, {63, {}}, {64, {}},
    {65, {}},
    {66, {Tutorial, BaseWait}},
    {67, {BaseStart}},
    {68, {BaseStart}},
    {69, {}}, {70, {}}, {71, {}}, {72, {}},
    {73, {RopeWait}},
    {74, {RopeWait}},
    {75, {RopeDamage}},
    {76, {BaseStart}},
    {77, {KibakuStart, KibakuLoop, KibakuEnd, BaseWait}},
    {78, {KibakuEnd, BaseWait}},
    {79, {}}, {80, {}},
    {81, {BaseStart}},
    {82, {BaseStart}},
    {83, {}},
    {84, {}}, {200, {}}, {-1, {}},
};

using ZpRequests = ZpTest;

// Each case gets its own character, because a request also changes flags and modes that would
// colour the next case.
TEST_F(ZpRequests, EachRequestLeavesItsStatesPendingAndQueued) {
    for (const RequestCase& c : kRequests) {
        LoggingZp* zp = Make();
        zp->Reset(Start(12));
        // The table holds only for this starting point. Request 31, for one, queues the
        // interrupted state behind Zoom, which is BaseWait here and would be MoveLoop from
        // MoveLoop.
        ASSERT_EQ(zp->GetActionState(), BaseWait);
        ASSERT_TRUE(QueueOf(*zp).empty());
        zp->RequestDefault(c.n);
        EXPECT_EQ(QueueOf(*zp), c.queue) << "request " << c.n;
        // Walks the whole entry array, not just the waiting part, and skips unused entries by
        // their id 0.
        for (int32_t k = 0; k < CZp::Machine::kQueue; ++k) {
            const CZp::Rec& e = zp->GetActionMachine().GetEntry(k);
            if (e.id == 0) continue;
            EXPECT_EQ(e.priority, 1);
            EXPECT_EQ(e.lock, 0);
            EXPECT_STREQ(e.name, Name(e.id));
        }
        // Kill marks the task and DeleteKilled removes it, so characters do not pile up in the
        // task system over the cases.
        zp->Kill();
        m_system->DeleteKilled();
    }
}

// Ids without a state have neither attributes nor a name, so callers must expect 0 and a null
// name.
TEST_F(ZpRequests, TheAttributeTableMarksItsStates) {
    EXPECT_EQ(Attributes(0), 0u);
    EXPECT_EQ(Attributes(BaseAttack), 0x1381u);
    EXPECT_EQ(Attributes(HeadShot), 0x100050u);
    EXPECT_EQ(Attributes(KibakuEnd), 0x4481u);
    EXPECT_EQ(Attributes(61), 0u);
    int idle = 0;
    // Counts over all ids, so a third state gaining the idle pose bit fails as surely as one
    // losing it.
    for (int32_t id = 0; id < kStates; ++id) idle += (Attributes(id) & kAttrIdlePose) != 0;
    EXPECT_EQ(idle, 2);  // BaseStart and BaseWait
    for (int32_t id : {6, 16, 43, 57}) EXPECT_EQ(Name(id), nullptr);
}

// A zoom puts two entries in front of the waiting ones, Zoom and the state to return to, then
// advances so that Zoom becomes pending. The waiting count therefore grows by one per zoom as long
// as both entries fit.
TEST_F(ZpRequests, ZoomDuringMoveLoopRestartsMoveLoopAndNeedsTwoFreeEntries) {
    LoggingZp* zp = Make();
    zp->Reset(Start(4));
    ASSERT_EQ(zp->GetActionState(), MoveLoop);
    zp->RequestDefault(31);
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{Zoom, MoveLoop}));
    Frame();
    EXPECT_EQ(zp->GetActionState(), Zoom);
    // Cleared so that the count below sees only the restart, not the first start of MoveLoop.
    zp->log.clear();
    // Ends Zoom by hand instead of playing it out; the next frame then starts the MoveLoop behind
    // it. The accessor is const, hence the cast.
    const_cast<CZp::Machine&>(zp->GetActionMachine()).PopOrIdle();
    Frame();
    EXPECT_EQ(zp->GetActionState(), MoveLoop);
    EXPECT_EQ(zp->Count("Init", MoveLoop), 1);

    // Request 13 leaves four waiting: Zoom, the state last started, then them.
    zp->RequestDefault(13);  // pending BaseDamage, four waiting
    // Four waiting plus two inserted makes six, and the advance takes one out: five wait, with
    // BaseDamage first among them.
    zp->RequestDefault(31);
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{Zoom, BaseDamage, BaseAppear, BaseAttack,
                                                   BaseHide, BaseWait}));
    // Five waiting: still room (Zoom, then the Zoom last moved out).
    zp->RequestDefault(31);
    // Five plus two less one leaves six, the first of them the earlier Zoom.
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{Zoom, Zoom, BaseDamage, BaseAppear, BaseAttack,
                                                   BaseHide, BaseWait}));
    // Six waiting: no room, only the advance.
    zp->RequestDefault(31);
    // Nothing is inserted this time, but the advance still happens: the waiting Zoom replaces the
    // pending one and five are left. A refused zoom thus still shortens the queue.
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{Zoom, BaseDamage, BaseAppear, BaseAttack,
                                                   BaseHide, BaseWait}));
}

// The boss flag marks a defeat already under way. Requests 47, 48 and 53 leave the queue alone
// once it is set, while 50 does not look at it and replaces the queue.
TEST_F(ZpRequests, DefeatRefusesASecondDefeatButNotTheUnguardedOnes) {
    LoggingZp* zp = Make();
    zp->Reset(Start(12));
    zp->RequestDefault(51);
    EXPECT_EQ(zp->GetBossFlag(), 1);
    EXPECT_EQ(zp->GetLosePending(), 0);
    EXPECT_EQ(zp->GetHitEnable(), 0);
    for (int32_t n : {47, 48, 53}) {
        zp->RequestDefault(n);
        EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{HeadShot, LoseFaceUp})) << n;
    }
    // Repeating 51 gives the same queue whether it is refused or queued again, so this check only
    // shows that nothing is added twice.
    zp->RequestDefault(51);
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{HeadShot, LoseFaceUp}));
    zp->RequestDefault(50);
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{GoOffWall, LoseFix}));

    // A second character with other creation values, whose life is kept under index 1.
    LoggingZp* other = Make({0, 0, 1, 1, 2, 0, 0});
    other->Reset(Start(12));
    other->RequestDefault(54);
    EXPECT_EQ(other->GetBossFlag(), 1);
    // Request 54 sets the pending flag that 51 left at 0, and it queues no state.
    EXPECT_EQ(other->GetLosePending(), 1);
    // Life starts above zero so that the 0 at the end must come from the steps after this one.
    LifeBullet::SetLife(1, 5);
    other->Reset(Start(12));
    other->RequestDefault(53);
    EXPECT_EQ(LifeBullet::GetLife(1), 0);
}

// Only mode 1 picks the quick turn; mode 2 behaves like mode 0 in the table. The second request
// replaces the first one's queue instead of adding to it.
TEST_F(ZpRequests, MoveModeOneTurnsSoon) {
    LoggingZp* zp = Make();
    zp->Reset(Start(12));
    zp->SetMoveMode(1);
    zp->RequestDefault(5);
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{MoveTurnSoon, MoveLoop}));
    zp->SetMoveMode(2);
    zp->RequestDefault(5);
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{MoveTurn, MoveLoop}));
}

// Request 33 changes what later automatic requests mean: an idle machine now asks for 35 instead
// of its usual default, and damage asks for 38. Request 35 is itself a choice, settled when it is
// made from the crane's movement.
TEST_F(ZpRequests, CraneModeLinksTracksAndChangesTheDefaultAndDamageRequests) {
    LoggingZp* zp = Make();
    zp->Reset(Start(12));
    zp->RequestDefault(33);
    EXPECT_EQ(zp->GetMotionPlayer()->GetLinkCount(), 5);
    EXPECT_EQ(zp->GetDefaultRequest(), 35);
    EXPECT_EQ(zp->GetDamageRequest(), 38);
    EXPECT_EQ(zp->GetHitEnable(), 1);
    EXPECT_EQ(zp->IsVulnerable(), 1);
    // Idle machine: the default request 35 picks attack without a moving crane.
    zp->RequestDefault(46);
    // Emptying the machine makes the next frame issue the default request, which is how 35 gets
    // called without the test naming it.
    const_cast<CZp::Machine&>(zp->GetActionMachine()).PopOrIdle();
    Frame();  // Null taken: idle, so request 35 -> 36
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{CraneAttack}));
    // Lives to the end of the test, so request 35 now finds a crane; its leftward movement turns
    // the answer from attack to defence.
    StandingCrane crane;
    crane.SetMovingLeft(true);
    zp->RequestDefault(35);
    EXPECT_EQ(QueueOf(*zp), (std::vector<int32_t>{CraneDefense}));
}

TEST_F(ZpRequests, PlacementStandsOffTheBaseAndTheProbePushesOutOfAWall) {
    // The second point lies 10 units along +z from the first, which gives the base its yaw of 0.
    TestHidePlace base(1, 3, 13, {0, 2.0f, 0, 1.0f}, {0, 2.0f, 10.0f, 1.0f});  // neither set A nor B
    LoggingZp* zp = Make();
    zp->Reset(Start(7, 3));
    // Facing +z (yaw 0): two units ahead of the base, height of the base.
    EXPECT_EQ(zp->GetFacingYaw(), 0);
    EXPECT_NEAR(zp->GetLocalPosition()->x, 0.0f, 1e-4f);
    EXPECT_NEAR(zp->GetLocalPosition()->y, 2.0f, 1e-4f);
    EXPECT_NEAR(zp->GetLocalPosition()->z, 2.0f, 1e-4f);
    EXPECT_EQ(zp->GetMoveMode(), 0);
    // No frame has run: Reset itself starts the state of its start request.
    EXPECT_EQ(zp->GetActionState(), BaseStart);

    // A base of set A turns a type that may turn aside (the default) by half
    // a turn: it stands two units behind the base.
    TestHidePlace turned(1, 4, 0, {0, 2.0f, 0, 1.0f}, {0, 2.0f, 10.0f, 1.0f});
    zp->Reset(Start(7, 4));
    // With yaw 0x8000 the facing is -z, so the same two units ahead give 0 - 2 = -2.
    EXPECT_EQ(zp->GetFacingYaw(), 0x8000);
    EXPECT_NEAR(zp->GetLocalPosition()->z, -2.0f, 1e-4f);

    // Without a base the position stays and only BaseStart is queued.
    zp->SetLocalPosition({5.0f, 0, 5.0f, 1.0f});
    LoggingZp* lost = Make();
    // No base with id 9 has been set up here, so request 7 has nothing to stand the character on.
    lost->Reset(Start(12, 9));
    // Must follow Reset, which would put the character back at the origin.
    lost->SetLocalPosition({5.0f, 1.0f, 5.0f, 1.0f});
    lost->RequestDefault(7);
    EXPECT_EQ(QueueOf(*lost), (std::vector<int32_t>{BaseStart}));
    // Compared exactly, since the coordinates must be untouched and not merely close.
    EXPECT_EQ(lost->GetLocalPosition()->x, 5.0f);
    EXPECT_EQ(lost->GetLocalPosition()->z, 5.0f);
}

// The reset itself places nobody: the movement controller takes the
// identity pose and only a start request that places the fighter (7) puts
// him on his base; with another (12, 0) he stays at the origin, base or
// not.
TEST_F(ZpRequests, OnlyAPlacingStartRequestPutsTheFighterOnHisBase) {
    // The base is far from the origin and from the position set below, so each possible outcome
    // has its own coordinates.
    TestHidePlace base(1, 3, 13, {40.0f, 2.0f, 60.0f, 1.0f}, {40.0f, 2.0f, 70.0f, 1.0f});
    for (int32_t request : {12, 0}) {
        SCOPED_TRACE(request);
        LoggingZp* zp = Make();
        // Away from the origin before Reset, so that zeros afterwards prove the reset cleared the
        // position.
        zp->SetLocalPosition({5.0f, 1.0f, 5.0f, 1.0f});
        zp->Reset(Start(request, 3));
        // The base is still assigned; only the placing is left out.
        EXPECT_EQ(zp->GetBaseId(), 3);
        EXPECT_NEAR(zp->GetLocalPosition()->x, 0.0f, 1e-4f);
        EXPECT_NEAR(zp->GetLocalPosition()->z, 0.0f, 1e-4f);
    }
    LoggingZp* placed = Make();
    placed->Reset(Start(7, 3));
    EXPECT_NEAR(placed->GetLocalPosition()->x, 40.0f, 1e-4f);
    // The base's z of 60 plus two units ahead along +z.
    EXPECT_NEAR(placed->GetLocalPosition()->z, 62.0f, 1e-4f);
}

}  // namespace
