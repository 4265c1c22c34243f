// Under Xvfb through the game's own frame (screen mode 1, the sample data
// set; player 0's input records written by the test, sampling off): a time game over a fake score module ranks first, a script shoots
// A, B, C and the end button, the name is stored at the computed place and
// reaches the SRAM image with the next save, and the three letters show at
// the small record's name places.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score_internal.h"
#include "game/result/name_entry/name_entry_flow.h"
#include "game/result/name_entry/name_entry_panel.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/result/ranking/ranking_backup.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/name_entry_banks.h"
#include "tools/formats/spr_art.h"

namespace {

class NameEntryPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(RankingBackup::PowerOn(), 1);
        RankingBackup::Start();
        m_backup = true;
    }
    void TearDown() override {
        m_system.reset();
        if (m_madeBlock) PlayerSync::Destroy();
        ScoreStateGet() = m_saved;
        if (m_backup) RankingBackup::PowerOff();
        GameFrameTest::TearDown();
    }
    void Step() {
        m_system->RunPrepare();
        m_system->RunMain();
        Frame();
        EndFrame();
    }
    static void Aim(int button, bool trigger) {
        const NameEntryRect r = NameEntryButtonRect(button, 0.5f);
        InputFrame in{};
        in.x = int16_t((r.x0 + r.x1) / 2.0f);
        in.y = int16_t((r.y0 + r.y1) / 2.0f);
        in.onScreen = 1;
        in.triggerPressed = trigger ? 1 : 0;
        PlayerSync::WriteInput(&in, 0);
    }
    void Shoot(int button) {
        Aim(button, false);
        Step();
        Aim(button, true);
        Step();
        Aim(button, false);
        Step();
    }
    static int WhitePixels(const std::vector<uint8_t>& p) {
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4) n += (p[i] > 200 && p[i + 1] > 200 && p[i + 2] > 200) ? 1 : 0;
        return n;
    }

    ScopedStateDir m_state;  // this test's own SRAM image
    std::unique_ptr<MlTaskSystem> m_system;
    ScoreState m_saved = ScoreStateGet();
    bool m_madeBlock = false;
    bool m_backup = false;
};

TEST_F(NameEntryPicture, AShotNameIsStoredSavedAndShown) {
    m_madeBlock = PlayerSync::Create() == 1;
    ASSERT_NE(PlayerSync::GetBlock(), nullptr);
    // The script's records stand in for the sampled gun.
    PlayerSync::SetSampling(0, 0);
    const uint8_t timeMode = 1, chara = 2;
    PlayerSync::WriteStatus(&timeMode, 1, 1, 0);
    PlayerSync::WriteStatus(&chara, 9, 1, 0);
    for (int32_t s = 0; s < 9; ++s) ScoreStateGet().slotValues[s] = 7000;  // 63000: second place

    m_system = std::make_unique<MlTaskSystem>();
    auto* root = new MlTask(m_system.get());
    TGameTimer::Create(root);
    TNameEntryFlow* flow = NameEntryCreateFlow(root);
    ASSERT_NE(flow, nullptr);
    for (int i = 0; i < 3000 && flow->GetState() < 7; ++i) Step();
    ASSERT_EQ(flow->GetState(), 7);
    EXPECT_EQ(NameEntryGetInfo(), &NameEntry::kInfoSmall);
    EXPECT_EQ(NameEntryGetPosition(), 1);
    for (int i = 0; i < 3; ++i) Step();
    for (int b : {0, 1, 2}) Shoot(b);
    EXPECT_EQ(flow->GetState(), 7);

    // The entered name at the small record's places.
    m_system->RunDraw();
    Frame();
    const NameEntry::SInfoSpr& info = NameEntry::kInfoSmall;
    const int w = int(SPR_ART_GLYPH_WIDTH * 2), h = int(SPR_ART_GLYPH_HEIGHT * 2);
    std::vector<std::vector<uint8_t>> shapes;
    for (int i = 0; i < 3; ++i) {
        const int x = int(info.Float(NameEntry::INFO_NAME + 2 * i) + 0.5f);
        const int y = int(info.Float(NameEntry::INFO_NAME + 2 * i + 1) + 0.5f);
        shapes.push_back(PictureReadBack({x, kH - y - h, w, h}));
        EXPECT_GE(WhitePixels(shapes.back()), 8) << "letter " << i;
    }
    EndFrame();
    EXPECT_NE(shapes[0], shapes[1]);
    EXPECT_NE(shapes[1], shapes[2]);
    EXPECT_NE(shapes[0], shapes[2]);

    Shoot(NameEntry::END_BUTTON);
    for (int i = 0; i < 10 && flow->GetState() == 7; ++i) Step();
    EXPECT_GE(flow->GetState(), 8);
    ASSERT_EQ(CBackupMgr::Save(), 0);
    RankingRecord stored{};
    ASSERT_EQ(RankingBackup::ReadBack(&stored), 0);
    const SRankEntry& e = stored.timeTable[1];
    EXPECT_EQ(std::string(e.m_Name, 4), "ABC ");
    EXPECT_EQ(e.m_Value, 63000);
    EXPECT_EQ(e.m_Chara, 2);
    EXPECT_EQ(stored.timeTable[0].m_Value, 60000);
    EXPECT_EQ(stored.timeTable[2].m_Value, 69000);
}

}  // namespace
