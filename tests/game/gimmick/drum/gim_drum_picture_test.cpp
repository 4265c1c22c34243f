// A warehouse drum under Xvfb (scene 3, "mid_0_02.mxe": a mission that dents
// its drums): at full life its top stands at the model's height; shot down
// to half life, the dent brings the top down, and the stage behind shows
// where the top was.
#include <gtest/gtest.h>

#include "game/gimmick/drum/gim_drum.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/warehouse_stage.h"
#include "tools/formats/sample_warehouse_placement.h"
#include "tools/formats/sample_warehouse_props.h"

namespace {

constexpr int32_t kDentScene = 3;

class DrumPictureTest : public GameFrameTest {};

TEST_F(DrumPictureTest, ADrumShotToHalfLifeDrawsDented) {
    GimmickStage stage;
    WarehouseMorphBank morph;
    ASSERT_TRUE(stage.Start(kDentScene));
    SetSceneResultArg(1);
    GimMgrEnableDraw();
    // The row's drum, of player 0's own area: his shots bring it down to
    // 1 at the least.
    const float* d = SAMPLE_ROW_DRUM_POS;
    CGimDrum* drum = nullptr;
    for (CGimDrum* g : GimRegistered<CGimDrum>())
        if (g->GetPosition()->x == d[0] && g->GetPosition()->z == d[2]) drum = g;
    ASSERT_NE(drum, nullptr);
    stage.Frames(3);
    CCharaMgr::Get()->Pause();
    const SampleBox box = SampleDrumBox();
    // Level with the drum's upper part, in front of it; the pixel just
    // below the undented top, above the half-dented one (top 8).
    ASSERT_TRUE(stage.LookAt({d[0], 10.0f, d[2] + 60.0f, 1.0f}, {d[0], 10.0f, d[2], 1.0f}));
    const QvVector4 upper{d[0], box.max[1] - 1.5f, d[2] + box.max[2], 1.0f};
    const QvVector4 body{d[0], 3.0f, d[2] + box.max[2], 1.0f};
    drum->SetVisible(0);
    const std::vector<int> behind = WarehousePicture(upper, kH);
    drum->SetVisible(1);
    const std::vector<int> full = WarehousePicture(upper, kH);
    ASSERT_EQ(full.size(), 3u);
    ASSERT_NE(full, behind) << "the drum is drawn";
    // The sample drum is green: green above red and blue.
    EXPECT_GT(full[1], full[0]);
    EXPECT_GT(full[1], full[2]);
    for (int shot = 0; shot < 40 && stage.Last(drum)->hp > SAMPLE_DRUM_LIFE / 2; ++shot) {
        ASSERT_NE(stage.Shoot(body), nullptr) << "shot " << shot;
        stage.Frame();
    }
    const int32_t hp = stage.Last(drum)->hp;
    ASSERT_GT(hp, 0) << "the drum has not burst";
    ASSERT_LE(hp, SAMPLE_DRUM_LIFE / 2);
    const std::vector<int> dented = WarehousePicture(upper, kH);
    EXPECT_GT(WarehouseDistance(dented, full), 30) << "the top came down";
    const std::vector<int> lower = WarehousePicture(body, kH);
    EXPECT_LT(WarehouseDistance(lower, full), 30) << "the body below the dent keeps its colour";
}

}  // namespace
