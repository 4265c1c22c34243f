// Under Xvfb through the game's own frame on a narrow screen, pixels read
// from GL_BACK before the swap: the own life bar is drawn 306 pixels left of
// its position and the opponent's plain bar 306 to the right, nothing at the
// position itself; the start banner is centred on the screen's origin; a
// portrait shown mirrored reads as the same portrait unmirrored.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "game/sprite/banner/tc_spr_start_banner.h"
#include "game/sprite/gauge/tc_spr_gauge.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/portrait/tc_spr_chara_icon.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tools/formats/common_spr_bank.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

class HudGaugePicture : public GameFrameTest {
protected:
    void SetUp() override {
        CBackupMgr::Create(kW, kH);
        GameFrameTest::SetUp();
    }
    void TearDown() override {
        m_system.reset();
        if (m_madeLife) LifeBullet::Destroy();
        if (m_madeSync) PlayerSync::Destroy();
        GameFrameTest::TearDown();
        CBackupMgr::Destroy();
    }
    // Game frames (with this test's tasks' Main) until the banks are ready.
    void LoadBanks() {
        for (int32_t bank : {SPR_HUD_BANK, SPR_START_BANNER_BANK}) {
            if (!DataBank_IsReady(bank)) DataBank_RequestLoad("test", bank);
        }
        for (int i = 0; i < 100 && !(DataBank_IsReady(SPR_HUD_BANK) &&
                                     DataBank_IsReady(SPR_START_BANNER_BANK));
             ++i) {
            Frame();
            EndFrame();
        }
    }
    std::unique_ptr<MlTaskSystem> m_system;
    bool m_madeSync = false, m_madeLife = false;
};

TEST_F(HudGaugePicture, BarsSitTheHalvedSideOffsetAwayAndTheStartBannerAtTheOrigin) {
    ASSERT_EQ(CBackupMgr::IsNarrowScreen(), 1);
    LoadBanks();
    ASSERT_TRUE(DataBank_IsReady(SPR_HUD_BANK));
    ASSERT_TRUE(DataBank_IsReady(SPR_START_BANNER_BANK));
    CsdLoad();  // the sample parameter table
    // The store of the lives, as play makes it (kept when the game has one).
    m_madeSync = PlayerSync::Create() == 1;
    m_madeLife = LifeBullet::Create() == 1;
    const int32_t types[3] = {2, 2, 2};
    LifeBullet::Init(types, 3);
    PlayerSync::Exchange();
    ASSERT_GT(LifeBullet::GetMaxLife1P(), 0);
    ASSERT_EQ(LifeBullet::GetLife1P(), LifeBullet::GetMaxLife1P());

    m_system = std::make_unique<MlTaskSystem>();
    MlTask* root = new MlTask(m_system.get());
    const TCSprInfo own = {0.0f, 200.0f, 5000.0f}, rival = {0.0f, 300.0f, 5000.0f};
    const int32_t ownRecord[5] = {2, 0, 0, 0, 0}, rivalRecord[5] = {11, 0, 0, 0, 0};
    auto* ownBar = new TCSprGauge(root, &own, ownRecord, 1);
    auto* rivalBar = new TCSprGauge(root, &rival, rivalRecord, 1);
    auto* banner = new TCSprStartBanner(root, 0);
    for (int i = 0;
         i < 8 && (ownBar->GetStep() < 3 || rivalBar->GetStep() < 3 || banner->GetState() < 1);
         ++i) {
        m_system->RunMain();
        Frame();
        EndFrame();
    }
    ASSERT_EQ(ownBar->GetStep(), 3);
    ASSERT_EQ(rivalBar->GetStep(), 3);
    ASSERT_EQ(banner->GetState(), 1);
    m_system->RunMain();  // evaluated once
    EXPECT_EQ(ownBar->GetPlayer()->GetFrame(), 0.0f) << "full";
    m_system->RunDraw();
    Frame();

    // Screen y runs down from the top: window row kH - y.
    const SprColour ownColour = HUD_OWN_BAR_COLOUR, rivalColour = HUD_RIVAL_BAR_COLOUR;
    // The bars' art at x 620 and 170, 14 below the place: moved 306 each way,
    // both stand whole inside the 640-wide screen.
    const int ownLeft = int(HUD_OWN_BAR_LEFT) - 306, rivalLeft = int(HUD_RIVAL_BAR_LEFT) + 306;
    const int top = int(HUD_BAR_TOP), barWidth = int(HUD_BAR_WIDTH);
    EXPECT_TRUE(PictureMatchesColour({ownLeft + 2, kH - 200 - top - 10, barWidth - 4, 8}, ownColour[0], ownColour[1],
                                     ownColour[2], 2))
        << "own bar 306 to the left";
    EXPECT_TRUE(PictureMatchesColour({rivalLeft + 2, kH - 300 - top - 10, barWidth - 4, 8}, rivalColour[0],
                                     rivalColour[1], rivalColour[2], 2))
        << "opponent bar 306 to the right";
    const uint32_t clear = GlGraphics::Pixel(320, kH - 100);
    const uint8_t r = uint8_t(clear >> 24), g = uint8_t(clear >> 16), b = uint8_t(clear >> 8);
    EXPECT_TRUE(PictureMatchesColour({ownLeft - 100, kH - 200 - top - 10, 96, 8}, r, g, b, 2))
        << "nothing left of the own bar";
    EXPECT_TRUE(PictureMatchesColour({rivalLeft - 100, kH - 300 - top - 10, 96, 8}, r, g, b, 2))
        << "nothing left of the opponent's";
    // The banner's band, whole, centred on its place; its left part clear of
    // the caption.
    const int bx = int(COMMON_SPR_START_BANNER_X), by = int(COMMON_SPR_START_BANNER_Y);
    const int w = int(COMMON_SPR_START_BANNER_HALF_WIDTH), h = int(COMMON_SPR_START_BANNER_HALF_HEIGHT);
    EXPECT_TRUE(PictureMatchesColour({bx - w + 4, kH - by - h + 4, w - 48, 2 * h - 8}, 200, 0, 0, 2)) << "band";
    EXPECT_TRUE(PictureMatchesColour({bx + w + 4, kH - by - h + 4, 20, 2 * h - 8}, r, g, b, 2))
        << "clear right of the band";
    EXPECT_TRUE(PictureMatchesColour({bx - w + 4, kH - by - h - 20, w - 48, 16}, r, g, b, 2))
        << "clear below the band";
    EndFrame();
}

// The opponent's portrait of index 3 is shown mirrored, the own one of that
// index not: both read the same, so nothing on them (such as a caption)
// shows back to front.
TEST_F(HudGaugePicture, AMirroredPortraitReadsAsTheSamePortrait) {
    LoadBanks();
    ASSERT_TRUE(DataBank_IsReady(SPR_HUD_BANK));
    m_system = std::make_unique<MlTaskSystem>();
    MlTask* root = new MlTask(m_system.get());
    // Both at the same height, 200 pixels apart.
    const float ownPlace[4] = {200.0f, 200.0f, 5000.0f, 0.0f}, rivalPlace[4] = {400.0f, 200.0f, 5000.0f, 0.0f};
    const int32_t ownRecord[2] = {4, 3}, rivalRecord[2] = {5, 3};
    auto* own = new TCSprCharaIcon(root, ownPlace, ownRecord);
    auto* rival = new TCSprCharaIcon(root, rivalPlace, rivalRecord);
    for (int i = 0; i < 10 && !(own->GetStep() == 3 && rival->GetStep() == 3); ++i) {
        m_system->RunMain();
        Frame();
        EndFrame();
    }
    ASSERT_EQ(own->GetStep(), 3);
    ASSERT_EQ(rival->GetStep(), 3);
    ASSERT_EQ(own->GetSceneItem(), rival->GetSceneItem());
    ASSERT_EQ(own->GetPlayer()->GetFlipX(), 0);
    ASSERT_NE(rival->GetPlayer()->GetFlipX(), 0);
    m_system->RunMain();
    m_system->RunDraw();
    Frame();
    // The square and what lies under it, 80 x 100 around each place.
    const std::vector<uint8_t> seenOwn = PictureReadBack({160, kH - 200 - 60, 80, 100});
    const std::vector<uint8_t> seenRival = PictureReadBack({360, kH - 200 - 60, 80, 100});
    EndFrame();
    int inked = 0;
    for (size_t i = 0; i < seenOwn.size(); i += 4) inked += seenOwn[i] + seenOwn[i + 1] + seenOwn[i + 2] > 0 ? 1 : 0;
    EXPECT_GT(inked, 40 * 40 / 2) << "the portrait is drawn";
    EXPECT_EQ(seenOwn, seenRival);
}

}  // namespace
