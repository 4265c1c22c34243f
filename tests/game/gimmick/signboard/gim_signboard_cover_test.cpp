// The generated Hong Kong versus stage run through the game's frame: player
// 0's fighter takes cover at the signboard the stage's side table starts it
// at; the rival's shot (a sign of player 0's own area can never be finished
// by player 0) drops the sign hanging over it, whose blast lowers the
// fighter's life. Moved on to the neon signboard, the fighter's stage light
// follows the sign's light phase. The lamp boxes' glow cycles in the
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/light_fog/light_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/flow/game_main/set_up_access.h"
#include "game/gimmick/sign_part/gim_sign_part.h"
#include "game/gimmick/sign_part/gim_sign_part4.h"
#include "game/gimmick/sign_part/gim_sign_part_tables.h"
#include "game/gimmick/signboard/gim_signboard.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_ctrl/bg_model.h"
#include "graphics/objects/light/hy_light.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tests/game/gimmick/warehouse_stage.h"
#include "tools/formats/sample_placement_files.h"
#include "tools/formats/sample_sign_items.h"

namespace {

constexpr int32_t kSignStage = 1;
constexpr int32_t kSignStartBase = 3;  // the side table starts player 0 at area 1's third hiding place
constexpr int32_t kSignNeonBase = 2;   // the variant-0 board: one neon sign

class SignboardCoverTest : public GameFrameTest {
protected:
    // The versus game on the Hong Kong stage; the signboards in list order
    // (area 1's five, then area 2's).
    bool Start(GimmickStage& stage) {
        if (!stage.StartVersusOn(kSignStage)) return false;
        stage.Frames(3);
        m_boards = GimRegistered<CGimSignboard>();
        return TBGCtrl::GetStageNo() == kSignStage && m_boards.size() == 10u && SceneRunner::Fighter(0) != nullptr &&
               SceneRunner::Fighter(1) != nullptr;
    }
    // Area 1's board holding hiding place `base` (sequence numbers go on
    // from the stage's first gimmicks, the board at x = 200 being 2).
    CGimSignboard* Board(int32_t base) const { return m_boards[size_t(base - kSignNeonBase)]; }

    // Player 0's fighter playing from its start record, as the game main
    // lets it at the stage start: out of cover on the gun, back in cover
    // without it.
    static void TakeCover(GimmickStage& stage) {
        CZp* player = SceneRunner::Fighter(0);
        int32_t starts[15];
        SetUpGetStartRecords(starts);
        player->Reset({starts[0], starts[1], starts[2], starts[3], starts[4]});
        PlayerSync::SetSampling(0, 0);
        player->SetActive(1);
        InputFrame gun{}, none{};
        gun.onScreen = 1;
        gun.x = 540;
        gun.y = 240;
        EXPECT_TRUE(stage.InputUntil(gun, ZpAction::BaseAttack, 300));
        EXPECT_TRUE(stage.InputUntil(none, ZpAction::BaseWait, 300));
    }
    // Pedal B: the fighter moves on to the next hiding place toward 1 and
    // settles there.
    static void MoveOn(GimmickStage& stage) {
        InputFrame pedal{}, none{};
        pedal.pedalBPressed = pedal.pedalBHeld = 1;
        stage.InputUntil(pedal, -1, 1);
        stage.InputUntil(none, -1, 30);
        EXPECT_TRUE(stage.InputUntil(none, ZpAction::BaseWait, 2000));
    }
    static QvVector4 Feet(int32_t slot) {
        QvVector4 at{};
        SceneRunner::Fighter(slot)->GetWorldPosition(&at);
        return at;
    }
    static float Distance(const QvVector4& a, const QvVector4& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }

    std::vector<CGimSignboard*> m_boards;
};

TEST_F(SignboardCoverTest, TheRivalsShotDropsTheSignOverPlayerZerosCoverAndItsBlastHurtsHim) {
    GimmickStage stage;
    ASSERT_TRUE(Start(stage));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_EQ(player->GetAreaNo(), 1);
    EXPECT_EQ(player->GetBaseId(), kSignStartBase);
    EXPECT_EQ(player->GetBaseGimmick(), Board(kSignStartBase));
    // In cover, then on to the next signboard (the start board's base point
    // stands straight over its position, from which the fighter cannot
    // take its bearing: see the README).
    TakeCover(stage);
    MoveOn(stage);
    CGimSignboard* board = Board(kSignNeonBase);
    ASSERT_EQ(board->GetAreaNo(), 1);
    EXPECT_EQ(player->GetBaseId(), kSignNeonBase);
    EXPECT_EQ(player->GetBaseGimmick(), board) << "in cover at the signboard";
    CGimSignPart* sign = board->GetPart(0);
    ASSERT_NE(sign, nullptr);
    ASSERT_EQ(sign->GetMainState(), 1);
    const QvVector4 at = *sign->GetPosition();
    EXPECT_LT(Distance(Feet(0), at), 20.0f) << "the sign hangs at the fighter's cover";

    // Player 1's fighter, of area 2, shoots it from in front (short of his
    // own area's signs at z = 300) until it drops: at the sign's middle, over
    // the head of the fighter standing in cover under it.
    const QvVector4 aim{at.x, at.y + SAMPLE_SIGN_HANG, at.z, 1.0f};
    ASSERT_TRUE(stage.LookAtAs(1, {aim.x, aim.y, aim.z + 60.0f, 1.0f}, aim));
    stage.Frame();
    const int32_t before = LifeBullet::GetLife(0);
    ASSERT_GT(before, 0);
    int shots = 0;
    for (; shots < 20 && sign->IsDropped() == 0; ++shots) {
        EXPECT_EQ(stage.ShootAs(1, aim), sign->GetHitColl()) << "shot " << shots;
        stage.Frame();
    }
    ASSERT_EQ(sign->IsDropped(), 1) << "after " << shots << " shots";
    EXPECT_EQ(LifeBullet::GetLife(0), before) << "no blast before the drop";
    stage.Frames(4);
    EXPECT_LT(LifeBullet::GetLife(0), before) << "the drop's blast reached the fighter in cover";
    EXPECT_GE(LifeBullet::GetLife(0), before - SAMPLE_HK_SIGN_BLAST_DAMAGE);
    EXPECT_EQ(player->GetBaseGimmick(), board);
}

TEST_F(SignboardCoverTest, TheFightersStageLightFollowsTheNeonSignsPhase) {
    GimmickStage stage;
    ASSERT_TRUE(Start(stage));
    CZp* player = SceneRunner::Fighter(0);
    TakeCover(stage);
    MoveOn(stage);
    CGimSignboard* board = Board(kSignNeonBase);
    ASSERT_EQ(player->GetBaseId(), kSignNeonBase);
    EXPECT_EQ(player->GetBaseGimmick(), board);
    CGimSignPart* neon = board->GetPart(0);
    ASSERT_NE(neon, nullptr);
    ASSERT_LT(Distance(Feet(0), *neon->GetPosition()), 20.0f) << "the fighter stands by the neon sign";
    // The area presets, as a stage light record whose first word is 2 sets
    // them (the sample stage records carry 1, the sun).
    LightMgr_SetMode(2);
    GimMgrEnableDraw();
    // Light 1's colour of the fighter's light set by the sign's light code.
    auto expected = [](int32_t code) -> std::vector<float> {
        switch (code) {
            case 3: return {1.25f, 1.0f, 0.9f};
            case 4: return {1.25f, 1.5f, 0.9f};
            case 5: return {0.75f, 1.5f, 0.9f};
            default: return {0.75f, 1.0f, 0.9f};
        }
    };
    const LightSet* set = LightMgr_GetSet(player->GetAreaSubNo());
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->lights[1], nullptr);
    std::set<int32_t> codes;
    // A whole light loop (165 frames), each frame drawn.
    for (int f = 0; f < 180; ++f) {
        stage.Frame();
        const int32_t code = neon->GetLightCode();
        codes.insert(code);
        const QvVector4 feet = Feet(0);
        EXPECT_EQ(TBGCtrl::ClassifyArea(&feet), code) << "frame " << f;
        float colour[4];
        set->lights[1]->GetColor(colour);
        const std::vector<float> want = expected(code);
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(colour[c], want[size_t(c)]) << "frame " << f << " code " << code;
    }
    EXPECT_GE(codes.size(), 3u) << "the phase went round";
}

TEST_F(SignboardCoverTest, PictureOfALampBoxsGlowInTwoPhases) {
    GimmickStage stage;
    ASSERT_TRUE(Start(stage));
    CCharaMgr::Get()->Pause();
    auto* lamp = dynamic_cast<CGimSignPart4*>(Board(kSignNeonBase + 4)->GetPart(0));
    ASSERT_NE(lamp, nullptr);
    // The lamps hang at their own stage places, under the sample stage's
    // ground: its part models are held from drawing.
    TBGModel* ground = TBGCtrl::GetInstance() != nullptr ? TBGCtrl::GetInstance()->GetModel() : nullptr;
    ASSERT_NE(ground, nullptr);
    ground->SetStatusWord(ground->GetStatusWord() | TBGModel::kHoldBit);
    GimMgrEnableDraw();
    // The glow is drawn turned half round: behind the lamp seen from +z,
    // standing out round it.
    const QvVector4 at = GimLampPositionOf(0);
    ASSERT_TRUE(stage.LookAt({at.x, at.y, at.z + 120.0f, 1.0f}, at));
    // Its rim on the screen's middle row: the outermost drawn pixel right
    // of the lamp (the stage behind is held), two pixels in.
    auto RimColour = [] {
        AppFrame();
        std::vector<int> rgb;
        for (int x = 639, y = kH / 2; x > 320 && rgb.empty(); --x) {
            if ((GlGraphics::Pixel(x, y) >> 8) == 0) continue;
            const uint32_t c = GlGraphics::Pixel(x - 2, y);
            rgb = {int(c >> 24), int(c >> 16 & 0xFF), int(c >> 8 & 0xFF)};
        }
        HyFrameEnd();
        return rgb;
    };
    auto glowColour = [](int32_t index) {
        for (const SampleSignObject& o : SampleSignObjects())
            if (o.object == CGimSignPart4::kGlowFirst + index) return std::vector<float>(o.colour, o.colour + 3);
        return std::vector<float>{};
    };
    std::set<int32_t> phases;
    std::vector<std::vector<int>> pictures;
    for (int phase = 0; phase < 2; ++phase) {
        // Into the middle of the next 10-frame phase.
        const int32_t last = lamp->GetGlowIndex();
        for (int f = 0; f < 20 && lamp->GetGlowIndex() == last; ++f) stage.Frame();
        stage.Frames(4);
        const int32_t index = lamp->GetGlowIndex();
        ASSERT_NE(index, last);
        phases.insert(index);
        const std::vector<int> rgb = RimColour();
        ASSERT_EQ(rgb.size(), 3u);
        pictures.push_back(rgb);
        const std::vector<float> glow = glowColour(index);
        ASSERT_EQ(glow.size(), 3u);
        // The glow's strongest channel is the strongest on screen.
        const int strongest = int(std::max_element(glow.begin(), glow.end()) - glow.begin());
        for (int c = 0; c < 3; ++c) {
            if (c == strongest) continue;
            EXPECT_GT(rgb[size_t(strongest)], rgb[size_t(c)] + 40) << "phase " << index << " channel " << c;
        }
    }
    EXPECT_EQ(phases.size(), 2u);
    EXPECT_NE(pictures[0], pictures[1]);
    ground->SetStatusWord(ground->GetStatusWord() & ~TBGModel::kHoldBit);
}

}  // namespace
