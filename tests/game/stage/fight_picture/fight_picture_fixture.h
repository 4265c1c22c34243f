// What a player sees of a fight in display mode 1 (640x480) and mode 7
// (1280x768): a scene set up by the game-play set-up on the sample data, the
// stage started as the game main starts it (fighters at their start
// records, play cameras following them), frames read back from the back
// buffer once the shader variants are built. The tests instantiate in
// player_sees_fight_test.cpp.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/project_to_screen.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/body_colour.h"
#include "tests/support/scene_runner.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/sample_stage_banks.h"

struct FightMode {
    int32_t mode;
    int width, height;
};

// The fixture's helpers for a window of the display mode.
class FightPicture : public GameFrameTest {
protected:
    explicit FightPicture(const FightMode& mode) {
        m_mode = mode.mode;
        m_width = mode.width;
        m_height = mode.height;
    }
    // The share of each channel in the colour's sum.
    static std::array<double, 3> Shares(double r, double g, double b) { return ColourShares(r, g, b); }

    // The back buffer, rows from the window's top, RGB.
    std::vector<uint8_t> Picture() const { return GlGraphics::BackBufferRgbFromTop(m_width, m_height); }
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
        return FigurePixels(p, SAMPLE_CHARA_BODY_COLOURS[chara->GetCharaType() % SAMPLE_CHARA_TYPES]);
    }
    Figure FigurePixels(const std::vector<uint8_t>& p, const float* body) const {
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
    // `look`, when given, runs before each frame's end (the back buffer
    // holds its picture).
    static void StepOutAndFire(SceneRunner& scene, CZp* player, int frames,
                               const std::function<void(int)>& look = {}) {
        PlayerSync::SetSampling(0, 0);
        player->SetActive(1);
        InputFrame gun{};
        gun.onScreen = 1;
        gun.x = 540;
        gun.y = 240;
        for (int i = 0; i < frames; ++i) {
            gun.triggerPressed = gun.triggerHeld = i % 8 == 0 ? 1 : 0;
            PlayerSync::WriteInput(&gun, 0);
            if (!look) {
                scene.Frame();
                continue;
            }
            AppFrame();
            look(i);
            HyFrameEnd();
        }
        PlayerSync::WriteInput(&gun, 0);
    }
    // The floor below the horizon, left of the fighter: in the floor's
    // colour mix and lit.
    void ExpectLitFloor(const std::vector<uint8_t>& p) const {
        ExpectLitRegion(p, {0.0, 0.85, 0.25, 1.0}, SAMPLE_STAGE_FLOOR_COLOUR, "floor");
    }
    // The region (fractions of the window: left, top, right, bottom) in the
    // colour's mix and lit.
    void ExpectLitRegion(const std::vector<uint8_t>& p, const std::array<double, 4>& r, const float* colour,
                         const char* what) const {
        const std::array<double, 3> mean = Mean(p, r[0], r[1], r[2], r[3]);
        EXPECT_TRUE(SharesNear(Shares(mean[0], mean[1], mean[2]), Shares(colour[0], colour[1], colour[2]), 0.02))
            << what << " " << mean[0] << " " << mean[1] << " " << mean[2];
        EXPECT_GT(mean[0] + mean[1] + mean[2], 150.0) << what << " is lit";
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

// One game window for all the tests of a suite in a display mode: made by
// the first test, kept for the next and closed with the suite (a window with
// its device objects and its shader variants costs seconds of processor
// time). A test of such a suite opens none of its own.
class SharedFightWindow : public FightPicture {
public:
    explicit SharedFightWindow(const FightMode& mode) : FightPicture(mode) {}
    void TestBody() override {}
    // The window of `mode` open (another mode's closed first).
    static bool Use(const FightMode& mode) {
        if (s_window != nullptr && s_window->m_mode != mode.mode) Close();
        if (s_window == nullptr) {
            s_window = std::make_unique<SharedFightWindow>(mode);
            s_window->SetUp();
        }
        return s_window->m_started;
    }
    static void Close() {
        if (s_window != nullptr) s_window->TearDown();
        s_window.reset();
    }

private:
    static inline std::unique_ptr<SharedFightWindow> s_window;
};

class PlayerSees : public FightPicture, public testing::WithParamInterface<FightMode> {
protected:
    PlayerSees() : FightPicture(GetParam()) {}
};
