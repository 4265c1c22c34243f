// The subway train placed from writer-made files over the sample subway
// bank, with the game timer running at step 1.0: departures on the
// timetable, the accelerating and the parked train, the damage zone's near
// misses and the windows that break at one hit.
#include "game/gimmick/train/gim_train.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/train/gim_train_part.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/game/gimmick/crane/player_fighter.h"
#include "tools/formats/sample_subway_bank.h"

namespace {

// The scene decides how a train runs: type 0 accelerates in scene 79, is parked in scene 13 and
// does neither in scene 63.
constexpr int32_t kTimedScene = 78, kAccelScene = 79, kParkedScene = 13, kOtherScene = 63;

class TrainTest : public CoverTest {
protected:
    // The timer is made but not started: each test starts it when its train is in place. Argument
    // 1 lets the trains run, and the near-miss test compares its counts with absolute numbers, so
    // the score has to begin afresh.
    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        DataBank_AddRef(CGimTrain::kBank);
        ASSERT_GT(LoadFrames(CGimTrain::kBank, 5000), 0);
        TGameTimer::Create(m_root);
        GameTimerSetLimit(99.0f);
        SetSceneResultArg(1);
        ScoreBeginStage(0);
    }
    CGimTrain* Train(int32_t scene, int32_t area, int32_t type, int32_t hp = 50) {
        // The scene has to be set before the train is placed, since the variant is chosen by it.
        SetSceneNo(scene);
        GimEntityDesc e = Entity("CGimTrain", {}, false);
        e.parameter = GimWriteTrainParam(hp, type);
        e.placement.area = area;
        // A placed x other than 0 tells trains that stand where they were put (x 10) from path
        // trains, which start from the origin.
        e.placement.pos[0] = 10.0f;
        return PlaceOne<CGimTrain>(e);
    }
    static int Count(const std::vector<uint32_t>& cues, uint32_t cue) {
        int n = 0;
        for (uint32_t c : cues) n += c == cue;
        return n;
    }
    std::vector<CGimTrainPart*> Parts(const CGimTrain* t) { return Children<CGimTrainPart>(t); }
};

TEST_F(TrainTest, VariantsByScene) {
    // A motionItem of -1 means that the train has no path motion, and parts is the number of
    // windows expected as its children.
    struct Case {
        int32_t scene, area, type;
        bool timed, accel, parked, motion;
        int32_t model, hit, wall, motionItem, parts;
    };
    // In these rows a train has either a path motion or windows, never both: the accelerating and
    // parked ones have windows, the path trains none, and type 0 in scene 63 has neither.
    const Case cases[] = {
        {kTimedScene, 1, 5, true, false, false, true, 75, 340, 350, 110, 0},
        {kTimedScene, 2, 3, true, false, false, true, 77, 347, 350, 105, 0},
        {kAccelScene, 1, 0, false, true, false, false, 75, 340, 350, -1, GIM_TRAIN_PARTS_A},
        {kParkedScene, 1, 1, false, false, true, false, 77, 348, 350, -1, GIM_TRAIN_PARTS_B},
        {kParkedScene, 2, 0, false, false, true, false, 75, 341, 338, -1, GIM_TRAIN_PARTS_A},
        {kOtherScene, 2, 4, false, false, false, true, 77, 347, 350, 107, 0},
        // Types 0 and 1 have no path: they stand where they were placed.
        {kOtherScene, 1, 0, false, false, false, false, 75, 340, 350, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scene " << c.scene << " area " << c.area << " type " << c.type);
        CGimTrain* t = Train(c.scene, c.area, c.type);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetType(), GIM_TYPE_TRAIN);
        EXPECT_EQ(t->GetTrainState(), 2);
        EXPECT_EQ(t->IsTimedRun(), c.timed);
        EXPECT_EQ(t->IsAccelRun(), c.accel);
        EXPECT_EQ(t->IsParked(), c.parked);
        EXPECT_EQ(t->IsMotionDriven(), c.motion);
        EXPECT_EQ(t->GetModelItem(), c.model);
        EXPECT_EQ(t->GetHitItem(), c.hit);
        EXPECT_EQ(t->GetWallItem(), c.wall);
        EXPECT_EQ(t->GetMotionItem(), c.motionItem);
        EXPECT_EQ(int32_t(Parts(t).size()), c.parts);
        EXPECT_NE(t->GetHitColl(), nullptr);
        if (c.motion)
            EXPECT_EQ(t->GetPosition()->x, 0.0f) << "a path train starts from the origin";
        else
            EXPECT_EQ(t->GetPosition()->x, 10.0f);
        // The train is asked to go and given a frame for it, so that the next case places its own.
        t->RequestBreak();
        Frame();
    }
}

TEST_F(TrainTest, RefusesARecordOutOfRange) {
    // The values just outside the valid types 0 to 5. The object is still made, but it keeps no
    // placement and gets no hit collision.
    for (int32_t type : {-1, 6}) {
        CGimTrain* t = Train(kTimedScene, 1, type);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetPlacement(), nullptr) << "type " << type;
        EXPECT_EQ(t->GetHitColl(), nullptr);
        t->RequestBreak();
        Frame();
    }
}

// Departures are taken strictly after their time, in order, each once; the
// train jumps to its first frame (its last when it runs backwards) even if
// its last run had not finished.
TEST_F(TrainTest, DeparturesFollowTheTimetable) {
    struct Case {
        int32_t scene, area, type;
        std::vector<float> times;
        bool backwards;
    };
    const Case cases[] = {
        {kTimedScene, 1, 5, {0.2f, 9.4f, 19.5f}, true},
        {kTimedScene, 2, 2, {3.5f, 13.0f, 23.5f}, false},
        {kOtherScene, 1, 3, {14.0f, 23.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " area " << c.area);
        // Each case needs the clock to count from its beginning: the second case's first
        // departure, at 3.5 s, lies well before the 19.5 s the first case runs past.
        GameTimerSetLimit(99.0f);
        CGimTrain* t = Train(c.scene, c.area, c.type);
        ASSERT_NE(t, nullptr);
        // Frames count from 0, so the last one is the count less one; a backwards train waits
        // there.
        const float last = t->GetModel().GetFrameCount() - 1.0f;
        ASSERT_GT(last, 0.0f);
        EXPECT_EQ(t->GetModel().GetFrame(), c.backwards ? last : 0.0f) << "start position";
        GameTimerStart();
        std::vector<float> departed;
        float before = GameTimerGetElapsed();
        // The timer counts 60 to the second. For a last departure at 19.5 s this gives 1170 + 30 =
        // 1200 frames, the 30 being slack for that departure to be seen.
        const int frames = int(c.times.back() * 60.0f) + 30;
        for (int f = 0; f < frames; ++f) {
            // Read before the frame, the index is that of the departure still to come. If the
            // frame raises it, this is the entry of times that was just taken.
            const int32_t index = t->GetScheduleIndex();
            Frame();
            const float now = GameTimerGetElapsed();
            if (t->GetScheduleIndex() != index) {
                ASSERT_EQ(t->GetScheduleIndex(), index + 1);
                departed.push_back(now);
                // The two checks enclose the departure between two frames. For 3.5 s, a count of
                // 210 is exactly the time and not yet past it, so the train leaves at 211.
                EXPECT_GT(now / 60.0f, c.times[size_t(index)]);
                EXPECT_LE(before / 60.0f, c.times[size_t(index)])
                    << "taken on the first frame after its time";
                EXPECT_TRUE(t->IsMoving());
                EXPECT_EQ(Count(LastCues(), CGimTrain::kCueDepart), 1);
                EXPECT_EQ(Count(LastCues(), CGimTrain::kCueDepartSecond), 1);
                // The jump and the first step fall in the same frame, so the frame read here is
                // already half a frame from the start, in the direction of the run.
                EXPECT_EQ(t->GetModel().GetFrame(), c.backwards ? last - 0.5f : 0.5f)
                    << "jumped, then one step";
            }
            before = now;
        }
        // Catches a departure that was skipped, which the checks inside the loop would not notice.
        EXPECT_EQ(departed.size(), c.times.size());
        t->RequestBreak();
        Frame();
    }
}

TEST_F(TrainTest, TheRunStopsWithTheTimerAndTheArgument) {
    CGimTrain* t = Train(kTimedScene, 2, 2);
    ASSERT_NE(t, nullptr);
    GameTimerStart();
    while (!t->IsMoving()) Frame();
    // The two holds are tried one at a time, with the other condition met, so each is shown to
    // stop the run by itself.
    const float at = t->GetModel().GetFrame();
    SetSceneResultArg(0);
    Frames(5);
    EXPECT_EQ(t->GetModel().GetFrame(), at) << "the argument holds the run";
    SetSceneResultArg(1);
    GameTimerStop();
    Frames(5);
    EXPECT_EQ(t->GetModel().GetFrame(), at) << "the stopped timer holds the timed run";
    GameTimerStart();
    Frame();
    // The run goes on from where it was held, without a new jump. The x expected below rises
    // evenly from -SAMPLE_TRAIN_PATH at frame 0 to +SAMPLE_TRAIN_PATH at frame
    // SAMPLE_TRAIN_PATH_FRAMES.
    EXPECT_EQ(t->GetModel().GetFrame(), at + 0.5f);
    // The path is in the motion: the train's matrix follows node 0.
    EXPECT_NEAR(
        t->GetMatrix()->m[12],
        -SAMPLE_TRAIN_PATH + 2.0f * SAMPLE_TRAIN_PATH * (at + 0.5f) / SAMPLE_TRAIN_PATH_FRAMES,
        1e-2f);
}

TEST_F(TrainTest, TheAcceleratingTrainPlaysOneStartCueAndRunsAway) {
    struct Case {
        int32_t area;
        float sign;
    };
    // The area gives the direction: area 1's train runs towards +x, area 2's towards -x.
    for (const Case& c : {Case{1, 1.0f}, Case{2, -1.0f}}) {
        SCOPED_TRACE(c.area);
        // In the second pass the timer still runs and the argument is still 1 from the first, so
        // both are set back before the train is placed.
        GameTimerStop();
        SetSceneResultArg(-1);
        CGimTrain* t = Train(kAccelScene, c.area, 0);
        ASSERT_NE(t, nullptr);
        Frame();
        EXPECT_EQ(t->IsVisible(), 0) << "shown with the scene";
        EXPECT_EQ(t->GetOffset().x, 0.0f) << "nor moved before play";
        SetSceneResultArg(1);
        int cues = 0;
        GameTimerStart();
        for (int f = 0; f < 120; ++f) {
            Frame();
            // Added up over all the frames, so a cue repeated later in the run would show as more
            // than 1.
            cues += Count(LastCues(), CGimTrain::kCueAccelerate);
        }
        EXPECT_EQ(cues, 1);
        EXPECT_EQ(t->IsVisible(), 1);
        // The speed grows by 0.005 a frame, which makes 0.6 after 120 frames.
        EXPECT_NEAR(t->GetRunSpeed(), 120 * 0.005f, 1e-4f);
        EXPECT_GT(c.sign * t->GetOffset().x, 30.0f);
        // The way run is kept as an offset, and the matrix adds it to the placed x of 10.
        EXPECT_NEAR(t->GetMatrix()->m[12], 10.0f + t->GetOffset().x, 1e-3f);
        // The windows travel with it.
        CGimTrainPart* part = Parts(t).at(0);
        const QvVector4& off = GimTrainPartOffset(false, 0);
        EXPECT_NEAR(part->GetMatrix()->m[12], t->GetMatrix()->m[12] + off.x, 1e-2f);
        t->RequestBreak();
        Frame();
    }
}

TEST_F(TrainTest, ParkedTrainsStandStillButTakeShots) {
    CGimTrain* t = Train(kParkedScene, 1, 0, 3);
    ASSERT_NE(t, nullptr);
    const HyObject* model = t->GetModel().GetObject();
    ASSERT_NE(model, nullptr);
    GameTimerStart();
    Frame();
    const QvMatrix before = *t->GetMatrix();
    EXPECT_EQ(before.m[12], 10.0f);
    // The train starts with 3 hit points, so a shot of strength 1 leaves 2 and does not break it.
    Shoot(t->GetHitColl(), 1.0f);
    Frames(60);
    // The shot is answered in the first of the 60 frames, so its cue is in the entry 60 from the
    // end and not in the last one.
    EXPECT_EQ(Count(m_cues[m_cues.size() - 60], CGimTrain::kCueHit), 1);
    EXPECT_EQ(t->GetHp(), 2);
    EXPECT_EQ(t->GetState(), 0);
    // Compared exactly and over the whole matrix: a parked train may neither drift nor turn, even
    // when hit.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t->GetMatrix()->m[i], before.m[i]);
    EXPECT_EQ(t->GetRunSpeed(), 0.0f);
}

TEST_F(TrainTest, AWindowBreaksAtOneHitAndItsGlassStaysWhereItBroke) {
    CGimTrain* t = Train(kAccelScene, 1, 0);
    ASSERT_NE(t, nullptr);
    GameTimerStart();
    Frames(2);
    CGimTrainPart* part = Parts(t).at(4);
    ASSERT_NE(part->GetHitColl(), nullptr);
    // A made-up point, so that GetLastHit can only match it by taking it from the shot itself.
    const QvVector4 at{1.0f, 2.0f, 3.0f, 1.0f};
    Shoot(part->GetHitColl(), 1.0f, at);
    Frame();
    EXPECT_EQ(Count(LastCues(), CGimTrainPart::kCueHit), 1);
    EXPECT_TRUE(part->IsBroken());
    EXPECT_EQ(part->GetPartState(), 2);
    // A broken window gives up its hit collision, so there is nothing left for a second shot to
    // hit.
    EXPECT_EQ(part->GetHitColl(), nullptr);
    EXPECT_EQ(part->GetLastHit().x, at.x);
    ASSERT_NE(part->GetDebris(), nullptr);
    ASSERT_NE(part->GetBrokenObject(), nullptr);
    const float brokeAt = part->GetMatrix()->m[12];
    Frames(30);
    EXPECT_GT(t->GetMatrix()->m[12] - brokeAt, 5.0f) << "the train moved on";
    // The other windows stand.
    EXPECT_FALSE(Parts(t).at(3)->IsBroken());
}

// Player 0 on the track while the timed train with its damage zone passes:
// leaving the 45-unit circle counts statistic 20 once per entry; once the
// player was struck inside it the train never counts again.
TEST_F(TrainTest, NearMissesCountPerEntryAndNeverAfterAStrike) {
    PlayerFighter fighter(2);
    PlayerFighter::Zp* player = fighter.Get();
    // Near misses are counted for player 0, so the test means something only if this fighter is
    // the one the manager returns.
    ASSERT_EQ(CCharaMgr::GetPlayerChara(0), player);
    CGimTrain* t = Train(kTimedScene, 2, 2);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetHazard(), nullptr);
    GameTimerStart();
    // Read anew for each step, so that the distances hold wherever the zone is. The ten steps take
    // one frame each, far short of the first departure at 3.5 s.
    auto centre = [&] { return *t->GetHazard()->GetCentre(); };
    auto stand = [&](float dx) {
        const QvVector4 c = centre();
        // Only x differs from the centre on the ground, so dx is the distance that is held against
        // the 45 units.
        player->SetLocalPosition({c.x + dx, 0.0f, c.z, 1.0f});
    };
    struct Step {
        float dx;
        int32_t action;
        int counted;
    };
    // The counts are running totals, not gains per step. Going from 20 to 60 crosses the 45-unit
    // circle outwards and raises the total from 1 to 2, while the last three exits and entries
    // leave it at 2 because of the strike at 30.
    const Step steps[] = {
        {100.0f, 0, 0},  // outside, never inside: nothing
        {10.0f, 0, 0},   // inside
        {100.0f, 0, 1},  // out again: counted once
        {100.0f, 0, 1},  // staying out: no second count
        {20.0f, 0, 1},   // a second entry
        {60.0f, 0, 2},   // leaving counts it
        {30.0f, 19, 2},  // struck inside
        {100.0f, 0, 2},  // never again
        {10.0f, 0, 2},  {100.0f, 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "dx " << s.dx << " action " << s.action);
        // Action and position are both set before the frame, so that the train sees them together.
        player->action = s.action;
        stand(s.dx);
        Frame();
        EXPECT_EQ(ScoreGetCount(CGimTrain::kNearMissStat), s.counted);
    }
    // The action went back to 0 three steps ago, so the train itself remembers the strike.
    EXPECT_TRUE(t->WasPlayerStruck());
}

}  // namespace
