// Under Xvfb through the game's own frame on a narrow 640 x 480 screen: the
// HUD of a versus fight made by THudMgr::Build from the game state (status
// bytes, characters of slots 0 and 1), pixels read from GL_BACK before the
// swap: both portraits, the opponent's life bar, the timer gauge and the win
// marks stand at the build's places in the sample art's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/portrait/tc_spr_chara_icon.h"
#include "game/sprite/win_symbol/tc_spr_win_symbol.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/sprite/sprite_chara.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tools/formats/hud_mission_spr_items.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

class HudVersusPicture : public GameFrameTest {
protected:
    void SetUp() override {
        CBackupMgr::Create(kW, kH);
        GameFrameTest::SetUp();
    }
    void TearDown() override {
        THudMgr::Delete();
        m_system.reset();
        m_charas.reset();
        if (m_madeLife) LifeBullet::Destroy();
        if (m_madeSync) PlayerSync::Destroy();
        GameFrameTest::TearDown();
        CBackupMgr::Destroy();
    }
    static void SetStatus(int32_t byte, int32_t value) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, byte, 1, 0);
    }
    // The area's pixels all of the colour.
    static ::testing::AssertionResult Colour(int x, int y, int w, int h, const SprColour& c) {
        return PictureMatchesColour({x, kH - y - h, w, h}, c[0], c[1], c[2], 2);
    }
    // The colour of a portrait's square in the sample art.
    static SprColour PortraitColour(const TCSprCharaIcon* icon) {
        const uint8_t shade = uint8_t(60 + (icon->GetSceneItem() - 94) * 12);
        return {shade, 200, uint8_t(255 - shade), 255};
    }
    std::unique_ptr<MlTaskSystem> m_system;
    std::unique_ptr<SpriteCharas> m_charas;
    bool m_madeSync = false, m_madeLife = false;
};

TEST_F(HudVersusPicture, PortraitsBarTimerAndWinMarksAtTheBuildsPlaces) {
    ASSERT_EQ(CBackupMgr::IsNarrowScreen(), 1);
    CsdLoad();
    m_madeSync = PlayerSync::Create() == 1;
    m_madeLife = LifeBullet::Create() == 1;
    const int32_t types[3] = {2, 2, 2};
    LifeBullet::Init(types, 3);
    SetStatus(PLAYER_STATUS_PLAY_TYPE, 1);  // versus
    SetStatus(16, 3);                       // player 1 has won twice before
    SetStatus(17, 0);
    PlayerSync::Exchange();
    m_charas = std::make_unique<SpriteCharas>();
    m_charas->Add(0);
    m_charas->Add(1);

    m_system = std::make_unique<MlTaskSystem>();
    MlTask* root = new MlTask(m_system.get());
    ASSERT_NE(TGameTimer::Create(root), nullptr);
    THudMgr::Create(root);
    ASSERT_EQ(THudMgr::Build(), 1);
    THudMgr* hud = THudMgr::Get();
    auto* own = static_cast<TCSprCharaIcon*>(hud->GetSlot(HUD_SLOT_OWN_PORTRAIT));
    auto* opponent = static_cast<TCSprCharaIcon*>(hud->GetSlot(HUD_SLOT_OPP_PORTRAIT));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(opponent, nullptr);
    auto* symbol = static_cast<TCSprWinSymbol*>(hud->GetSlot(HUD_SLOT_WIN_SYMBOL));
    ASSERT_NE(symbol, nullptr);
    // The sprites load their banks and build, the new win mark plays out.
    for (int i = 0; i < 100 && !(symbol->GetStep() == 3 && own->GetSceneItem() >= 0 &&
                                 THudMgr::GetSymbolBusy() == 0 && i > int(HUD_WIN_MARK_FRAMES) + 10);
         ++i) {
        m_system->RunPrepare();
        m_system->RunMain();
        Frame();
        EndFrame();
    }
    ASSERT_TRUE(DataBank_IsReady(SPR_HUD_BANK));
    ASSERT_EQ(symbol->GetStep(), 3);
    m_system->RunPrepare();
    m_system->RunMain();
    m_system->RunDraw();
    Frame();

    // Portraits at (45, 58.5) and (640 - 45, 58.5): squares of 40 centred there.
    EXPECT_TRUE(Colour(35, 49, 20, 16, PortraitColour(own))) << "own portrait";
    EXPECT_TRUE(Colour(640 - 55, 49, 20, 16, PortraitColour(opponent))) << "opponent portrait";
    // The opponent's plain bar 306 to the right of its art: whole, inside
    // the screen's top right.
    const int rivalLeft = int(HUD_RIVAL_BAR_LEFT) + 306, top = int(HUD_BAR_TOP);
    EXPECT_TRUE(Colour(rivalLeft + 2, top + 2, int(HUD_BAR_WIDTH) - 4, 8, HUD_RIVAL_BAR_COLOUR)) << "opponent bar";
    // The timer's TIME box at 61 seconds (frame 39): the panel left of its
    // caption, and the digits "60" in their ink.
    const int boxLeft = int(HUD_TIME_BOX_LEFT), boxTop = int(HUD_TIME_BOX_TOP);
    EXPECT_TRUE(Colour(boxLeft + 2, boxTop + 2, 18, int(HUD_TIME_BOX_HEIGHT) - 4, HUD_TIME_BOX_COLOUR)) << "timer";
    // The tens and the ones, each 12 x 24: inked, and not the same glyph.
    const auto ink = [](const std::vector<uint8_t>& p) {
        std::vector<bool> mask;
        for (size_t i = 0; i + 3 < p.size(); i += 4)
            mask.push_back(std::abs(p[i] - HUD_TIME_DIGIT_COLOUR[0]) < 8 &&
                           std::abs(p[i + 1] - HUD_TIME_DIGIT_COLOUR[1]) < 8);
        return mask;
    };
    const std::vector<bool> tens = ink(PictureReadBack({boxLeft + 28, kH - boxTop - 44, 12, 24}));
    const std::vector<bool> ones = ink(PictureReadBack({boxLeft + 40, kH - boxTop - 44, 12, 24}));
    EXPECT_GT(std::count(tens.begin(), tens.end(), true), 20) << "the tens digit";
    EXPECT_GT(std::count(ones.begin(), ones.end(), true), 20) << "the ones digit";
    EXPECT_NE(tens, ones) << "60 seconds left: a 6 and a 0";
    // Win marks of player 1: still ones at 30 and 57.5, the new one at 85, y 107.
    const float h = HUD_WIN_MARK_HALF;
    for (float x : {30.0f, 57.5f, 85.0f})
        EXPECT_TRUE(Colour(int(x - h + 3), int(107 - h + 3), int(2 * h - 6), int(2 * h - 6), HUD_WIN_MARK_COLOUR))
            << "win mark at " << x;
    const uint32_t clear = GlGraphics::Pixel(320, kH - 300);
    EXPECT_TRUE(PictureMatchesColour({600 - 10, kH - 117, 20, 20}, uint8_t(clear >> 24), uint8_t(clear >> 16),
                                     uint8_t(clear >> 8), 2))
        << "no mark of player 2";
    EndFrame();
}

}  // namespace
