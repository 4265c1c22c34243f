// What a player sees of the versus introduction before the first battle and
// of the continue countdown, in display modes 1 and 7.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/continue/game_continue.h"
#include "game/result/versus/result_vs_screen.h"
#include "tests/game/flow/screen_pictures/screen_picture_fixture.h"
#include "tools/formats/spr_art.h"

namespace {

using IntroPicture = ScreenPicture;

// The introduction of battle 1 as the game sequence starts it: the number,
// the stage's name and the challenger's caption. The sample art marks each
// item with a square of its own at (SprArtMarkerX(item), 4), at half size
// on the narrow screen's bank.
TEST_P(IntroPicture, TheFirstBattlesIntroductionReadsBattleAndRoundOne) {
    const ResultVS::SInfo info{1, 0, 1, 0, 1, 180.0f, 1000.0f};
    ResultVS::Create(m_root, &info);
    for (int i = 0; i < 40; ++i) Step();
    Shoot();
    const float scale = m_width == 640 ? 0.5f : 1.0f;
    // The markers are laid out for the 1280-wide screen: in window pixels.
    const auto marker = [&](int item) {
        const SprColour shade = {uint8_t(40 + 8 * item), 200, 255, 255};
        const int x = int(SprArtMarkerX(item) * scale) + 1, y = int(4 * scale) + 1;
        const int size = int(8 * scale) - 2;
        int n = 0;
        for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) n += Near(At(x + dx, y + dy), shade, 4) ? 1 : 0;
        return n == size * size;
    };
    EXPECT_TRUE(marker(0)) << "the backdrop";
    EXPECT_TRUE(marker(5)) << "BATTLE";
    EXPECT_TRUE(marker(7)) << "ROUND 1";
    EXPECT_FALSE(marker(8)) << "ROUND 2";
    EXPECT_FALSE(marker(3)) << "GET READY (the practice's)";
    EXPECT_TRUE(marker(17)) << "the stage of kind 0";
    EXPECT_TRUE(marker(2)) << "the band";
    // The backdrop below the markers' row and the captions' ink where the
    // art places them (1280-wide places, halved on the narrow screen).
    const SprColour red = {90, 20, 20, 255};
    int reds = 0, of = 0;
    for (int y = int(630 * scale); y < int(700 * scale); ++y)
        for (int x = int(40 * scale); x < int(80 * scale); ++x, ++of) reds += Near(At(x, y), red) ? 1 : 0;
    EXPECT_GT(reds, of * 9 / 10) << "the backdrop";
    const auto ink = [&](float x, float y, float w, float h) {
        int n = 0;
        for (int py = int(y * scale); py < int((y + h) * scale); ++py)
            for (int px = int(x * scale); px < int((x + w) * scale); ++px) {
                const uint8_t* c = At(px, py);
                n += c[0] > 200 && c[1] > 200 && c[2] > 200 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(ink(380, 200, 240, 40), 200 * scale * scale) << "VERSUS";
    EXPECT_GT(ink(660, 200, 240, 40), 200 * scale * scale) << "BATTLE";
    EXPECT_GT(ink(460, 320, 224, 64), 200 * scale * scale) << "ROUND 1";
}

using ContinuePicture = ScreenPicture;

// The title over the count, the count's digit changing every second.
TEST_P(ContinuePicture, TheTitleStandsOverACountThatGoesDown) {
    TGameContinue* screen = TGameContinue::Create(m_root);
    ASSERT_TRUE(StepUntil([screen] { return screen->GetState() == 2; }, 300));
    Step();
    Shoot();
    const ScreenRect title = {224, 120, 192, 48}, digit = {296, 200, 48, 96};
    EXPECT_GT(Bright(title), 400) << "CONTINUE";
    const auto shape = [this, &digit] {
        std::vector<bool> ink;
        for (int y = Top(digit); y < Bottom(digit); ++y)
            for (int x = Left(digit); x < Right(digit); ++x) ink.push_back(At(x, y)[0] > 180);
        return ink;
    };
    const std::vector<bool> nine = shape();
    EXPECT_GT(Bright(digit), 200) << "the count";
    EXPECT_EQ(Bright({0, 0, 200, 100}), 0) << "nothing at the corner";
    for (int i = 0; i < 60; ++i) Step();
    Shoot();
    EXPECT_GT(Bright(title), 400) << "CONTINUE";
    EXPECT_GT(Bright(digit), 200) << "the count";
    EXPECT_NE(shape(), nine) << "a second later the count shows another digit";
}

SCREEN_PICTURE_MODES(IntroPicture);
SCREEN_PICTURE_MODES(ContinuePicture);

}  // namespace
