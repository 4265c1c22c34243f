// The generated ship stage with its rolling deck: the crates and the iron
// box carry the hide positions beside them, player 0's cover point beside a
// crate goes with its slide, player 0's shots break a crate,
// hide a fitting of the scenery and swing a boat; and a picture of a crate
// slid to +50 on a rolled deck against the same crate at rest.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/boat/gim_boat.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/iron_box/gim_iron_box.h"
#include "game/gimmick/ship_break/gim_ship_break.h"
#include "game/gimmick/wooden_box/gim_wooden_box.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_objects/bg_obj_set.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_ship_deck.h"

namespace {

// A story scene on the ship's stage; -1 when none.
int32_t ShipScene() {
    for (int32_t n = 0; n < 132; ++n) {
        if (SceneGetStageNo(n) != 7) continue;
        for (int32_t row = 0; row < SCENE_ROWS; ++row)
            for (int32_t step = 0; step < SCENE_STEPS; ++step)
                if (SceneNoLookup(row, step) == n) return n;
    }
    return -1;
}

class ShipDeckStageTest : public GameFrameTest {
protected:
    // A ship scene started, its gimmicks loaded.
    static bool Start(GimmickStage& stage) {
        const int32_t scene = ShipScene();
        if (scene < 0 || !stage.Start(scene)) return false;
        stage.Frames(3);
        return true;
    }
    // Shots at the point until the gimmick's state reaches `state` (at most
    // 30, each followed by a frame); the shots that struck its collider.
    static int ShootUntil(GimmickStage& stage, const CGimBase* g, const QvVector4& point, int32_t state) {
        const QvVector4 eye{point.x, point.y + 60.0f, point.z + 90.0f, 1.0f};
        EXPECT_TRUE(stage.LookAt(eye, point));
        stage.Frame();
        int struck = 0;
        for (int i = 0; i < 30 && g->GetState() != state; ++i) {
            struck += stage.Shoot(point) != nullptr ? 1 : 0;
            stage.Frame();
        }
        return struck;
    }
};

TEST_F(ShipDeckStageTest, TheRollingDeckCarriesCoverAndShotsBreakHideAndSwing) {
    GimmickStage stage;
    ASSERT_TRUE(Start(stage));
    const std::vector<CGimWoodenBox*> crates = GimRegistered<CGimWoodenBox>();
    const std::vector<CGimIronBox*> irons = GimRegistered<CGimIronBox>();
    const std::vector<CGimBoat*> boats = GimRegistered<CGimBoat>();
    ASSERT_EQ(crates.size(), 2u);
    ASSERT_EQ(irons.size(), 1u);
    ASSERT_EQ(boats.size(), 2u);
    EXPECT_EQ(boats[0]->GetBoatType(), 0);
    EXPECT_EQ(boats[1]->GetBoatType(), 3);
    for (CGimBase* holder : {static_cast<CGimBase*>(crates[0]), static_cast<CGimBase*>(crates[1]),
                             static_cast<CGimBase*>(irons[0])})
        EXPECT_NE(dynamic_cast<CGimHidePosition*>(holder->GetAttachedHide()), nullptr) << "a hide position beside it";

    // Player 0 takes the hide position beside the crate of his area as his
    // base; the deck rolls: the crate slides, its hide point and player 0's
    // base point go with it.
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    CGimWoodenBox* crate = crates[0]->GetAreaNo() == player->GetAreaNo() ? crates[0] : crates[1];
    CGimWoodenBox* other = crate == crates[0] ? crates[1] : crates[0];
    ASSERT_EQ(crate->GetAreaNo(), player->GetAreaNo());
    auto* hide = dynamic_cast<CGimHidePosition*>(crate->GetAttachedHide());
    ASSERT_NE(hide, nullptr);
    player->SetBaseFlag(1);
    player->SetBase(hide->GetHideSeq());
    ASSERT_EQ(player->GetBaseId(), hide->GetHideSeq());
    const QvVector4 baseBefore = GimCoverPoint(player);
    const QvVector4 hideBefore = *hide->GetHidePos();
    EXPECT_NEAR(baseBefore.x, hideBefore.x, 1e-2f);
    EXPECT_NEAR(baseBefore.z, hideBefore.z, 1e-2f);
    TBGCtrl* background = TBGCtrl::GetInstance();
    ASSERT_NE(background, nullptr);
    background->StartSound();
    const QvVector4 stored{GimRecordFloat(hide->GetHideRecord(), GIM_HIDE_HIDE_POINT),
                           GimRecordFloat(hide->GetHideRecord(), GIM_HIDE_HIDE_POINT + 4),
                           GimRecordFloat(hide->GetHideRecord(), GIM_HIDE_HIDE_POINT + 8), 1.0f};
    float furthest = 0.0f;
    for (int i = 0; i < 600 && std::fabs(furthest) < 10.0f; ++i) {
        stage.Frame();
        const float z = crate->GetSlideOffset().z;
        if (std::fabs(z) > std::fabs(furthest)) furthest = z;
        ASSERT_EQ(hide->GetHideOffset().z, z);
        const QvVector4 expected = GimWorldPoint(TBGCtrl::GetMatrix(1), {stored.x, stored.y, stored.z + z, 1.0f});
        ASSERT_NEAR(hide->GetHidePos()->z, expected.z, 1e-2f) << "frame " << i;
        ASSERT_NEAR(hide->GetHidePos()->y, expected.y, 1e-2f) << "frame " << i;
    }
    EXPECT_GE(std::fabs(furthest), 10.0f) << "the crate slid with the roll";
    background->StopRunning();
    player->SetBase(hide->GetHideSeq());
    const QvVector4 baseAfter = GimCoverPoint(player);
    const QvVector4 hideAfter = *hide->GetHidePos();
    EXPECT_NEAR(baseAfter.x - baseBefore.x, hideAfter.x - hideBefore.x, 1e-2f);
    EXPECT_NEAR(baseAfter.y - baseBefore.y, hideAfter.y - hideBefore.y, 1e-2f);
    EXPECT_NEAR(baseAfter.z - baseBefore.z, hideAfter.z - hideBefore.z, 1e-2f);
    EXPECT_GT(std::fabs(hideAfter.z - hideBefore.z), 5.0f);

    // Player 0's shots break the crate of the other area (a fighter cannot
    // finish off a gimmick of his own).
    CGimWoodenBox* target = other;
    ASSERT_NE(target->GetAreaNo(), player->GetAreaNo());
    const QvVector4 crateMiddle = GimWorldPoint(target->GetMatrix(), {0.0f, 15.0f, 0.0f, 1.0f});
    EXPECT_GT(ShootUntil(stage, target, crateMiddle, 2), 0);
    EXPECT_EQ(target->GetState(), 2);
    EXPECT_EQ(target->GetHitColl(), nullptr);

    // ... hide a fitting of the scenery ...
    CGimShipBreakSet* set = nullptr;
    for (MlTask* t = background->GetObjSet()->GetFirstChild(); t != nullptr; t = t->GetNext())
        if (auto* s = dynamic_cast<CGimShipBreakSet*>(t)) set = s;
    ASSERT_NE(set, nullptr);
    CGimShipBreakPiece* piece = nullptr;
    for (MlTask* t = set->GetFirstChild(); t != nullptr; t = t->GetNext())
        if (auto* p = dynamic_cast<CGimShipBreakPiece*>(t); p != nullptr && p->GetPieceIndex() == 2) piece = p;
    ASSERT_NE(piece, nullptr);
    const QvVector4 fitting = GimWorldPoint(TBGCtrl::GetMatrix(1), {-40.0f, 5.0f, -300.0f, 1.0f});
    EXPECT_GT(ShootUntil(stage, piece, fitting, 2), 0);
    EXPECT_EQ(piece->IsVisible(), 0);

    // ... and swing a boat.
    CGimBoat* boat = boats[0];
    const QvVector4 hull = GimWorldPoint(boat->GetMatrix(), {0.0f, -4.0f, 0.0f, 1.0f});
    EXPECT_GT(ShootUntil(stage, boat, hull, 2), 0);
    EXPECT_GT(boat->GetSwing(), 0.1f);
}

// Player 0's camera looks down at the crate's resting place from above the
// deck's middle; the crate is drawn in magenta.
TEST_F(ShipDeckStageTest, PictureACrateSlidToFiftyOnARolledDeckAgainstItAtRest) {
    GimmickStage stage;
    ASSERT_TRUE(Start(stage));
    const std::vector<CGimWoodenBox*> crates = GimRegistered<CGimWoodenBox>();
    ASSERT_EQ(crates.size(), 2u);
    CGimWoodenBox* crate = crates[1];
    const QvVector4 rest = *crate->GetPosition();
    const QvVector4 eye{rest.x, rest.y + 260.0f, rest.z + 140.0f, 1.0f};
    const QvVector4 target{rest.x, rest.y, rest.z + 25.0f, 1.0f};
    struct Magenta {
        int count = 0;
        double x = 0.0, y = 0.0;
    };
    auto picture = [&]() {
        EXPECT_TRUE(stage.LookAt(eye, target));
        stage.Frame();
        AppFrame();
        std::vector<uint8_t> pixels(size_t(kW) * kH * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        HyFrameEnd();
        Magenta m;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * kW + size_t(x)) * 4];
                if (p[0] > p[1] + 40 && p[2] > p[1] + 40) {
                    ++m.count;
                    m.x += x;
                    m.y += y;
                }
            }
        if (m.count > 0) {
            m.x /= m.count;
            m.y /= m.count;
        }
        return m;
    };
    const Magenta atRest = picture();
    ASSERT_EQ(crate->GetSlideOffset().z, 0.0f);
    // The deck rolled by about 8 degrees: the crate slides to +50, towards
    // the camera, and lower on the screen.
    auto* deck = const_cast<QvMatrix*>(TBGCtrl::GetAreaMatrix(TBGCtrl::GetInstance(), 1));
    qvMtxIdentity(deck);
    qvMtxRotateZYXSelf(deck, 1500, 0, 0);
    for (int i = 0; i < 200 && crate->GetSlideOffset().z < 50.0f; ++i) stage.Frame();
    ASSERT_EQ(crate->GetSlideOffset().z, 50.0f);
    const Magenta slid = picture();
    EXPECT_GT(atRest.count, 200) << "the crate at rest is in the picture";
    EXPECT_GT(slid.count, 200) << "the slid crate is in the picture";
    EXPECT_LT(slid.y, atRest.y - 20.0) << "nearer the camera: lower on the screen";
    EXPECT_NEAR(slid.x, atRest.x, 10.0) << "straight along the deck";
}

}  // namespace
