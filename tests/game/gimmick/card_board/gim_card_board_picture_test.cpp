// The prop scene's cardboard stack under Xvfb: while player 0's fighter
// stands behind it the stage shows through it (alpha 0.2); with the fighter
// aside it is drawn solid in its own colour.
#include <gtest/gtest.h>

#include <string>

#include "game/gimmick/card_board/gim_card_board.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/warehouse_stage.h"
#include "tools/formats/sample_warehouse_placement.h"
#include "tools/formats/sample_warehouse_props.h"

namespace {

class CardBoardPictureTest : public GameFrameTest {};

TEST_F(CardBoardPictureTest, TheStackHidingTheFighterLetsTheStageShowThrough) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kWarehousePropScene));
    SetSceneResultArg(1);
    GimMgrEnableDraw();
    const std::vector<CGimCardBoard*> boxes = GimRegistered<CGimCardBoard>();
    CGimCardBoard* box = nullptr;
    const float* b = SAMPLE_PROP_BOX_POS;
    for (CGimCardBoard* g : boxes)
        if (g->GetPosition()->x == b[0] && g->GetPosition()->z == b[2]) box = g;
    ASSERT_NE(box, nullptr);
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const SampleBox shape = SampleCardBoardBox(0);
    // Above and in front of the stack, looking down at its top, which the
    // stage's key light falls on from above; the pixel near the top's front
    // edge, with the floor in front of the fighter behind it.
    ASSERT_TRUE(stage.LookAt({b[0], 120.0f, b[2] + 120.0f, 1.0f}, {b[0], shape.max[1], b[2], 1.0f}));
    const QvVector4 face{b[0], shape.max[1], b[2] + shape.max[2] - 5.0f, 1.0f};
    const QvVector4 behind{b[0], 0.0f, b[2] - 80.0f, 1.0f}, aside{b[0] + 200.0f, 0.0f, b[2] - 80.0f, 1.0f};
    auto picture = [&](const QvVector4& fighter, float alpha) {
        WarehouseStand(player, fighter);
        stage.Frames(2);
        EXPECT_EQ(box->GetSeeThroughAlpha(), alpha);
        WarehouseStand(player, fighter);
        return WarehousePicture(face, kH);
    };
    box->SetVisible(0);
    const std::vector<int> stageOnly = picture(aside, 1.0f);
    box->SetVisible(1);
    const std::vector<int> solid = picture(aside, 1.0f);
    const std::vector<int> seeThrough = picture(behind, 0.2f);
    ASSERT_EQ(solid.size(), 3u);
    ASSERT_EQ(seeThrough.size(), 3u);
    const std::string seen = "stage " + ::testing::PrintToString(stageOnly) + ", solid " +
                             ::testing::PrintToString(solid) + ", see-through " + ::testing::PrintToString(seeThrough);
    SCOPED_TRACE(seen);
    // The sample stack is brown: red above green above blue.
    EXPECT_GT(solid[0], solid[1]);
    EXPECT_GT(solid[1], solid[2]);
    EXPECT_GT(WarehouseDistance(solid, stageOnly), 60) << "the solid stack hides the stage";
    EXPECT_GT(WarehouseDistance(seeThrough, solid), 30) << "the see-through stack differs from the solid one";
    EXPECT_LT(WarehouseDistance(seeThrough, stageOnly), WarehouseDistance(solid, stageOnly))
        << "the stage shows through";
}

}  // namespace
