// What a player sees of a versus fight in display mode 1 (640x480) and mode
// 7 (1280x768): the fight set up by the game-play set-up on the sample data,
// the stage started as the game main starts it (fighters at their start
// records, play cameras following them), the player stepping out to shoot,
// the frame read back once the shader variants are built; and the first
// story fight, set up and started the same way. The player's
// fighter shows in its type's body colour, the floor in the stage floor's
// colour and the walls behind it in a grey of their own; a black (unlit)
// figure, a figure in the stage's colours or a tinted stage fails. The
// rival stands at its start base on the floor (it fell through the floor
// from the origin when its base was missing), and the player's camera faces
// it, hidden at the start and stepped out, whichever way the hiding place
// turns the fighter.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/maths/project_to_screen.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/scene_runner.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

struct FightMode {
    int32_t mode;
    int width, height;
};

// The share of each channel in the colour's sum.
std::array<double, 3> Shares(double r, double g, double b) {
    const double sum = r + g + b;
    if (sum <= 0) return {0, 0, 0};
    return {r / sum, g / sum, b / sum};
}

bool SharesNear(const std::array<double, 3>& a, const std::array<double, 3>& b, double tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

class PlayerSees : public GameFrameTest, public testing::WithParamInterface<FightMode> {
protected:
    PlayerSees() {
        m_mode = GetParam().mode;
        m_width = GetParam().width;
        m_height = GetParam().height;
    }

    // The back buffer, rows from the window's top, RGB.
    std::vector<uint8_t> Picture() const {
        std::vector<uint8_t> p(size_t(m_width) * size_t(m_height) * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        std::vector<uint8_t> flipped(p.size());
        const size_t row = size_t(m_width) * 3;
        for (int y = 0; y < m_height; ++y)
            std::copy_n(&p[size_t(m_height - 1 - y) * row], row, &flipped[size_t(y) * row]);
        return flipped;
    }
    // The mean colour of a region given in fractions of the window.
    std::array<double, 3> Mean(const std::vector<uint8_t>& p, double x0, double y0, double x1,
                               double y1) const {
        std::array<double, 3> sum{0, 0, 0};
        int n = 0;
        for (int y = int(y0 * m_height); y < int(y1 * m_height); ++y) {
            for (int x = int(x0 * m_width); x < int(x1 * m_width); ++x) {
                const size_t i = (size_t(y) * size_t(m_width) + size_t(x)) * 3;
                for (int c = 0; c < 3; ++c) sum[c] += p[i + size_t(c)];
                ++n;
            }
        }
        for (double& c : sum) c /= n;
        return sum;
    }
    // Pixels in the fighter's type's body colour (not dark): count and mean x.
    struct Figure {
        int64_t count = 0;
        double middle = 0;
    };
    Figure FigurePixels(const std::vector<uint8_t>& p, const CZp* chara) const {
        const float* body = SAMPLE_CHARA_BODY_COLOURS[chara->GetCharaType() % SAMPLE_CHARA_TYPES];
        const std::array<double, 3> bodyShares = Shares(body[0], body[1], body[2]);
        Figure figure;
        int64_t sumX = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const uint8_t* c = &p[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
                if (c[0] + c[1] + c[2] < 90) continue;
                if (!SharesNear(Shares(c[0], c[1], c[2]), bodyShares, 0.1)) continue;
                ++figure.count;
                sumX += x;
            }
        }
        if (figure.count > 0) figure.middle = double(sumX) / double(figure.count) / m_width;
        return figure;
    }
    // The set-up's ready bit, the stage started as the game main starts it,
    // frames until the shader variants are built.
    static void StartAndSettle(SceneRunner& scene) {
        ASSERT_TRUE(scene.RunToReady()) << "stopped in state " << scene.SetUp()->GetState();
        scene.StartStage();
        for (int i = 0; i < 3000 && (i < 200 || qvShaderPendingCount() != 0); ++i) scene.Frame();
    }
    // The player aims right of the middle and fires for the frames: the
    // fighter steps out and shoots. The test's input stands in for the
    // gun's, the fighter under control as at the fight's start.
    static void StepOutAndFire(SceneRunner& scene, CZp* player, int frames) {
        PlayerSync::SetSampling(0, 0);
        player->SetActive(1);
        InputFrame gun{};
        gun.onScreen = 1;
        gun.x = 540;
        gun.y = 240;
        for (int i = 0; i < frames; ++i) {
            gun.triggerPressed = gun.triggerHeld = i % 8 == 0 ? 1 : 0;
            PlayerSync::WriteInput(&gun, 0);
            scene.Frame();
        }
        PlayerSync::WriteInput(&gun, 0);
    }
    // The floor below the horizon, left of the fighter: in the floor's
    // colour mix and lit.
    void ExpectLitFloor(const std::vector<uint8_t>& p) const {
        const std::array<double, 3> floor = Mean(p, 0.0, 0.85, 0.25, 1.0);
        const float* f = SAMPLE_STAGE_FLOOR_COLOUR;
        EXPECT_TRUE(SharesNear(Shares(floor[0], floor[1], floor[2]), Shares(f[0], f[1], f[2]), 0.02))
            << "floor " << floor[0] << " " << floor[1] << " " << floor[2];
        EXPECT_GT(floor[0] + floor[1] + floor[2], 150.0) << "the floor is lit";
    }
    // The rival's chest projected through the player's camera: in front of
    // it, in the window's middle fifth across and inside it top to bottom.
    void ExpectRivalInTheViewsMiddle(const CZp* rival) const {
        QvVector4 rivalAt;
        rival->GetWorldPosition(&rivalAt);
        HyCamera* camera = GetPlayerCamera(0);
        ASSERT_NE(camera, nullptr);
        const QvVector4 chest{rivalAt.x, rivalAt.y + 12.0f, rivalAt.z, 1.0f};
        int32_t x = -1, y = -1;
        ASSERT_NE(ProjectToScreen(&x, &y, camera, &chest), 0) << "in front of the camera";
        EXPECT_GT(x, m_width * 2 / 5);
        EXPECT_LT(x, m_width * 3 / 5);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, m_height);
    }
};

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
