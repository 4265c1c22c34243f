// The drums on their generated scenes, run through the game's frame: shots
// burst the prop scene's drum, whose blast hurts a fighter beside it and
// whose linked hide position drops out of the hiding chain; in the
// rolling-drum scene the dispenser sends its rollers in its timetable's
// order and one explodes next to player 0's fighter, its blast lowering his
// life.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/game_timer/game_timer.h"
#include "game/flow/rank/rank.h"
#include "game/gimmick/drum/gim_drum.h"
#include "game/gimmick/drum/gim_drum_roller.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/warehouse_stage.h"
#include "tools/formats/sample_warehouse_placement.h"
#include "tools/formats/sample_warehouse_props.h"

namespace {

class DrumStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    DrumStageTest() { m_unshaded = true; }
};

TEST_F(DrumStageTest, ShotsBurstTheDrumItsBlastHurtsAFighterAndItsHidePositionDropsOut) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kWarehousePropScene));
    SetSceneResultArg(1);
    // The far drum: player 0's shots may finish off a gimmick of another
    // area than his fighter's.
    CGimDrum* drum = nullptr;
    for (CGimDrum* g : GimRegistered<CGimDrum>())
        if (g->GetAreaNo() == SAMPLE_PROP_DRUM_AREA) drum = g;
    ASSERT_NE(drum, nullptr);
    stage.Frames(3);
    CGimBase* hide = drum->GetAttachedHide();
    ASSERT_NE(hide, nullptr) << "the hide position behind the drum links itself to it";
    EXPECT_EQ(hide->GetType(), GIM_TYPE_HIDE_POSITION);
    EXPECT_EQ(drum->GetNextHide(0), hide);
    EXPECT_EQ(hide->GetPrevHide(0), drum);

    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const float* d = SAMPLE_PROP_DRUM_POS;
    const QvVector4 beside{d[0] + 12.0f, 0.0f, d[2] - 6.0f, 1.0f};
    WarehouseStand(player, beside);
    const QvVector4 body{d[0], d[1] + 6.0f, d[2], 1.0f};
    ASSERT_TRUE(stage.LookAt({body.x, body.y, body.z + 120.0f, 1.0f}, body));
    stage.Frame();
    const int32_t life = stage.Trace().back().life[0];
    ASSERT_GT(life, 0);
    for (int shot = 0; shot < 40 && stage.Last(drum)->hp > 0; ++shot) {
        WarehouseStand(player, beside);
        ASSERT_NE(stage.Shoot(body), nullptr) << "shot " << shot;
        stage.Frame();
    }
    ASSERT_LE(stage.Last(drum)->hp, 0);
    for (int f = 0; f < 30; ++f) {
        WarehouseStand(player, beside);
        stage.Frame();
    }
    EXPECT_LT(stage.Trace().back().life[0], life) << "the blast reaches the fighter beside the drum";
    EXPECT_FALSE(hide->IsActive());
    EXPECT_EQ(drum->GetNextHide(0), nullptr) << "the hide position leaves the chain with the drum";
    EXPECT_EQ(stage.Last(drum)->state, 2) << "burning";
}

TEST_F(DrumStageTest, TheDispenserSendsItsRollersInOrderAndOneExplodesNextToTheFighterHurtingHim) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kRollingDrumScene));
    SetSceneResultArg(1);
    ASSERT_LE(RankGetLevel(), 8) << "a story game starts at the low levels";
    const std::vector<CGimDrum*> drums = GimRegistered<CGimDrum>();
    ASSERT_EQ(drums.size(), 1u);
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    // Player 0's fighter well aside from the rollers' track.
    const QvVector4 aside{SAMPLE_ROLLER_FROM[0] + 200.0f, 0.0f, 0.0f, 1.0f};
    // The mission's timer in this test's task tree, as the fight starts it.
    TGameTimer::Create(stage.Runner().Root());
    GameTimerSetLimit(float(SceneGetTimeLimit(kRollingDrumScene) / 60));
    GameTimerStart();
    std::vector<int32_t> kinds;
    std::vector<int32_t> seen;
    for (int f = 0; f < 200; ++f) {
        WarehouseStand(player, aside);
        stage.Frame();
        for (CGimDrumRoller* r : GimRegistered<CGimDrumRoller>()) {
            bool known = false;
            for (int32_t id : seen) known = known || id == r->GetId();
            if (known) continue;
            seen.push_back(r->GetId());
            kinds.push_back(r->GetKind());
        }
    }
    // The levels 0-8 timetable from 23 seconds left: the entries of 30,
    // 29 and 24 seconds at once, one a frame, then 23, 22 and 21 seconds.
    EXPECT_EQ(kinds, (std::vector<int32_t>{8, 9, 10, 11, 13, 1}));
    EXPECT_EQ(stage.Last(drums[0])->hp, SAMPLE_DRUM_LIFE) << "the dispenser is no target";

    // The newest roller meets the fighter, player 0's camera behind him as
    // the game's follows him: the roller bursts in view, so that its blast
    // reaches every body.
    CGimDrumRoller* roller = GimRegistered<CGimDrumRoller>().back();
    ASSERT_FALSE(roller->HasExploded());
    const QvMatrix* m = roller->GetMatrix();
    const QvVector4 at{m->m[12], 0.0f, m->m[14], 1.0f};
    ASSERT_TRUE(stage.LookAt({at.x, at.y + 30.0f, at.z - 80.0f, 1.0f}, {at.x, at.y + 10.0f, at.z, 1.0f}));
    const int32_t life = stage.Trace().back().life[0];
    ASSERT_GT(life, 0);
    for (int f = 0; f < 3 && !roller->HasExploded(); ++f) {
        WarehouseStand(player, at);
        stage.Frame();
    }
    EXPECT_TRUE(roller->HasExploded());
    EXPECT_EQ(roller->IsVisible(), 0);
    EXPECT_EQ(roller->GetHitColl(), nullptr) << "an exploded roller keeps no colliders";
    for (int f = 0; f < 10; ++f) {
        WarehouseStand(player, at);
        stage.Frame();
    }
    EXPECT_LT(stage.Trace().back().life[0], life) << "the roller's blast reaches the fighter";
}

}  // namespace
