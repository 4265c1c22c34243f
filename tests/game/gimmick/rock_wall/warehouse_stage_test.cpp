// The generated warehouse stage run through the game's frame: player 0's
// fighter takes cover at the hide position the stage's side table starts
// it at and moves along their chain on pedal B; player 0's shots knock the
// rock wall on player 1's side apart piece by piece (nodes hidden, debris
// falling) until it collapses, and its blast hurts player 1's fighter
// hiding behind it; the trace is the same on every run. Then the picture of
// the wall with a piece knocked out and of its damaged model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/flow/game_main/set_up_access.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/dummy/gim_dummy.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "game/gimmick/rock_wall/gim_rock_wall_piece.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/gl_graphics.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_rock_wall.h"
#include "tools/formats/sample_stage_banks.h"
#include "tools/formats/sample_warehouse_cover.h"

namespace {

constexpr int32_t kWarehouseStage = 0;
constexpr int32_t kStartBase = 3;  // the warehouse's side table starts both sides at 3

class WarehouseStageTest : public GameFrameTest {
protected:
    // The data set's warehouse bank with the rock wall's items.
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(SampleWarehouseBankWrite("../fs/test", true));
    }
    // A world point on the wall's piece front (the wall stands unturned).
    static QvVector4 PieceFront(const CGimRockWall* wall, int32_t row) {
        float p[3];
        SampleRockWallPieceFront(row, p);
        const QvVector4 at = *wall->GetPosition();
        return {at.x + p[0], at.y + p[1], at.z + p[2], 1.0f};
    }
    // Player 0 looks at the wall's middle from 150 in front of it.
    static bool FaceTheWall(GimmickStage& stage, const CGimRockWall* wall) {
        const QvVector4 at = *wall->GetPosition();
        const QvVector4 mid{at.x, at.y + 36.0f, at.z, 1.0f};
        return stage.LookAt({mid.x, mid.y + 20.0f, mid.z + 150.0f, 1.0f}, mid);
    }
    // The standing piece whose hit collider this is, or -1.
    static int32_t PieceOf(const CGimRockWall* wall, const CHitCollider* c) {
        for (int32_t row = 0; c != nullptr && row < wall->GetPieceCount(); ++row)
            if (wall->GetPiece(row)->GetHitColl() == c) return row;
        return -1;
    }
    static float Distance2d(const QvVector4& a, const QvVector4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    struct Run {
        std::vector<GimTraceFrame> trace;
        std::vector<int32_t> knockedOut;  // rows in shot order
        int32_t lifeLost = 0;             // player 1's, in the collapse's frames
        int32_t hurtFrames = 0;           // frames player 1's life fell after the collapse
    };

    // Player 0's fighter from its start at hide position 3 on along the
    // chain to 1.
    static void WalkTheChain(GimmickStage& stage, const std::vector<CGimHidePosition*>& hides) {
        CZp* player = SceneRunner::Fighter(0);
        EXPECT_EQ(player->GetBaseGimmick(), hides[kStartBase - 1]);
        // Player 0's fighter starts at its base and plays, as the game main
        // lets it at the stage start.
        int32_t starts[15];
        SetUpGetStartRecords(starts);
        player->Reset({starts[0], starts[1], starts[2], starts[3], starts[4]});
        PlayerSync::SetSampling(0, 0);
        player->SetActive(1);
        // The gun on screen brings the fighter out, off it back into cover,
        // where pedal B moves him on toward sequence 1, one hiding place at a
        // time: he arrives before the next press (a press while he still
        // stands at the last one turns him back to it).
        InputFrame gun{}, none{}, pedal{};
        gun.onScreen = 1;
        gun.x = 540;
        gun.y = 240;
        pedal.pedalBPressed = pedal.pedalBHeld = 1;
        EXPECT_TRUE(stage.InputUntil(gun, ZpAction::BaseAttack, 300));
        EXPECT_TRUE(stage.InputUntil(none, ZpAction::BaseWait, 300));
        for (int32_t next = kStartBase - 1; next >= 1; --next) {
            stage.InputUntil(pedal, -1, 1);
            EXPECT_EQ(player->GetBaseId(), next);
            EXPECT_EQ(player->GetBaseGimmick(), hides[next - 1]);
            EXPECT_TRUE(stage.InputUntil(none, ZpAction::BaseWait, 2000)) << "at hide position " << next;
        }
        QvVector4 at;
        player->GetWorldPosition(&at);
        EXPECT_LT(Distance2d(at, *hides[0]->GetHidePos()), 10.0f) << "behind hide position 1";
    }

    // The scenario, with the walk along the chain or without; its
    // expectations along the way.
    Run PlayTheStage(bool walk) {
        Run run;
        GimmickStage stage;
        EXPECT_TRUE(stage.StartVersusOn(kWarehouseStage));
        stage.Frames(3);
        // Player 0's chain (area 1); area 2's hide position is player 1's start.
        std::vector<CGimHidePosition*> hides = GimRegistered<CGimHidePosition>();
        std::erase_if(hides, [](const CGimHidePosition* h) { return h->GetAreaNo() != 1; });
        const std::vector<CGimRockWall*> walls = GimRegistered<CGimRockWall>();
        const std::vector<CGimDummy*> dummies = GimRegistered<CGimDummy>();
        CZp* player = SceneRunner::Fighter(0);
        CZp* rival = SceneRunner::Fighter(1);
        EXPECT_EQ(hides.size(), size_t(SAMPLE_SOUKO_HIDES));
        EXPECT_EQ(walls.size(), 1u);
        EXPECT_EQ(dummies.size(), 1u);
        if (hides.size() != size_t(SAMPLE_SOUKO_HIDES) || walls.size() != 1u || player == nullptr || rival == nullptr)
            return run;
        CGimRockWall* wall = walls[0];
        EXPECT_EQ(wall->GetWallState(), 2);
        EXPECT_EQ(wall->GetAreaNo(), 2);

        // Cover along the chain: from hide position 3 on to 2, then 1.
        EXPECT_EQ(player->GetBaseId(), kStartBase);
        if (walk) {
            WalkTheChain(stage, hides);
            return run;
        }

        // Player 1's fighter hides behind the wall (its base 1; the stage
        // starts it at base 3, in the open).
        rival->Reset({7, 1, 0, 0, 0});
        // Player 0's shots at the wall's standing pieces until it collapses.
        EXPECT_TRUE(FaceTheWall(stage, wall));
        stage.Frame();
        int32_t lifeBefore = LifeBullet::GetLife(1);
        for (int32_t aim = 0; aim < wall->GetPieceCount() && wall->IsCollapsed() == 0; ++aim) {
            if (wall->GetPiece(aim)->IsBroken() != 0) continue;
            lifeBefore = LifeBullet::GetLife(1);
            const int32_t row = PieceOf(wall, stage.Shoot(PieceFront(wall, aim)));
            stage.Frame();
            if (row < 0) continue;
            run.knockedOut.push_back(row);
            const CGimRockWallPiece* piece = wall->GetPiece(row);
            EXPECT_EQ(piece->IsBroken(), 1) << row;
            EXPECT_EQ(GimChildrenOf<TGimDebrisTask>(piece).size(), 1u) << "its debris falls, " << row;
            if (wall->IsCollapsed() != 0) {
                EXPECT_EQ(GimChildrenOf<TGimBlastTask>(piece).size(), 2u) << "the collapse's blasts under the last piece";
                break;
            }
            const uint16_t* flags = wall->GetModel()->GetNodeFlags();
            EXPECT_TRUE(flags != nullptr && flags[row + 1] != 0) << "the wall's node of piece " << row << " hidden";
        }
        EXPECT_EQ(wall->IsCollapsed(), 1);
        EXPECT_LE(wall->GetHp(), 0);
        // The blast reaches player 1's fighter in one frame.
        for (int i = 0; i < 70; ++i) {
            const int32_t before = LifeBullet::GetLife(1);
            stage.Frame();
            run.hurtFrames += LifeBullet::GetLife(1) < before ? 1 : 0;
        }
        run.lifeLost = lifeBefore - LifeBullet::GetLife(1);
        EXPECT_EQ(wall->GetState(), 3) << "the collapse's 60 frames ran out";
        run.trace = stage.Trace();
        return run;
    }
};

TEST_F(WarehouseStageTest, PlayerZerosFighterTakesCoverAlongTheChain) {
    PlayTheStage(true);
}

TEST_F(WarehouseStageTest, ShotsKnockTheWallApartUntilItCollapsesTheSameOnEveryRun) {
    const Run first = PlayTheStage(false);
    ASSERT_FALSE(HasFailure());
    // Each shot takes the player's gun damage off the wall (60): several
    // pieces fall before it collapses.
    EXPECT_GE(first.knockedOut.size(), 3u);
    // The far blast stands just in front of the wall, over the fighter
    // hiding behind it: one hit lowers his life by the placed blast damage
    // as his damage rules scale it (no more than the damage).
    EXPECT_EQ(first.hurtFrames, 1);
    EXPECT_GT(first.lifeLost, 0);
    EXPECT_LE(first.lifeLost, SAMPLE_SOUKO_WALL_BLAST_DAMAGE);

    const Run second = PlayTheStage(false);
    EXPECT_EQ(second.knockedOut, first.knockedOut);
    EXPECT_EQ(second.lifeLost, first.lifeLost);
    ASSERT_EQ(second.trace.size(), first.trace.size());
    for (size_t f = 0; f < first.trace.size(); ++f) {
        const GimTraceFrame& a = first.trace[f];
        const GimTraceFrame& b = second.trace[f];
        ASSERT_EQ(a.gimmicks.size(), b.gimmicks.size()) << f;
        EXPECT_EQ(a.life[0], b.life[0]) << f;
        EXPECT_EQ(a.life[1], b.life[1]) << f;
        for (size_t g = 0; g < a.gimmicks.size(); ++g) {
            EXPECT_EQ(a.gimmicks[g].type, b.gimmicks[g].type) << f;
            EXPECT_EQ(a.gimmicks[g].state, b.gimmicks[g].state) << f;
            EXPECT_EQ(a.gimmicks[g].hp, b.gimmicks[g].hp) << f;
            EXPECT_EQ(a.gimmicks[g].children, b.gimmicks[g].children) << f;
        }
        if (HasFailure()) break;
    }
}

// The wall seen from player 0's side: a knocked-out piece shows what is
// behind the wall through its hole (the picture with the wall hidden), its
// neighbours keep their colour; once the wall is down to a third of its
// life its damaged model, darker, stands in their place.
TEST_F(WarehouseStageTest, PictureOfTheWallWithAPieceKnockedOutThenItsDamagedModel) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kWarehouseStage));
    stage.Frames(3);
    const std::vector<CGimRockWall*> walls = GimRegistered<CGimRockWall>();
    ASSERT_EQ(walls.size(), 1u);
    CGimRockWall* wall = walls[0];
    ASSERT_EQ(wall->GetWallState(), 2);
    GimMgrEnableDraw();
    ASSERT_TRUE(FaceTheWall(stage, wall));
    stage.Frame();
    // The colour at a world point, read from the back buffer before the swap.
    auto colour = [](const QvVector4& at) {
        float sx = 0.0f, sy = 0.0f;
        EXPECT_EQ(CRayTargetMgr::WorldToScreen(&sx, &sy, &at, nullptr, GetPlayerCamera0()), 1);
        AppFrame();
        const uint32_t rgba = GlGraphics::Pixel(int(sx), kH - 1 - int(sy));
        HyFrameEnd();
        return std::vector<int>{int(rgba >> 24), int(rgba >> 16 & 0xFF), int(rgba >> 8 & 0xFF)};
    };
    auto brightness = [](const std::vector<int>& c) { return c[0] + c[1] + c[2]; };
    constexpr int32_t kAim = 27;
    std::vector<int> intact[64];
    for (int32_t r = kAim - 1; r <= kAim + 2; ++r) intact[r] = colour(PieceFront(wall, r));
    wall->SetVisible(0);
    const std::vector<int> behind = colour(PieceFront(wall, kAim));
    wall->SetVisible(1);
    EXPECT_NE(intact[kAim], behind) << "the piece is drawn over the stage";

    // (A shot strikes the aimed piece or one beside it.)
    const int32_t row = PieceOf(wall, stage.Shoot(PieceFront(wall, kAim)));
    ASSERT_GE(row, kAim - 1);
    ASSERT_LE(row, kAim + 1);
    stage.Frame();
    ASSERT_EQ(wall->GetPiece(row)->IsBroken(), 1);
    EXPECT_EQ(colour(PieceFront(wall, row)), behind) << "the stage through the hole";
    const int32_t other = row + 1;
    EXPECT_EQ(colour(PieceFront(wall, other)), intact[other]) << "the neighbour stands";

    // Shots at the bottom row until the wall is down to a third of its life.
    for (int32_t aim = 0; aim < 8 && wall->IsModelSwapped() == 0; ++aim) {
        stage.Shoot(PieceFront(wall, aim));
        stage.Frame();
    }
    ASSERT_EQ(wall->IsModelSwapped(), 1);
    ASSERT_GT(wall->GetHp(), 0);
    ASSERT_EQ(wall->GetPiece(other)->IsBroken(), 0);
    const std::vector<int> damaged = colour(PieceFront(wall, other));
    EXPECT_LT(brightness(damaged), brightness(intact[other])) << "the damaged model is darker";
    EXPECT_EQ(colour(PieceFront(wall, row)), behind) << "its node of the knocked-out piece hidden as well";
}

}  // namespace
