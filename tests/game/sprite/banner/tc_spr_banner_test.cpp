// The battle banner and the start banner: each waits for its bank, builds on
// the first frame after, plays its cue and layers once and finishes; the
// battle banner of a match both players are a win from deciding is variant 7
// without its first layer; the start banner sits at the origin.
#include <gtest/gtest.h>

#include "game/chara/player_sync/player_sync.h"
#include "game/sprite/banner/tc_spr_battle_banner.h"
#include "game/sprite/banner/tc_spr_start_banner.h"
#include "tests/game/sprite/hud_play_fixture.h"
#include "tools/formats/common_spr_bank.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

constexpr uint32_t kCalls[7] = {0x800027a8, 0x800027a9, 0x800027aa, 0x800027db,
                                0x800027dc, 0x800027dd, 0x800027ab};

class BannerTest : public HudPlayTest {
protected:
    void TearDown() override {
        SetStatus(2, 0);
        SetStatus(16, 0);
        SetStatus(17, 0);
        HudPlayTest::TearDown();
    }
    std::vector<uint32_t> Cues() const override { return {std::begin(kCalls), std::end(kCalls)}; }
    static void SetStatus(int32_t n, uint8_t value) { PlayerSync::WriteStatus(&value, n, 1, 0); }
    static bool Finished(const TCSpr* s) {
        return (s->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
    }
    size_t Draws(TCSpr* s) {
        m_recorder->lists.clear();
        s->Draw();
        return m_recorder->lists.size();
    }
};

TEST_F(BannerTest, EachBattleNumberHasItsCallAndBothLayersPlayOnce) {
    SetStatus(2, 1);   // versus
    SetStatus(17, 1);  // one player a win from the match
    for (int32_t variant = 1; variant <= 6; ++variant) {
        auto* b = new TCSprBattleBanner(m_root, variant);
        EXPECT_EQ(b->GetVariant(), variant);
        Frame();
        ASSERT_EQ(b->GetState(), 1);
        EXPECT_EQ(TakeCues(), std::vector<uint32_t>{kCalls[variant - 1]}) << variant;
        EXPECT_EQ(b->GetPlayer()->GetLayer(), 3000);
        EXPECT_EQ(Draws(b), 2u) << "first and second layer";
        int frames = 0;
        while (!Finished(b) && frames < 200) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, int(HUD_BANNER_FRAMES) + 1) << "the frame after it reached its length";
        EXPECT_EQ(Draws(b), 0u) << "hidden at the end";
        b->Kill();
        Frame();
    }
    // A variant without a call: no cue, only the first layer.
    auto* b = new TCSprBattleBanner(m_root, 9);
    Frame();
    EXPECT_TRUE(TakeCues().empty());
    EXPECT_EQ(Draws(b), 1u);
}

TEST_F(BannerTest, BothPlayersAWinFromTheMatchGiveVariantSevenWithoutItsFirstLayer) {
    SetStatus(2, 2);  // one won battle decides: one win needed
    auto* b = new TCSprBattleBanner(m_root, 2);
    EXPECT_EQ(b->GetVariant(), SPR_BANNER_LAST_WIN);
    Frame();
    EXPECT_EQ(TakeCues(), std::vector<uint32_t>{0x800027ab});
    EXPECT_EQ(Draws(b), 1u) << "the second layer alone";
    TCSpr::HideAll();
    EXPECT_EQ(Draws(b), 1u) << "banners ignore hide-all";
    TCSpr::ShowAll();
    THudMgr::SetDrawEnabled(0);
    EXPECT_EQ(Draws(b), 0u);
}

TEST_F(BannerTest, TheStartBannerWaitsForBank162AndSitsAtTheOrigin) {
    PutBytes(COMMON_SPR_BANK, CommonSprBank());
    for (int32_t variant : {0, 1}) {
        auto* b = new TCSprStartBanner(m_root, variant);
        if (!DataBank_IsReady(COMMON_SPR_BANK)) {
            Frames(3);
            EXPECT_EQ(b->GetState(), 0) << "bank 162 not loaded";
            EXPECT_EQ(Draws(b), 0u);
            ASSERT_EQ(DataBank_RequestLoad("test", COMMON_SPR_BANK), 1);
            for (int i = 0; i < 50 && !DataBank_IsReady(COMMON_SPR_BANK); ++i) Frame();
        }
        Frame();
        ASSERT_EQ(b->GetState(), 1);
        EXPECT_EQ(b->GetPlayer()->GetLayer(), SPR_START_BANNER_PRIORITY);
        Frame();  // evaluated
        ASSERT_EQ(Draws(b), 1u);
        // The band's corner: its half size from its centre.
        EXPECT_FLOAT_EQ(FirstVertex(0).x, COMMON_SPR_START_BANNER_X - COMMON_SPR_START_BANNER_HALF_WIDTH);
        EXPECT_FLOAT_EQ(FirstVertex(0).y, COMMON_SPR_START_BANNER_Y - COMMON_SPR_START_BANNER_HALF_HEIGHT);
        int frames = 0;
        while (!Finished(b) && frames < 200) {
            Frame();
            ++frames;
        }
        EXPECT_NEAR(frames, int(COMMON_SPR_START_BANNER_FRAMES), 1);
        EXPECT_EQ(Draws(b), 0u);
        b->Kill();
        Frame();
    }
}

}  // namespace
