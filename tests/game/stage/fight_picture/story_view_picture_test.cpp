// What the player's view holds of a waiting rival (display modes 1 and 7;
// the picture is left under the build tree as
// pictures/story_view_drive_mode<N>.png).
//
// The drive mission of scene 123: the rival waits at his place beside the
// car's road, near the window's edge, drawn where his position projects to
// (in mode 7 too: far from the middle of the wide window, the drawn figure
// and the projection agree), and the flow's target trace names a target.
// The sample motions a fighter waits or aims in kept a walk or a quarter
// turn of the heading by their item number, so a waiting rival walked away
// out of the view.
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/chara/player_sync/player_sync.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"
#include "tests/support/png_picture.h"

namespace {

class StoryPicturesOfAWaitingRival : public PlayerSees {
protected:
    void TearDown() override {
        PlayerSync::SetSampling(0, 1);
        PlayerSees::TearDown();
    }
    // The picture left for a reader as pictures/story_view_<name>_mode<N>.png.
    void Keep(const std::vector<uint8_t>& p, const std::string& name) const {
        const std::string file = BuildPicturePath("story_view_" + name + "_mode" + std::to_string(m_mode));
        if (file.empty()) return;
        EXPECT_TRUE(WritePngPicture(file, p, m_width, m_height)) << file;
        std::printf("picture: %s\n", file.c_str());
    }
    // The gun on the screen's middle (the fighter steps out), every fighter
    // under his controller as in play.
    void GunOnTheScreen() const {
        PlayerSync::SetSampling(0, 0);
        PlayedScene::ActivateFighters();
        InputFrame gun{};
        gun.onScreen = 1;
        gun.x = int16_t(m_width / 2);
        gun.y = int16_t(m_height / 2);
        PlayerSync::WriteInput(&gun, 0);
    }
};

double Across(const QvVector4& a, const QvVector4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_P(StoryPicturesOfAWaitingRival, TheDriveMissionsRivalWaitsInTheViewWhereHisPositionProjects) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(123));
    for (int i = 0; i < 3000 && (i < 100 || qvShaderPendingCount() != 0); ++i) scene.Frame();
    CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(rival, nullptr);
    GunOnTheScreen();
    scene.Frame();
    QvVector4 start;
    rival->GetWorldPosition(&start);
    // The walk of the old wait motions took him out of the view by now.
    for (int i = 0; i < 450; ++i) scene.Frame();
    QvVector4 at;
    rival->GetWorldPosition(&at);
    EXPECT_LT(Across(at, start), 5.0) << "the rival waits where he stood: from (" << start.x << ", " << start.z
                                      << ") to (" << at.x << ", " << at.z << ")";
    const TracedTarget traced = TraceTargetNow();
    EXPECT_GE(traced.x, 0) << traced.line;

    AppFrame();
    const std::vector<uint8_t> p = Picture();
    HyFrameEnd();
    Keep(p, "drive");
    const QvVector4 middle{at.x, at.y + 9.0f, at.z, 1.0f};
    int32_t x = -1, y = -1;
    ASSERT_NE(ProjectToScreen(&x, &y, GetPlayerCamera(0), &middle), 0);
    ASSERT_TRUE(x >= 0 && x < m_width && y >= 0 && y < m_height) << x << " " << y;
    // His figure's pixels, in his type's colour, stand where he projects:
    // off the window's middle by a third of its width or more, so a scale a
    // quarter off would put them 40 pixels (mode 1) or more away.
    const Figure figure = FigurePixels(p, rival);
    ASSERT_GT(figure.count, int64_t(m_width) * m_height / 2000) << "the rival is drawn";
    EXPECT_GT(std::abs(x - m_width / 2), m_width / 3);
    EXPECT_NEAR(figure.middle * m_width, double(x), m_width / 100.0) << "drawn where ProjectToScreen puts him";
}

INSTANTIATE_TEST_SUITE_P(Modes, StoryPicturesOfAWaitingRival, testing::Values(FightMode{1, 640, 480}, FightMode{7, 1280, 768}),
                         [](const testing::TestParamInfo<FightMode>& info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

}  // namespace
