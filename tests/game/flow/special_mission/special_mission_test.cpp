// The special mission's doors on a door bank of our own (leaf models and
// the two leaf meshes): loading, the opening request's rule, the closing
// speed, sparks on a hit, and the waves of the mission task with a seeded
// generator, stand-in characters and the special controller.
#include <set>

#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/controller/controller.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/rank/rank.h"
#include "game/flow/special_mission/door_spark.h"
#include "game/flow/special_mission/mission_door.h"
#include "game/flow/special_mission/special_controller.h"
#include "game/flow/special_mission/special_mission.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/support/task_frame.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/quad_model.h"

namespace {

// Steps doors through a task system driven by hand. SetUp fixes the frame step, LoadDoorBank puts
// a small bank in place of the game's data, and Frame runs one pass over the doors. Characters
// live in a second system that Frame does not run, so they stay as they were made while a door or
// the mission refers to them. SpecialMissionTest builds on this fixture and adds the mission,
// which is moved on by the scene's result argument and by its doors closing. The hit list, scene
// state, rank and random generator are shared by the whole process, so set-up order and teardown
// matter.
class MissionDoorTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        // A skip or a failed ASSERT in the base returns from the base's SetUp alone, so it has to
        // be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        CFrameTimer::SetGameRate();
        // With the timer paused and its paused step at 1, each Frame advances by the same amount
        // whatever the real time, and the tests can count frames exactly.
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CFrameTimer::SetSpeedScale(1.0f);
        SceneReset();
        m_root = new MlTask(&m_system);
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
    }
    void TearDown() override {
        // googletest calls this even after SetUp returned early. The doors go before the
        // characters they may point to, and both go before the hit list is emptied.
        m_system.KillAll();
        m_system.DeleteKilled();
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        CHitMgr::RemoveAll();
        SceneReset();
        CFrameTimer::Destroy();
        BankTest::TearDown();
    }
    // Leaf models for all twenty doors, the leaf meshes at 251 and 252.
    void LoadDoorBank() {
        BankWriter w;
        for (int n = 0; n < 94; ++n) w.AddModel(0, QuadModel(1.0f));
        while (w.ItemCount() < TMissionDoor::kHitDataA) w.AddEmpty(0);
        const auto leaf = [](float x0, float x1) {
            return WriteHitMesh({HitMeshBox({x0, 0, -1, 1}, {x1, 40, 1, 1}, 1)});
        };
        // The padding fixes the item numbers: models fill 0 to 93 and empties 94 to 250, so leaf A
        // lands at 251 and leaf B at 252. Leaf A reaches 19 units to the right of its pivot and
        // leaf B 19 to the left, so for door 13 they end at x 39.862 and 40.211 and nearly meet.
        w.AddRaw(0, "HCCL", leaf(0, 19));
        w.AddRaw(0, "HCCL", leaf(-19, 0));
        Put(TMissionDoor::kBank, w);
        DataBank_AddRef(TMissionDoor::kBank);
        ASSERT_GT(LoadFrames(TMissionDoor::kBank), 0);
    }
    void Frame() { TaskSystemFrame(m_system); }
    TMissionDoor* LoadedDoor(int32_t index) {
        auto* door = new TMissionDoor(m_root, index);
        Frame();
        // One frame is enough to leave the loading state when the bank is already in. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(door->IsClosed());
        return door;
    }
    CZp* AddChara(int32_t slot, int32_t type) {
        // The new character belongs to m_charaRoot and is deleted in TearDown; callers only borrow
        // the pointer.
        return new CZp(m_charaRoot, {0, type, slot, slot, 0, 0, 0}, MotionSetupRecord{}, nullptr);
    }

    MlTaskSystem m_system, m_charaSystem;
    MlTask* m_root = nullptr;
    MlTask* m_charaRoot = nullptr;
};

TEST_F(MissionDoorTest, WithoutTheBankADoorStaysLoadingRefusesAndDrawsNothing) {
    auto* door = new TMissionDoor(m_root, 13);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(door->GetState(), TMissionDoor::kLoading);
    // Flag 1 is accepted in the closed state and later ones, so a 0 here comes from the loading
    // state itself.
    EXPECT_EQ(door->Open({1, 0, 100, 500}, nullptr, nullptr), 0);
    EXPECT_EQ(CHitMgr::Count(), 0u);
}

TEST_F(MissionDoorTest, TheLayoutGivesPivotsCentresAndItems) {
    LoadDoorBank();
    // Rows and columns count from 0 with five doors to a row: 2 * 5 + 3 = 13.
    TMissionDoor* door = LoadedDoor(13);  // row 2, column 3
    EXPECT_FLOAT_EQ(door->GetPivotA().x, 20.862f);
    EXPECT_FLOAT_EQ(door->GetPivotB().x, 59.211f);
    EXPECT_FLOAT_EQ(door->GetCentre().y, 88.6f);
    EXPECT_FLOAT_EQ(door->GetCentre().z, -214.041f);
    EXPECT_EQ(door->GetItemA(), 80);
    EXPECT_EQ(door->GetItemB(), 81);
    EXPECT_EQ(CHitMgr::Count(), 2u) << "both leaf colliders in the gun-hit list";
    door->Kill();
    // Kill only marks the door; the frame that follows deletes it, and its two colliders leave the
    // list with it.
    Frame();
    EXPECT_EQ(CHitMgr::Count(), 0u);
}

TEST_F(MissionDoorTest, TheRequestRuleByFlagAndState) {
    LoadDoorBank();
    TMissionDoor* door = LoadedDoor(0);
    // The request holds the flag, the delay, the hold and the speed, in that order. A speed of
    // 16384 is the full swing of 0x4000, so the loop below needs few frames to see the door open.
    EXPECT_EQ(door->Open({0, 0, 10, 16384}, nullptr, nullptr), 1) << "closed";
    EXPECT_EQ(door->Open({0, 0, 10, 16384}, nullptr, nullptr), 1) << "waiting";
    for (int i = 0; i < 5 && door->GetState() != TMissionDoor::kOpen; ++i) Frame();
    ASSERT_EQ(door->GetState(), TMissionDoor::kOpen);
    EXPECT_EQ(door->Open({0, 0, 10, 16384}, nullptr, nullptr), 0) << "open: flag 0 refused";
    EXPECT_EQ(door->Open({1, 0, 0, 136}, nullptr, nullptr), 1) << "any flag from state 1 on";
}

TEST_F(MissionDoorTest, ClosingTakes61FramesAtStepOne) {
    LoadDoorBank();
    TMissionDoor* door = LoadedDoor(13);
    // A speed of 18204 is more than the full swing of 16384, so the angles checked below also show
    // that opening stops at 0x4000 instead of overshooting.
    ASSERT_EQ(door->Open({0, 0, 0, 18204}, nullptr, nullptr), 1);
    for (int i = 0; i < 10 && door->GetState() != TMissionDoor::kClosing; ++i) Frame();
    ASSERT_EQ(door->GetState(), TMissionDoor::kClosing);
    ASSERT_EQ(door->GetAngleB(), 0x4000);
    ASSERT_EQ(door->GetAngleA(), -0x4000);
    // Closing takes 273 off the angle each frame, 16384 / 60 rounded down. Sixty frames remove
    // 16380 and leave 4, which is why a 61st is needed. Leaf A mirrors leaf B with the opposite
    // sign.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(door->GetAngleB(), 4);
    EXPECT_EQ(door->GetAngleA(), -4);
    EXPECT_EQ(door->GetState(), TMissionDoor::kClosing);
    Frame();
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(door->GetAngleB(), 0);
}

TEST_F(MissionDoorTest, ASecondRequestReplacesTheTimesAndControllerButTheCharacterStays) {
    LoadDoorBank();
    CZp* rival = AddChara(1, 5);
    CSpecialController controller(rival, ThinkSelector{-1, 1});
    TMissionDoor* door = LoadedDoor(4);
    ASSERT_EQ(door->Open({0, 12, 70, 500}, rival, &controller), 1);
    EXPECT_EQ(door->GetController(), &controller);
    // No frame has run since the first request, so the door is still waiting and accepts flag 0
    // again. The null controller replaces the old one, while the null character does not.
    ASSERT_EQ(door->Open({0, 3, 88, 900}, nullptr, nullptr), 1);
    EXPECT_EQ(door->GetCharacter(), rival);
    EXPECT_EQ(door->GetController(), nullptr);
    EXPECT_EQ(door->GetSpeed(), 900);
    EXPECT_FLOAT_EQ(door->GetDelay(), 3.0f);
    EXPECT_FLOAT_EQ(door->GetHold(), 88.0f);
}

TEST_F(MissionDoorTest, AHitOnAClosedLeafMakesASparkThatEndsWithoutItsEffect) {
    LoadDoorBank();
    TMissionDoor* door = LoadedDoor(0);
    // A shot along -z at leaf A (its pivot at x -98.934, y 4.6).
    const SHitRay ray = {{-90.0f, 20.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}};
    SHitQuery query{};
    SHitResult result{};
    CHitCollider* hit = nullptr;
    // The ray passes 8.934 units right of the pivot and 15.4 above it, inside the leaf's 19 by 40
    // box, so leaf A must be the collider found.
    ASSERT_EQ(CHitMgr::RayCast(&ray, &query, &result, &hit), 1);
    EXPECT_EQ(hit, door->GetColliderA());
    ASSERT_EQ(CHitMgr::Broadcast(hit, &query, &result), 1);
    // The phases are run one at a time because a whole Frame would also finish and delete the
    // spark before it could be looked at.
    m_system.RunPrepare();
    m_system.RunMain();
    ASSERT_NE(door->GetFirstChild(), nullptr) << "a spark under the door";
    auto* spark = dynamic_cast<TDoorSpark*>(door->GetFirstChild());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetEffect(), nullptr) << "no effect scene cached";
    EXPECT_NEAR(spark->GetPlace().m[14], -205.041f, 1e-3f) << "at the leaf's front face";
    m_system.RunDraw();
    m_system.RunFinish();
    m_system.DeleteKilled();
    EXPECT_EQ(door->GetFirstChild(), nullptr) << "ended in its first Finish";
    EXPECT_TRUE(door->IsClosed());
}

// The mission task: door 13 through the prologue, then the waves.
class SpecialMissionTest : public MissionDoorTest {
protected:
    void SetUp() override {
        MissionDoorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LoadDoorBank();
        AddChara(0, 5);
        m_rival = AddChara(1, 3);
        m_controller = new CSpecialController(m_rival, ThinkSelector{-1, 1});
        // Seeded before the mission exists, so whatever it draws is the same on each run.
        qvRandomSwapStateB(12345, 0);
        m_mission = new TSpecialMission(m_root);
    }
    void TearDown() override {
        // The controller was made on the rival, so it goes before the base deletes the characters.
        // After an early return from SetUp it is null, and deleting null does nothing.
        delete m_controller;
        RankSetLevel(-1);  // as before any start
        MissionDoorTest::TearDown();
    }
    // Until the first wave has been asked for.
    void RunToWave() {
        // The mission stays in state 1, the prologue, until this argument is 1. The loop's limit
        // turns a wave that never comes into a failed ASSERT instead of a hang.
        SetSceneResultArg(1);
        for (int i = 0; i < 400 && m_mission->GetState() != 4; ++i) Frame();
        ASSERT_EQ(m_mission->GetState(), 4);
    }

    CZp* m_rival = nullptr;
    CSpecialController* m_controller = nullptr;
    // Owned by the task tree under m_root, unlike the controller, which this fixture deletes
    // itself.
    TSpecialMission* m_mission = nullptr;
};

TEST_F(SpecialMissionTest, DoorThirteenStandsOpenThroughThePrologueThenCloses) {
    float target[4];
    // No frame has run yet, so the target has to be in place as soon as the mission is made.
    SceneGetTargetPos(target);
    EXPECT_FLOAT_EQ(target[1], 65.0f);
    EXPECT_FLOAT_EQ(target[2], -200.0f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(m_mission->GetState(), 1);
    EXPECT_EQ(m_mission->GetDoor(13)->GetState(), TMissionDoor::kOpen);
    SetSceneResultArg(1);
    Frame();
    EXPECT_EQ(m_mission->GetState(), 2);
    int frames = 0;
    while (!m_mission->GetDoor(13)->IsClosed() && frames < 200) {
        Frame();
        ++frames;
    }
    // Closing from 0x4000 takes 61 frames at step 1; the upper bound leaves at most 8 more for the
    // changes of state around it.
    EXPECT_GE(frames, 61);
    EXPECT_LT(frames, 70);
}

TEST_F(SpecialMissionTest, TheRivalShowsItselfOnlyAtOneDoorOfTheWave) {
    RankSetLevel(0);
    RunToWave();
    std::set<TMissionDoor*> withRival;
    for (int32_t i = 0; i < m_mission->GetChosenCount(); ++i) {
        TMissionDoor* door = m_mission->GetChosen(i);
        if (door->GetCharacter() != nullptr) {
            EXPECT_EQ(door->GetCharacter(), m_rival);
            withRival.insert(door);
        }
    }
    EXPECT_EQ(withRival.size(), 1u);
    for (int32_t d = 0; d < MISSION_DOOR_COUNT; ++d) {
        // This covers the chosen doors without the rival as well as the doors outside the wave.
        if (withRival.count(m_mission->GetDoor(d)) == 0) {
            EXPECT_EQ(m_mission->GetDoor(d)->GetCharacter(), nullptr);
        }
    }
}

TEST_F(SpecialMissionTest, LevelFifteenAsksForTwelveDoorsAtSpeedsInTheirRange) {
    RankSetLevel(15);
    RunToWave();
    EXPECT_EQ(m_mission->GetChosenCount(), 12);
    for (int32_t i = 0; i < m_mission->GetChosenCount(); ++i) {
        const int32_t speed = m_mission->GetChosen(i)->GetSpeed();
        // The bounds are a full swing in 45 and in 15 frames, rounded down: 364 and 1092.
        EXPECT_GE(speed, 16384 / 45);
        EXPECT_LE(speed, 16384 / 15);
    }
    EXPECT_GE(m_mission->GetInterval(), 15);
    EXPECT_LE(m_mission->GetInterval(), 30);
    // Once every chosen door has closed again the mission waits for the next.
    for (int i = 0; i < 400 && m_mission->GetState() == 4; ++i) Frame();
    EXPECT_EQ(m_mission->GetState(), 3);
}

TEST(MissionWaves, DoorCountsByLevelAndRandomRanges) {
    const int32_t counts[16] = {4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9, 9, 10, 11, 12};
    for (int32_t level = 0; level < 16; ++level) EXPECT_EQ(MissionWaveOf(level).doors, counts[level]) << level;
    // A level past the table takes the last row, so 99 gives the 12 doors of level 15.
    EXPECT_EQ(MissionWaveOf(99).doors, 12);
    qvRandomSwapStateB(7, 0);
    for (int i = 0; i < 200; ++i) {
        const int32_t v = MissionRandom(60, 90);
        // Both ends belong to the range, and equal ends, as in the last check, give that one
        // value.
        EXPECT_GE(v, 60);
        EXPECT_LE(v, 90);
    }
    EXPECT_EQ(MissionRandom(5, 5), 5);
}

TEST(SpecialControllerRegistry, TheNewestIsTheSpecialControllerUntilItGoes) {
    // Holds only if earlier tests in the same process have destroyed their controllers, as
    // SpecialMissionTest does in TearDown.
    EXPECT_EQ(CSpecialController::Get(), nullptr);
    {
        CSpecialController first(nullptr, ThinkSelector{-1, 1});
        EXPECT_EQ(CSpecialController::Get(), &first);
        first.SetThink(CCpuController::GetThinkTable(1));  // no think object yet: nothing
    }
    EXPECT_EQ(CSpecialController::Get(), nullptr);
}

}  // namespace
