// What a player sees of the gun tutorial.
#include <algorithm>

#include "game/bosses/tutorial/tutorial.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_task.h"
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"
#include "tools/formats/tutorial_banks.h"

namespace {

// From the demonstration on through the black-out to the practice lesson
// (the lessons' banks loaded, the opponent made).
void RunOnToThePractice(SceneRunner& scene, CTutorial2* tutorial) {
    tutorial->NextLesson();  // the black-out
    scene.Frames(40);
    tutorial->NextLesson();  // the lessons' banks, the opponent
    for (int i = 0; i < 2000 && tutorial->GetCurrentLesson() < CTutorial2::kPractice; ++i) scene.Frame();
    ASSERT_EQ(tutorial->GetCurrentLesson(), CTutorial2::kPractice);
}

// The gun tutorial (scene 0): its demonstration shows the player's fighter
// in a lit room with the opponent stepping out behind a crate, the captions
// standing over that picture (they stood over black); its lesson stage is a
// lit floor with walls round it (it was a 40-unit square in the dark).
TEST_P(PlayerSees, TheTutorialsDemonstrationAndLessonStageAreLit) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartStory(0));
    ASSERT_NO_FATAL_FAILURE(StartAndSettle(scene));
    CTutorial2* tutorial = CTutorial2::Get();
    ASSERT_NE(tutorial, nullptr);
    // The game main's play state starts the demonstration; without one the
    // test moves the lessons on, here and past the black-out's fade.
    // The second caption shows, the opponent has stepped out.
    tutorial->NextLesson();
    scene.Frames(260);
    ASSERT_EQ(tutorial->GetCurrentLesson(), CTutorial2::kDemo);
    AppFrame();
    std::vector<uint8_t> p = Picture();
    HyFrameEnd();
    ExpectLitRegion(p, {0.0, 0.85, 0.25, 1.0}, TUTORIAL_DEMO_FLOOR_COLOUR, "demonstration floor");
    const std::array<double, 3> wall = Mean(p, 0.0, 0.05, 0.25, 0.3);
    EXPECT_GT(wall[0] + wall[1] + wall[2], 60.0) << "the wall behind";
    // The caption stands at the top over the room, not over black.
    const std::array<double, 3> caption = Mean(p, 0.3, 0.1, 0.6, 0.2);
    EXPECT_GT(caption[0] + caption[1] + caption[2], 100.0) << "behind the caption";
    const int64_t pixels = int64_t(m_width) * m_height;
    // The opponent in its red (more than twice green and blue, whatever
    // grey the room's ambient light adds).
    Figure opponent;
    double sumX = 0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const uint8_t* c = &p[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
            if (c[0] < 60 || c[0] < 2 * std::max(c[1], c[2])) continue;
            ++opponent.count;
            sumX += x;
        }
    }
    if (opponent.count > 0) opponent.middle = sumX / double(opponent.count) / m_width;
    EXPECT_GT(opponent.count, pixels / 500) << "the demonstration's opponent";
    EXPECT_GT(opponent.middle, 0.5) << "right of the middle, behind its crate";
    EXPECT_LT(opponent.middle, 0.9);

    ASSERT_NO_FATAL_FAILURE(RunOnToThePractice(scene, tutorial));
    scene.Frames(60);
    AppFrame();
    p = Picture();
    HyFrameEnd();
    ExpectLitRegion(p, {0.0, 0.85, 0.25, 1.0}, TUTORIAL_LESSON_FLOOR_COLOUR, "lesson floor");
    const std::array<double, 3> lessonWall = Mean(p, 0.0, 0.1, 0.2, 0.4);
    EXPECT_GT(lessonWall[0] + lessonWall[1] + lessonWall[2], 60.0) << "the lesson stage's walls";
}

// The lessons' fighters wait at their covers, the hide points of both sides
// behind their covers as the other fighter sees them (they stood in front,
// toward the other fighter); the opponent in front of player 0's view as
// the game main directs it for a fighter at its base, and seen there.
TEST_P(PlayerSees, TheLessonsOpponentWaitsAtItsCoverInFrontOfThePlayersView) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartStory(0));
    ASSERT_NO_FATAL_FAILURE(StartAndSettle(scene));
    CTutorial2* tutorial = CTutorial2::Get();
    ASSERT_NE(tutorial, nullptr);
    tutorial->NextLesson();  // the demonstration
    scene.Frames(20);
    ASSERT_NO_FATAL_FAILURE(RunOnToThePractice(scene, tutorial));
    TCamera* camera = GetCameraTask(0);
    ASSERT_NE(camera, nullptr);
    camera->RequestState(1, 0, 0);  // the game main's view of a fighter at its base
    scene.Frames(120);

    const CZp* rival = tutorial->GetRival();
    const CZp* player = tutorial->GetPlayer();
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(player, nullptr);
    for (const CZp* chara : {player, rival}) {
        const CGimBase* cover = chara->GetBaseGimmick();
        ASSERT_NE(cover, nullptr);
        QvVector4 at;
        chara->GetWorldPosition(&at);
        const QvVector4* base = cover->GetBasePos();
        EXPECT_LT(std::hypot(at.x - base->x, at.z - base->z), 10.0f)
            << (chara == rival ? "the opponent" : "the player") << " at " << at.x << " " << at.z;
    }
    // Every hiding place of either side has its hide point behind its base
    // point as the other fighter sees it: the cover stands between them.
    int32_t places = 0;
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const CGimBase* g = GimMgrGetAt(i);
        const int32_t area = g->GetAreaNo();
        if ((area != 1 && area != 2) || g->GetHideSeq() == 0 || g->GetHidePos() == nullptr) continue;
        ++places;
        QvVector4 other;
        (area == 1 ? rival : player)->GetWorldPosition(&other);
        const QvVector4 *hide = g->GetHidePos(), *base = g->GetBasePos();
        // The lesson's rock wall keeps its hide point on its base point.
        if (std::hypot(hide->x - base->x, hide->z - base->z) < 0.5f) continue;
        EXPECT_GT(std::hypot(hide->x - other.x, hide->z - other.z), std::hypot(base->x - other.x, base->z - other.z))
            << "area " << area << " place " << g->GetHideSeq() << ": hide point " << hide->x << " " << hide->z;
    }
    EXPECT_EQ(places, 4) << "two hiding places a side";
    ExpectRivalInTheViewsMiddle(rival);
    AppFrame();
    const std::vector<uint8_t> p = Picture();
    HyFrameEnd();
    EXPECT_GT(FigurePixels(p, rival).count, int64_t(m_width) * m_height / 2000) << "the opponent in the picture";
}

}  // namespace
