// The subway's trains and boards on the generated scenes, run through the
// game's frame: the timed train's damage zone hurts a fighter on the track
// and a fighter who steps clear counts a near miss; player 0's shots break
// the windows of a parked train and the boards along the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/subway_board/gim_subway_board.h"
#include "game/gimmick/train/gim_train.h"
#include "game/gimmick/train/gim_train_part.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_subway_bank.h"

namespace {

constexpr int32_t kSubwayTimedScene = 78, kSubwayParkedScene = 13, kSubwayDepartureScene = 79;

template <class T>
std::vector<T*> SubwayChildrenOf(const MlTask* task) {
    std::vector<T*> out;
    for (MlTask* t = task->GetFirstChild(); t != nullptr; t = t->GetNext())
        if (auto* c = dynamic_cast<T*>(t)) out.push_back(c);
    return out;
}

// The train of the area, or null.
CGimTrain* SubwayTrainOf(int32_t area) {
    for (CGimTrain* t : GimRegistered<CGimTrain>())
        if (t->GetAreaNo() == area) return t;
    return nullptr;
}

void SubwayStand(CZp* fighter, const QvVector4& at) {
    const QvVector4 feet{at.x, 0.0f, at.z, 1.0f};
    fighter->SetMoverPosition(feet);
    fighter->SetLocalPosition(feet);
}

// Whether the segment from a to b (world) passes through the train's hull
// box (its frame's x within the half length, y 0 to the height, z within
// the half width).
bool CrossesTheHull(const CGimTrain* train, const QvVector4& a, const QvVector4& b) {
    QvMatrix inverse;
    qvMtxInverse(&inverse, train->GetMatrix());
    QvVector4 p, q;
    qvMtxTransformPoint(&p, &inverse, &a);
    qvMtxTransformPoint(&q, &inverse, &b);
    const float lo[3] = {-SAMPLE_TRAIN_HALF_LENGTH, 0.0f, -SAMPLE_TRAIN_HALF_WIDTH};
    const float hi[3] = {SAMPLE_TRAIN_HALF_LENGTH, SAMPLE_TRAIN_HEIGHT, SAMPLE_TRAIN_HALF_WIDTH};
    const float from[3] = {p.x, p.y, p.z}, along[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
    float enter = 0.0f, leave = 1.0f;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(along[k]) < 1e-6f) {
            if (from[k] < lo[k] || from[k] > hi[k]) return false;
            continue;
        }
        float t0 = (lo[k] - from[k]) / along[k], t1 = (hi[k] - from[k]) / along[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

class SubwayStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    SubwayStageTest() { m_unshaded = true; }
};

TEST_F(SubwayStageTest, TheTimedTrainsZoneHurtsAFighterOnTheTrack) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kSubwayTimedScene));
    SetSceneResultArg(1);
    GameTimerStart();
    CGimTrain* train = SubwayTrainOf(2);
    ASSERT_NE(train, nullptr);
    ASSERT_NE(train->GetHazard(), nullptr);
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    stage.Frames(2);
    const int32_t before = stage.Trace().back().life[0];
    ASSERT_GT(before, 0);
    for (int f = 0; f < 10 && stage.Trace().back().life[0] == before; ++f) {
        SubwayStand(player, *train->GetHazard()->GetCentre());
        stage.Frame();
    }
    EXPECT_LT(stage.Trace().back().life[0], before);
}

TEST_F(SubwayStageTest, AFighterWhoStepsClearCountsANearMiss) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kSubwayTimedScene));
    SetSceneResultArg(1);
    GameTimerStart();
    CGimTrain* train = SubwayTrainOf(2);
    ASSERT_NE(train, nullptr);
    ASSERT_NE(train->GetHazard(), nullptr);
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    stage.Frames(2);
    const int32_t counted = ScoreGetCount(CGimTrain::kNearMissStat);
    // Within 45 units but outside the zone's 15, then well clear.
    QvVector4 at = *train->GetHazard()->GetCentre();
    at.z += 30.0f;
    SubwayStand(player, at);
    stage.Frame();
    EXPECT_TRUE(train->IsNearPlayer());
    // Both timed trains wait at the same end of the track: each counts.
    int32_t near = 0;
    for (CGimTrain* t : GimRegistered<CGimTrain>()) near += t->IsNearPlayer() ? 1 : 0;
    at = *train->GetHazard()->GetCentre();
    at.z += 200.0f;
    SubwayStand(player, at);
    stage.Frames(2);
    EXPECT_FALSE(train->WasPlayerStruck());
    EXPECT_FALSE(train->IsNearPlayer());
    EXPECT_EQ(ScoreGetCount(CGimTrain::kNearMissStat), counted + near);
}

TEST_F(SubwayStageTest, PlayerZerosShotsBreakAWindowAndABoard) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kSubwayParkedScene));
    SetSceneResultArg(1);
    stage.Frames(3);
    CGimTrain* train = SubwayTrainOf(1);
    ASSERT_NE(train, nullptr);
    ASSERT_TRUE(train->IsParked());
    // A window on the train's -z side, seen from further out along -z.
    const std::vector<CGimTrainPart*> parts = SubwayChildrenOf<CGimTrainPart>(train);
    ASSERT_EQ(parts.size(), size_t(GIM_TRAIN_PARTS_A));
    CGimTrainPart* window = parts[6];
    const QvMatrix* m = window->GetMatrix();
    const QvVector4 pane{m->m[12], m->m[13], m->m[14], 1.0f};
    ASSERT_TRUE(stage.LookAt({pane.x, pane.y + 10.0f, pane.z - 150.0f, 1.0f}, pane));
    stage.Frame();
    ASSERT_NE(window->GetHitColl(), nullptr);
    EXPECT_EQ(stage.Shoot(pane), window->GetHitColl());
    stage.Frame();
    EXPECT_TRUE(window->IsBroken());
    EXPECT_NE(window->GetDebris(), nullptr);

    // A board of the other fighter's area (a fighter cannot finish off a
    // gimmick of his own), seen from beyond the wall it stands along (the
    // two areas' boards stand in line), shot until it breaks.
    const int32_t area = SceneRunner::Fighter(0)->GetAreaNo() == 1 ? 2 : 1;
    const int32_t index = area == 2 ? 0 : 4;
    CGimSubwayBoardPart* board = nullptr;
    for (CGimSubwayBoardPart* p : GimRegistered<CGimSubwayBoardPart>())
        if (p->GetIndex() == index) board = p;
    ASSERT_NE(board, nullptr);
    const QvVector4& anchor = GIM_SUBWAY_BOARD_ROW[index].anchor;
    const float side = area == 2 ? -150.0f : 150.0f;
    ASSERT_TRUE(stage.LookAt({anchor.x, anchor.y + 10.0f, anchor.z + side, 1.0f}, anchor));
    stage.Frame();
    for (int shot = 0; shot < 20 && board->GetPartState() != 3; ++shot) {
        EXPECT_EQ(stage.Shoot(anchor), board->GetHitColl());
        stage.Frame();
    }
    EXPECT_EQ(board->GetPartState(), 3);
    EXPECT_NE(board->GetDebris(), nullptr);
}

// Scene 79's train departs along the track between the rows without
// passing between them: no line from a hiding place of area 1 to one of
// area 2, at chest height, runs through its hull while it pulls away (from
// x = -300 it ran through the line from the player's start to the rival's
// for 1.8 s, its dark side filling a zoomed view).
TEST_F(SubwayStageTest, TheDepartingTrainRunsClearOfTheLinesBetweenTheRows) {
    constexpr float kChest = 13.0f;
    constexpr int kFrames = 720;  // 12 s: the train is some 1,300 units along
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kSubwayDepartureScene));
    SetSceneResultArg(1);
    // The mission's timer, as the fight starts it: the train departs once
    // it runs.
    if (GameTimerIsRunning() == 0) {
        TGameTimer::Create(stage.Runner().Root());
        GameTimerSetLimit(float(SceneGetTimeLimit(kSubwayDepartureScene) / 60));
        GameTimerStart();
    }
    CGimTrain* train = SubwayTrainOf(1);
    ASSERT_NE(train, nullptr);
    ASSERT_TRUE(train->IsAccelRun());
    std::vector<QvVector4> rows[2];
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const CGimBase* g = GimMgrGetAt(i);
        const int32_t area = g != nullptr && g->GetHideSeq() > 0 ? g->GetAreaNo() : 0;
        if (area != 1 && area != 2) continue;
        QvVector4 chest = *g->GetBasePos();
        chest.y += kChest;
        rows[area - 1].push_back(chest);
    }
    ASSERT_FALSE(rows[0].empty());
    ASSERT_FALSE(rows[1].empty());
    const float start = train->GetMatrix()->m[12];
    std::string crossed;
    for (int f = 0; f < kFrames; ++f) {
        stage.Frame();
        for (const QvVector4& a : rows[0])
            for (const QvVector4& b : rows[1])
                if (crossed.empty() && CrossesTheHull(train, a, b))
                    crossed = "frame " + std::to_string(f) + ": the train at x " +
                              std::to_string(train->GetMatrix()->m[12]) + " between (" +
                              std::to_string(a.x) + ", " + std::to_string(a.z) + ") and (" +
                              std::to_string(b.x) + ", " + std::to_string(b.z) + ")";
    }
    EXPECT_GT(train->GetMatrix()->m[12] - start, 1000.0f) << "the train pulls away";
    EXPECT_TRUE(crossed.empty()) << crossed;
}

}  // namespace
