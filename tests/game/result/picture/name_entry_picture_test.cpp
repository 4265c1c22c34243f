// The name entry in display modes 1 and 7 (player 0's input records written
// by the test, sampling off): a time game over a fake score module ranks
// second, a script shoots A, B, C and the end button, the name is stored at
// the computed place and reaches the SRAM image with the next save, and the
// three letters show at the layout record's name places (the small record
// on the narrow screen). The instantiation covers every result picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/result/name_entry/name_entry_flow.h"
#include "game/result/name_entry/name_entry_panel.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "tests/game/result/picture/result_picture_fixture.h"
#include "tools/formats/name_entry_banks.h"
#include "tools/formats/spr_art.h"

namespace {

using PlayerSees = ResultPicture;

int WhitePixelsOf(const std::vector<uint8_t>& p) {
    int n = 0;
    for (size_t i = 0; i < p.size(); i += 4) n += (p[i] > 200 && p[i + 1] > 200 && p[i + 2] > 200) ? 1 : 0;
    return n;
}

TEST_P(PlayerSees, AShotNameIsStoredSavedAndShown) {
    PowerOn();
    if (HasFatalFailure()) return;
    const auto shoot = [this](int button) { ShootNameEntryButton(button, [this] { Step(); }); };
    const uint8_t timeMode = 1, chara = 2;
    PlayerSync::WriteStatus(&timeMode, 1, 1, 0);
    PlayerSync::WriteStatus(&chara, 9, 1, 0);
    for (int32_t s = 0; s < 9; ++s) ScoreStateGet().slotValues[s] = 7000;  // 63000: second place

    MlTask* root = Root();
    TGameTimer::Create(root);
    TNameEntryFlow* flow = NameEntryCreateFlow(root);
    ASSERT_NE(flow, nullptr);
    for (int i = 0; i < 3000 && flow->GetState() < 7; ++i) Step();
    ASSERT_EQ(flow->GetState(), 7);
    const NameEntry::SInfoSpr& info = *NameEntryGetInfo();
    EXPECT_EQ(&info == &NameEntry::kInfoSmall, m_mode == 1);
    EXPECT_EQ(NameEntryGetPosition(), 1);
    for (int i = 0; i < 3; ++i) Step();
    for (int b : {0, 1, 2}) shoot(b);
    EXPECT_EQ(flow->GetState(), 7);

    // The entered name at the layout record's places.
    m_system->RunDraw();
    Frame();
    // The letters' glyphs: four times the art's glyph, at the art's scale.
    const int w = int(SPR_ART_GLYPH_WIDTH * 4 * Scale()), h = int(SPR_ART_GLYPH_HEIGHT * 4 * Scale());
    std::vector<std::vector<uint8_t>> shapes;
    for (int i = 0; i < 3; ++i) {
        const int x = int(info.Float(NameEntry::INFO_NAME + 2 * i) + 0.5f);
        const int y = int(info.Float(NameEntry::INFO_NAME + 2 * i + 1) + 0.5f);
        shapes.push_back(ReadBack(x, y, w, h));
        EXPECT_GE(WhitePixelsOf(shapes.back()), 8) << "letter " << i;
    }
    EndFrame();
    EXPECT_NE(shapes[0], shapes[1]);
    EXPECT_NE(shapes[1], shapes[2]);
    EXPECT_NE(shapes[0], shapes[2]);

    shoot(NameEntry::END_BUTTON);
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

SCREEN_PICTURE_MODES(PlayerSees);

}  // namespace
