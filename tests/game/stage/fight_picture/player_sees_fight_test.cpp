// What a player sees of a versus fight: the player stepping out to shoot;
// and the first story fight, set up and started the same way. The player's
// fighter shows in its type's body colour, the floor in the stage floor's
// colour and the walls behind it in a grey of their own; a black (unlit)
// figure, a figure in the stage's colours or a tinted stage fails. The
// rival stands at its start base on the floor (it fell through the floor
// from the origin when its base was missing), and the player's camera faces
// it, hidden at the start and stepped out, whichever way the hiding place
// turns the fighter.
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"

namespace {

TEST_P(PlayerSees, AVersusFightShowsTheFighterInItsColourOnTheStagesFloorAndWalls) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartVersus(0, 0));
    ASSERT_NO_FATAL_FAILURE(StartAndSettle(scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(rival, nullptr);
    // Hidden at the start, the player's camera faces the rival.
    ExpectRivalInTheViewsMiddle(rival);
    // The player steps out and fires; the shots' effects are drawn.
    StepOutAndFire(scene, player, 120);
    EXPECT_GT(player->GetMagazineSize(), 0) << "the character parameter table is read";
    EXPECT_LT(player->GetBullets(), player->GetMagazineSize()) << "the player's fighter fired";
    // The rival at its start base (3), on the floor.
    EXPECT_EQ(rival->GetBaseId(), 3);
    QvVector4 at;
    rival->GetWorldPosition(&at);
    const QvVector4* base = rival->GetBasePoint();
    EXPECT_LT(std::hypot(at.x - base->x, at.z - base->z), 10.0f) << "at its base point";
    EXPECT_NEAR(at.y, 0.0f, 1.0f) << "on the floor";
    AppFrame();
    const std::vector<uint8_t> p = Picture();
    HyFrameEnd();

    ExpectLitFloor(p);
    const std::array<double, 3> floor = Mean(p, 0.0, 0.85, 0.25, 1.0);

    // The walls above the horizon: grey, darker than the floor, not black.
    const std::array<double, 3> wall = Mean(p, 0.05, 0.25, 0.25, 0.45);
    EXPECT_TRUE(SharesNear(Shares(wall[0], wall[1], wall[2]), {1.0 / 3, 1.0 / 3, 1.0 / 3}, 0.03))
        << "wall " << wall[0] << " " << wall[1] << " " << wall[2];
    EXPECT_GT(wall[0] + wall[1] + wall[2], 60.0);
    EXPECT_LT(wall[0] + wall[1] + wall[2], 0.8 * (floor[0] + floor[1] + floor[2]));

    // The player's fighter in its type's body colour, near the middle.
    const Figure figure = FigurePixels(p, player);
    const int64_t pixels = int64_t(m_width) * m_height;
    ASSERT_GT(figure.count, pixels / 100) << "pixels of the fighter's colour";
    EXPECT_GT(figure.middle, 0.25);
    EXPECT_LT(figure.middle, 0.75);
    // The player's camera faces the rival across the stage.
    ExpectRivalInTheViewsMiddle(rival);
}

// The first story fight (scene 2, the warehouse): both fighters start at
// their mission entries' bases (they stood at the origin, the camera inside
// the player's figure looking up into the black), the stage is lit and the
// player's camera looks at the rival across the floor.
TEST_P(PlayerSees, AStoryFightShowsTheLitStageWithTheRivalInTheViewsMiddle) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartStory(2));
    ASSERT_NO_FATAL_FAILURE(StartAndSettle(scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(rival, nullptr);
    for (CZp* chara : {player, rival}) {
        QvVector4 at;
        chara->GetWorldPosition(&at);
        const QvVector4* base = chara->GetBasePoint();
        EXPECT_GT(std::hypot(base->x, base->z), 50.0f) << "a base away from the origin";
        EXPECT_LT(std::hypot(at.x - base->x, at.z - base->z), 20.0f) << "at its base point";
        EXPECT_NEAR(at.y, 0.0f, 1.0f) << "on the floor";
    }
    QvVector4 rivalAt;
    rival->GetWorldPosition(&rivalAt);
    QvVector4 playerAt;
    player->GetWorldPosition(&playerAt);
    EXPECT_GT(std::hypot(rivalAt.x - playerAt.x, rivalAt.z - playerAt.z), 100.0f) << "across the floor";
    AppFrame();
    const std::vector<uint8_t> p = Picture();
    HyFrameEnd();

    ExpectLitFloor(p);
    const std::array<double, 3> wall = Mean(p, 0.0, 0.1, 0.2, 0.4);
    EXPECT_GT(wall[0] + wall[1] + wall[2], 60.0) << "the walls behind are lit";
    ExpectRivalInTheViewsMiddle(rival);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerSees,
                         testing::Values(FightMode{1, 640, 480}, FightMode{7, 1280, 768}),
                         [](const testing::TestParamInfo<FightMode>& info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });


}  // namespace
