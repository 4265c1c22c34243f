// The subway's trains and boards on the generated scenes, run through the
// game's frame: the timed train's damage zone hurts a fighter on the track
// and a fighter who steps clear counts a near miss; player 0's shots break
// the windows of a parked train and the boards along the track.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/subway_board/gim_subway_board.h"
#include "game/gimmick/train/gim_train.h"
#include "game/gimmick/train/gim_train_part.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

constexpr int32_t kSubwayTimedScene = 78, kSubwayParkedScene = 13;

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

}  // namespace
