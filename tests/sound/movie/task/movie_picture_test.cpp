// The movie task through the game's own frame under a virtual X server, on
// the sample data set: a prepared and started demonstration movie shows its
// colour bars in RGB, composed from the three planes by "YUVCompose", with
// black bands above and below in screen mode 1, and again after the frame
// restarts on a new GL context; without the program only
// the black backdrop shows, with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/app/screen_mode.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/system/hy_system.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "sound/movie/task/movie_task.h"
#include "tests/support/debug_capture.h"
#include "tests/support/game_frame_run.h"
#include "tests/support/gl_graphics.h"

namespace {

constexpr int kW = 640, kH = 480;

// The sample movies' bars (Y, Cb, Cr, studio range): white, yellow, cyan,
// green, magenta, red, blue, black; "demo1.sfd" turns them two places.
constexpr int kBars[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                             {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};
constexpr int kDemoTurn = 2;

int Clamp255(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// The bar's colour in RGB by BT.601.
void BarRgb(int bar, int rgb[3]) {
    const double y = 1.164 * (kBars[bar][0] - 16);
    const double cb = kBars[bar][1] - 128;
    const double cr = kBars[bar][2] - 128;
    rgb[0] = Clamp255(y + 1.596 * cr);
    rgb[1] = Clamp255(y - 0.392 * cb - 0.813 * cr);
    rgb[2] = Clamp255(y + 2.017 * cb);
}

int BarAt(int x, int picture) { return ((x + 4 * picture) * 8 / 640 + kDemoTurn) % 8; }

// The largest channel difference from the expected colour.
int Off(uint32_t pixel, const int rgb[3]) {
    const int got[3] = {int(pixel >> 24), int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF)};
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - rgb[c]));
    return worst;
}

// A window pixel by screen row (0 at the top).
uint32_t ScreenPixel(int x, int y) { return GlGraphics::Pixel(x, kH - 1 - y); }

// Every sample away from a bar's edge has its bar's colour, for the picture
// being shown.
void ExpectBars() {
    int best = 256, bestPicture = -1;
    for (int picture = 0; picture < 90; ++picture) {
        int worst = 0;
        for (int y : {60, 240, 420}) {
            for (int x = 12; x < kW - 12; x += 20) {
                const int bar = BarAt(x, picture);
                if (BarAt(x - 8, picture) != bar || BarAt(x + 8, picture) != bar) continue;
                int rgb[3];
                BarRgb(bar, rgb);
                worst = std::max(worst, Off(ScreenPixel(x, y), rgb));
            }
        }
        if (worst < best) {
            best = worst;
            bestPicture = picture;
        }
    }
    EXPECT_LE(best, 24) << "closest picture " << bestPicture;
}

class MoviePictureTest : public ::testing::Test {
protected:
    void Start(bool withProgram) {
        ASSERT_TRUE(m_data.Ok());
        if (!withProgram) {
            std::filesystem::remove(m_data.Fs("shader/YUVCompose.vert"));
            std::filesystem::remove(m_data.Fs("shader/YUVCompose.frag"));
        }
        ScreenModeInit(0, nullptr, 1, kW);
        m_gl = std::make_unique<GlGraphics>(kW, kH);
        REQUIRE_GL_GRAPHICS(*m_gl);
        ASSERT_EQ(PlFileServerCreate(), 1);
        AppSetExtraServiceCount(0);
        InitDeviceObjects(0);  // the movie system, and the movie task under the root
        m_started = true;
        ASSERT_NE(MovieTaskGet(), nullptr);
    }
    void TearDown() override {
        if (m_started) {
            HyFrameEnd();
            AppReleaseDeviceObjects();
        }
        m_gl.reset();
        PlFileServerDestroy();
    }

    // The frame restarted on a new GL context, as after a device loss.
    void Restart() {
        HyFrameEnd();
        AppReleaseDeviceObjects();
        m_started = false;
        m_gl.reset();
        m_gl = std::make_unique<GlGraphics>(kW, kH);
        REQUIRE_GL_GRAPHICS(*m_gl);
        InitDeviceObjects(0);
        m_started = true;
        ASSERT_NE(MovieTaskGet(), nullptr);
    }

    // The game's frame: the movie task's Main and Draw passes, the rendered
    // passes, the movie layer's server (read back before the frame's end).
    void Frame(bool end = true) {
        AppFrame();
        if (end) HyFrameEnd();
    }
    // Frames until the row has shown a frame, then one more, left open.
    void PlayUntilShown() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const MovieRow& r = *MovieTaskGet()->GetRow(0);
        while (r.player == nullptr || (r.player->GetFlags() & MLSFD_CONTROL_SHOWN) == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "no frame shown";
            Frame();
        }
        Frame(false);
    }

    GameDataDirectory m_data;
    std::unique_ptr<GlGraphics> m_gl;
    bool m_started = false;
};

TEST_F(MoviePictureTest, TheDemonstrationMovieShowsItsBarsBetweenBlackBands) {
    Start(true);
    ASSERT_GT(MovieTaskGet()->GetShaderParams().program, 0);
    MoviePrepare(0, 2, 0, 0);
    MovieStart(0);
    PlayUntilShown();
    // The bands: black above 48 and from 432.
    for (int x : {5, 320, 634}) {
        for (int y : {0, 47, 432, 479})
            EXPECT_EQ(ScreenPixel(x, y) & 0xFFFFFF00u, 0u) << x << "," << y;
    }
    ExpectBars();
}

TEST_F(MoviePictureTest, AfterTheFrameRestartsOnANewContextTheBarsStillShow) {
    Start(true);
    Restart();
    ASSERT_GT(MovieTaskGet()->GetShaderParams().program, 0);
    MoviePrepare(0, 2, 0, 0);
    MovieStart(0);
    PlayUntilShown();
    ExpectBars();
}

TEST_F(MoviePictureTest, WithoutTheProgramOnlyTheBackdropShowsWithOneWarning) {
    DebugCapture out;
    Start(false);
    EXPECT_EQ(MovieTaskGet()->GetShaderParams().program, 0);
    MoviePrepare(0, 2, 0, 0);
    MovieStart(0);
    PlayUntilShown();
    for (int x : {5, 100, 320, 634})
        for (int y : {0, 100, 240, 479})
            EXPECT_EQ(ScreenPixel(x, y) & 0xFFFFFF00u, 0u) << x << "," << y;
    const std::string text = out.Text();
    const std::string warning = "no \"YUVCompose\" program";
    ASSERT_NE(text.find(warning), std::string::npos);
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos);
}

}  // namespace
