// What a player sees of a versus round's call in display modes 1 and 7: the
// battle banner of round 1 shows "BATTLE" over "ROUND 1", both whole on
// their rows at the art's places (window pixels: centred on x 320, about
// the narrow screen's middle and left of the wide one's).
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/sprite/banner/tc_spr_battle_banner.h"
#include "tests/game/flow/screen_pictures/screen_picture_fixture.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

using PlayerSees = ScreenPicture;

TEST_P(PlayerSees, TheFirstRoundsBannerReadsBattleAndRoundOne) {
    ASSERT_EQ(DataBank_RequestLoad("round mark picture", HUD_SPR_BANK), 1);
    ASSERT_TRUE(StepUntil([] { return DataBank_IsReady(HUD_SPR_BANK); }, 300));
    auto* banner = new TCSprBattleBanner(m_root, 1);
    for (int i = 0; i < 5; ++i) Step();
    Shoot();
    // "ROUND 1": seven glyphs of 24 x 48 centred on (320, HUD_ROUND_MARK_Y).
    const float roundHalf = 7 * 8 * 3 / 2.0f, roundTop = HUD_ROUND_MARK_Y - 24.0f;
    EXPECT_GT(Bright(WindowRect(HUD_MARK_X - roundHalf, roundTop, 2 * roundHalf, 48)), 1000) << "ROUND 1";
    EXPECT_EQ(Bright(WindowRect(0, roundTop, HUD_MARK_X - roundHalf - 2, 48)), 0) << "nothing left of it";
    EXPECT_EQ(Bright(WindowRect(HUD_MARK_X + roundHalf + 2, roundTop, 100, 48)), 0) << "nothing right of it";
    // "BATTLE" above it: six glyphs of 16 x 32.
    const float battleTop = HUD_ROUND_MARK_Y - 56.0f - 16.0f;
    EXPECT_GT(Bright(WindowRect(HUD_MARK_X - 48, battleTop, 96, 32)), 300) << "BATTLE";
    banner->Kill();
    Step();
    DataBank_RequestRelease("round mark picture", HUD_SPR_BANK);
}

}  // namespace
