// The Hong Kong bomb mission on its own scene (10, its generated placement
// file on the Hong Kong stage, with a HUD built as the game main builds it):
// player 0 shoots the flashing parts in turn and clears it, the mission
// panel counting the cuts out of 8, or lets the clock run out and fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/flow/game_timer/game_timer.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/gimmick/hongkong_bomb/gim_bomb_timer.h"
#include "game/gimmick/hongkong_bomb/gim_hongkong_bomb.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/sprite/mission/tc_spr_mission_counter.h"
#include "game/sprite/mission/tc_spr_mission_parts.h"
#include "graphics/objects/object/hy_object.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_mission_gimmicks.h"
#include "tools/formats/sample_placement_files.h"

namespace {

using Bomb = CGimHongkongBomb;
constexpr int32_t kBombStageScene = 10;
constexpr int32_t kHongKongStage = 1;

class BombStageTest : public GameFrameTest {
protected:
    // Scene 10 set up, released, with the HUD built; the fight begun once
    // the mission panel stands. Returns the bomb counting down with player
    // 0's camera on it, 150 in front, looking at the height given.
    Bomb* Start(float lookHeight = 30.0f) {
        m_stage = std::make_unique<GimmickStage>();
        if (!m_stage->Start(kBombStageScene)) {
            ADD_FAILURE() << "scene " << kBombStageScene << " does not stand up";
            return nullptr;
        }
        EXPECT_EQ(TBGCtrl::GetStageNo(), kHongKongStage);
        THudMgr::Create(m_stage->Runner().Root());
        THudMgr::Build();
        m_stage->Frames(3);  // the panel's digits
        auto* bomb = dynamic_cast<Bomb*>(GimMgrFindByType(GIM_TYPE_HONGKONG_BOMB));
        if (bomb == nullptr) {
            ADD_FAILURE() << "no bomb among " << GimMgrGetCount() << " gimmicks";
            return nullptr;
        }
        for (int i = 0; i < 600 && bomb->GetBombState() != Bomb::kCounting; ++i) {
            if (GetSceneResultArg() < 1 && bomb->GetBombState() == Bomb::kWaiting) SetSceneResultArg(1);
            m_stage->Frame();
        }
        const QvVector4 p = *bomb->GetPosition();
        if (!m_stage->LookAt({p.x, p.y + lookHeight, p.z + 150.0f, 1.0f}, {p.x, p.y + lookHeight, p.z, 1.0f})) {
            ADD_FAILURE() << "no camera";
            return nullptr;
        }
        m_stage->Frame();
        if (bomb->GetBombState() == Bomb::kCounting) return bomb;
        ADD_FAILURE() << "bomb state " << bomb->GetBombState() << ", result argument " << GetSceneResultArg();
        return nullptr;
    }
    // The middle of a part's front face in the world.
    static QvVector4 PartFront(const Bomb* bomb, int32_t part) {
        float c[3];
        const SampleBox box = SampleBombPartBox(part);
        SampleBoxCentre(box, c);
        const QvVector4 p = *bomb->GetPosition();
        return {p.x + c[0], p.y + c[1], p.z + box.max[2], 1.0f};
    }
    // The mission panel's counter (A: cut so far, B: to cut) as its digits
    // show it, or -1 without the panel.
    static int32_t Panel(bool second) {
        THudMgr* hud = THudMgr::Get();
        auto* counter = hud != nullptr ? dynamic_cast<TCSprMissionCounter*>(hud->GetSlot(HUD_SLOT_MISSION_COUNTER)) : nullptr;
        if (counter == nullptr) return -1;
        TCSprMissionDigit* ones = second ? counter->GetDigitB(0) : counter->GetDigitA(0);
        TCSprMissionDigit* tens = second ? counter->GetDigitB(1) : counter->GetDigitA(1);
        if (ones == nullptr || tens == nullptr) return -1;
        return tens->GetDigit() * 10 + ones->GetDigit();
    }
    // Frames until the scene result is decided (at most n).
    void RunToResult(int n) {
        for (int i = 0; i < n && SceneGetResult() == SCENE_RESULT_RUNNING; ++i) m_stage->Frame();
    }

    void TearDown() override {
        m_stage.reset();
        GameFrameTest::TearDown();
    }

    std::unique_ptr<GimmickStage> m_stage;
};

TEST_F(BombStageTest, ShotsOnTheFlashingPartsClearTheMission) {
    Bomb* bomb = Start();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(Panel(true), 8) << "the panel's parts to cut";
    EXPECT_EQ(Panel(false), 0);
    int32_t cuts = 0;
    for (int32_t step = 0; step < GimBombOrder::kSteps; ++step) {
        const uint32_t bits = bomb->GetOrder().Current();
        ASSERT_NE(bits, 0u) << "step " << step;
        for (int32_t p = 0; p < Bomb::kParts; ++p) {
            if ((bits & (1u << p)) == 0) continue;
            ASSERT_EQ(bomb->PartLook(p), Bomb::kLookFlashing);
            EXPECT_EQ(m_stage->Shoot(PartFront(bomb, p)), bomb->GetCollider(Bomb::PartCollider(p))) << "part " << p;
            ++cuts;
        }
        m_stage->Frame();
        EXPECT_EQ(bomb->GetProgress(), cuts);
        EXPECT_EQ(Panel(false), cuts);
    }
    EXPECT_EQ(bomb->GetBombState(), Bomb::kDisarmed);
    EXPECT_EQ(bomb->GetProgress(), 8);
    RunToResult(10);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED);
    EXPECT_EQ(SceneGetClearCondition(), Bomb::kClearCondition);
}

TEST_F(BombStageTest, LettingTheTimerRunOutFailsTheMission) {
    Bomb* bomb = Start();
    ASSERT_NE(bomb, nullptr);
    // A running clock of half a second of our own.
    TGameTimer::Create(m_stage->Runner().Root());
    GameTimerSetLimit(0.5f);
    GameTimerStart();
    for (int i = 0; i < 60 && bomb->GetBombState() == Bomb::kCounting; ++i) m_stage->Frame();
    EXPECT_EQ(bomb->GetBombState(), Bomb::kExploded);
    EXPECT_EQ(bomb->GetShownMs(), 0);
    RunToResult(10);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_FAILED);
    EXPECT_EQ(SceneGetFailCondition(), Bomb::kFailCondition);
}

TEST_F(BombStageTest, PictureOfAFlashingPartAgainstAnIntactOneAndTheTimerCells) {
    Bomb* bomb = Start();
    ASSERT_NE(bomb, nullptr);
    GimMgrEnableDraw();
    HyCamera* camera = GetPlayerCamera0();
    ASSERT_NE(camera, nullptr);
    int32_t flashing = -1, intact = -1;
    for (int32_t p = 0; p < Bomb::kParts; ++p) {
        if (bomb->PartLook(p) == Bomb::kLookFlashing && flashing < 0) flashing = p;
        if (bomb->PartLook(p) == Bomb::kLookIntact && intact < 0) intact = p;
    }
    ASSERT_GE(flashing, 0);
    ASSERT_GE(intact, 0);
    // The colour at a part's middle, read from the back buffer before the swap.
    auto colour = [&](int32_t part) {
        QvVector4 at = PartFront(bomb, part);
        at.z -= 1.0f;
        float sx = 0.0f, sy = 0.0f;
        EXPECT_EQ(CRayTargetMgr::WorldToScreen(&sx, &sy, &at, nullptr, camera), 1);
        AppFrame();
        uint8_t rgba[4] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(int(sx), kH - 1 - int(sy), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        HyFrameEnd();
        return std::vector<int>{rgba[0], rgba[1], rgba[2]};
    };
    const std::vector<int> plain = colour(intact), flash = colour(flashing);
    // The same box model for both looks: only the pulse's attributes tell
    // the flashing part from the intact one.
    EXPECT_NE(flash, plain);
    // The five timer models carry the cells of the time shown.
    GimBombCell cells[GIM_BOMB_TIMER_CELLS];
    GimBombTimerCells(bomb->GetShownMs(), true, cells);
    EXPECT_GT(bomb->GetShownMs(), 0);
    for (int32_t c = 0; c < GIM_BOMB_TIMER_CELLS; ++c) {
        float u = -1.0f, v = -1.0f;
        bomb->GetModel(Bomb::kModelTimer + c)->GetTexOffset0(&u, &v);
        EXPECT_EQ(u, cells[c].u) << "cell " << c;
        EXPECT_EQ(v, cells[c].v) << "cell " << c;
    }
}

TEST_F(BombStageTest, PictureOfTheTimerAtAKnownRemainingTime) {
    const SampleBox first = SampleBombTimerBox(0);
    const float rowHeight = 0.5f * (first.min[1] + first.max[1]);
    Bomb* bomb = Start();  // the cells' row near the top of the view
    ASSERT_NE(bomb, nullptr);
    // The stopped clock set to 12.5 s: 750 frames, shown as 12499 ms by
    // the frame drawn.
    GameTimerSetLimit(12.5f);
    GimMgrEnableDraw();
    // The digit whose sheet colour the pixel shows (lit: all channels
    // scaled alike, so compared at the brightest channel's level), or -1.
    auto digitOf = [](const uint8_t rgb[3]) {
        const int top = std::max({int(rgb[0]), int(rgb[1]), int(rgb[2]), 1});
        for (int d = 0; d < 10; ++d) {
            const uint32_t c = SampleBombDigitColour(d);
            const int want[3] = {int(c >> 16), int(c >> 8 & 0xFF), int(c & 0xFF)};
            const int wantTop = std::max({want[0], want[1], want[2]});
            int off = 0;
            for (int k = 0; k < 3; ++k) off += std::abs(int(rgb[k]) * wantTop / top - want[k]);
            if (off < 60) return d;
        }
        return -1;
    };
    // The row of cells across the middle of the screen: their centres lie
    // off the middle by their offsets times the view's pixels per unit,
    // taken from the vertical (the screen point of the world's x is not
    // exact off the middle).
    HyCamera* camera = GetPlayerCamera0();
    ASSERT_NE(camera, nullptr);
    const QvVector4 p = *bomb->GetPosition();
    const QvVector4 mid{p.x, p.y + rowHeight, first.max[2] + p.z, 1.0f};
    const QvVector4 up{p.x, p.y + rowHeight - 10.0f, first.max[2] + p.z, 1.0f};
    float mx = 0.0f, my = 0.0f, ux = 0.0f, uy = 0.0f;
    ASSERT_EQ(CRayTargetMgr::WorldToScreen(&mx, &my, &mid, nullptr, camera), 1);
    ASSERT_EQ(CRayTargetMgr::WorldToScreen(&ux, &uy, &up, nullptr, camera), 1);
    const float perUnit = (uy - my) / 10.0f;
    ASSERT_GT(perUnit, 1.0f);
    // Tens, seconds, the separator (dark at 499 ms into its half second:
    // the sheet's first cell, digit 1's), tenths, hundredths.
    const int32_t shown[GIM_BOMB_TIMER_CELLS] = {1, 2, 1, 4, 9};
    AppFrame();
    EXPECT_EQ(bomb->GetShownMs(), 12499);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int32_t c = 0; c < GIM_BOMB_TIMER_CELLS; ++c) {
        float centre[3];
        SampleBoxCentre(SampleBombTimerBox(c), centre);
        const int x = int(float(kW) / 2.0f + centre[0] * perUnit), y = kH - 1 - int(my);
        uint8_t rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        EXPECT_EQ(digitOf(rgba), shown[c]) << "cell " << c << ": " << int(rgba[0]) << " " << int(rgba[1]) << " " << int(rgba[2]);
    }
    HyFrameEnd();
}

}  // namespace
