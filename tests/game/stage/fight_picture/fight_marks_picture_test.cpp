// What a player sees of a versus fight's marks: the round's call over the
// stage.
#include <algorithm>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/sprite/banner/tc_spr_battle_banner.h"
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

// The round's call inside the fight: the battle banner the stage start
// raises in a versus round shows "ROUND 1" whole on its row (window pixels
// about x 320, y HUD_ROUND_MARK_Y) over the lit stage, the fighter still
// seen below it.
TEST_P(PlayerSees, AVersusFightShowsTheRoundMarkOverTheStage) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartVersus(0, 0));
    ASSERT_NO_FATAL_FAILURE(StartAndSettle(scene));
    ASSERT_EQ(DataBank_RequestLoad("fight picture", HUD_SPR_BANK), 1);
    for (int i = 0; i < 300 && !DataBank_IsReady(HUD_SPR_BANK); ++i) scene.Frame();
    ASSERT_TRUE(DataBank_IsReady(HUD_SPR_BANK));
    auto* banner = new TCSprBattleBanner(scene.Root(), 1);
    scene.Frames(5);
    AppFrame();
    const std::vector<uint8_t> p = Picture();
    HyFrameEnd();
    banner->Kill();
    scene.Frame();
    DataBank_RequestRelease("fight picture", HUD_SPR_BANK);

    // White glyph pixels in window pixels (x0, y0) to (x1, y1).
    const auto white = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, m_width); ++x) {
                const uint8_t* c = &p[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
                n += c[0] > 230 && c[1] > 230 && c[2] > 230 ? 1 : 0;
            }
        return n;
    };
    // "ROUND 1": seven glyphs of 24 x 48 centred on its row.
    const int half = 7 * 24 / 2, top = int(HUD_ROUND_MARK_Y) - 24, x = int(HUD_MARK_X);
    EXPECT_GT(white(x - half, top, x + half, top + 48), 1000) << "ROUND 1";
    EXPECT_EQ(white(x + half + 4, top, x + half + 100, top + 48), 0) << "nothing white right of it";
    ExpectLitFloor(p);
    const Figure figure = FigurePixels(p, SceneRunner::Fighter(0));
    EXPECT_GT(figure.count, int64_t(m_width) * m_height / 100) << "the fighter under the mark";
}

}  // namespace
